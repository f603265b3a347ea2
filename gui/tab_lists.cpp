#include "gui/tab_lists.h"

#include "aero/case_columns.h"

namespace gui {

namespace {
constexpr int trimCaseCount = 14;
}

QStringList componentNames()
{
    return {"ALL AIRCRAFT",        "WING",         "HORIZONTAL TAIL",   "VERTICAL TAIL",
            "ENGINE HORIZONTAL",   "ENGINE VERTICAL", "PYLON HORIZONTAL", "PYLON VERTICAL",
            "FUSELAGE HORIZONTAL", "FUSELAGE VERTICAL", "AILERON",        "ELEVATOR",
            "RUDDER",              "AILERON TAB",  "ELEVATOR TAB",      "RUDDER TAB",
            "WINGLET"};
}

QStringList trimNames()
{
    QStringList names;
    for (int column = 0; column < trimCaseCount; ++column)
        names << QString::fromUtf8(aero::caseColumnNames[std::size_t(column)]);
    return names;
}

}  // namespace gui
