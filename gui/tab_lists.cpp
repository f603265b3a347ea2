#include "gui/tab_lists.h"

#include "aero/case_columns.h"
#include "model/aero_box.h"

namespace gui {

namespace {
constexpr int trimCaseCount = 14;

const char* const stripTabCases[] = {
    "PITCH",           "YAW",          "ROLL",          "AILERON SYM",      "AILERON ASY",
    "ELEVATOR SYM",    "ELEVATOR ASY", "RUDDER",        "PLUNG Z",          "PLUNG Y",
    "AILERON TAB SYM", "AILERON TAB ASY", "ELEVATOR TAB SYM", "ELEVATOR TAB ASY", "RUDDER TAB",
    "MODE SHAPE",
};
}  // namespace

QStringList componentNames()
{
    QStringList names;
    for (const char* name : aero::component::names)
        names << QString::fromUtf8(name);
    return names;
}

QStringList trimNames()
{
    QStringList names;
    for (int column = 0; column < trimCaseCount; ++column)
        names << QString::fromUtf8(aero::caseColumnNames[std::size_t(column)]);
    return names;
}

QStringList stripTabComponentNames()
{
    QStringList names = componentNames();
    names.last() = QStringLiteral("T-TAIL");
    return names;
}

QStringList stripTabCaseNames()
{
    QStringList names;
    for (const char* name : stripTabCases)
        names << QString::fromUtf8(name);
    return names;
}

}  // namespace gui
