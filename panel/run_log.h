#pragma once

#include <ctime>
#include <string_view>

#include "common/core_ui.h"

namespace aero {

// Appends " HH:MM:SS" (local time of `now`) followed by `text` to the run log.
void logRunStep(common::RunLog& log, std::string_view text, std::time_t now);
// The same at the current time.
void logRunStep(common::RunLog& log, std::string_view text);

}  // namespace aero
