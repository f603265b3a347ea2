#pragma once
// Entries of the lists that several tabs show: the aircraft components (entry
// = component code) and the trim cases (entry = case column).

#include <QStringList>

namespace gui {

QStringList componentNames();
// The first 14 case columns, which the "TRIM" lists offer.
QStringList trimNames();

}  // namespace gui
