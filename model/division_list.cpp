#include "model/division_list.h"

#include "common/atomic_file.h"
#include "common/numbers.h"
#include "common/text_format.h"

namespace aero {

std::string fractionText(float fraction)
{
    return common::cformat("%8.5f", static_cast<double>(fraction));
}

float listedFraction(float fraction)
{
    return static_cast<float>(common::strictReal(fractionText(fraction)).value_or(fraction));
}

bool exportDivisionList(common::CoreUi& ui, const std::filesystem::path& path,
                        const std::vector<float>& fractions)
{
    std::string text;
    for (float fraction : fractions)
        text += fractionText(fraction) + "\n";
    std::string error;
    if (common::writeFileAtomically(path, text, error))
        return true;
    ui.message("Cannot write \"" + path.string() + "\".\n" + error, "Problema",
               common::MessageIcon::Error);
    return false;
}

}  // namespace aero
