#include "ponderel/core/id_defaults.h"

#include <cstdint>
#include <optional>

#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "ponderel/core/mass_model.h"

namespace ponderel {

namespace {

// "\"CONM2\" to 10000000 (it held 1000000)"; empty when the edit held `value`.
std::string changedNumber(const char* label, std::string_view typed, int value)
{
    const std::string_view text = common::trim(typed);
    if (text.empty() || common::strictInt(text) == std::optional<std::int64_t>(value))
        return {};
    return common::cformat("\"%s\" to %d (it held %s)", label, value, std::string(text).c_str());
}

}  // namespace

std::string idDefaultsMessage(std::string_view conm2Base, std::string_view rightSideOffset)
{
    const std::string conm2 = changedNumber("CONM2", conm2Base, kDefaultConm2Base);
    const std::string rightSide =
        changedNumber("Right side GRID", rightSideOffset, kDefaultRightSideOffset);
    if (conm2.empty() && rightSide.empty())
        return {};
    const std::string both = conm2.empty() || rightSide.empty() ? conm2 + rightSide
                                                                : conm2 + " and " + rightSide;
    return "Reading the FEM mesh sets " + both +
           ", the numbers every mesh starts from. Type yours again if the files of this mesh "
           "are to use them.";
}

}  // namespace ponderel
