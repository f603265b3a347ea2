#include "aero/trim_flags.h"

#include <initializer_list>

#include "aero/case_columns.h"
#include "aero/wkk_from_factors.h"

namespace aero {

const std::array<const char*, compatibleBoxCount> compatibleBoxNames = {
    "Alfa",         "Beta",      "Aileron",     "Elevator", "Rudder", "Aileron Tab", "Elevator Tab",
    "Rudder Tab",   "VTail Local", "HTail Local", "Pitch",   "Yaw",    "Roll",
};

namespace {

// The case columns each box names, in box order.
const std::array<std::initializer_list<int>, compatibleBoxCount> columnsOfBox = {{
    {casecol::Alfa},
    {casecol::Beta},
    {casecol::AileronSym, casecol::AileronAsy},
    {casecol::ElevatorSym, casecol::ElevatorAsy},
    {casecol::Rudder},
    {casecol::AileronTabSym, casecol::AileronTabAsy},
    {casecol::ElevatorTabSym, casecol::ElevatorTabAsy},
    {casecol::RudderTab},
    {casecol::VtailLocal},
    {casecol::HtailLocal},
    {casecol::Pitch},
    {casecol::Yaw},
    {casecol::Roll},
}};

}  // namespace

std::vector<int> readTrimFlags(const CompatibleChecks& checked)
{
    std::vector<int> flags(steadyCaseCount, 0);
    for (int box = 0; box < compatibleBoxCount; ++box) {
        if (!checked[std::size_t(box)])
            continue;
        for (int column : columnsOfBox[std::size_t(box)])
            flags[std::size_t(column)] = 1;
    }
    return flags;
}

void linkCompatibleCases(AeroModelData& model, const CompatibleChecks& checked)
{
    linkCheckedCases(model, readTrimFlags(checked));
}

}  // namespace aero
