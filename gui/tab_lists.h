#pragma once
// Entries of the lists that several tabs show: the aircraft components (entry
// = component code) and the trim cases (entry = case column).

#include <QStringList>

namespace gui {

QStringList componentNames();
// The first 14 case columns, which the "TRIM" lists offer.
QStringList trimNames();

// The components of the tabs that show one strip's boxes (Plot, AeroStatic),
// with "T-TAIL" as the last entry, and the 16 unsteady cases of the Plot tab.
QStringList stripTabComponentNames();
QStringList stripTabCaseNames();

}  // namespace gui
