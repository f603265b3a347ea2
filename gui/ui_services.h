#pragma once
// The dialog seam lives with the views, which vavivozavev and ponderel share.

#include "views/ui_services.h"
