#include "model/division_list.h"

#include <algorithm>

#include "common/atomic_file.h"
#include "common/numbers.h"
#include "common/text_format.h"

namespace aero {

namespace {

const std::string caption = "Attention!";

}  // namespace

std::string fractionText(float fraction)
{
    return common::cformat("%8.5f", static_cast<double>(fraction));
}

float listedFraction(float fraction)
{
    return static_cast<float>(common::strictReal(fractionText(fraction)).value_or(fraction));
}

std::optional<std::vector<float>> withAddedFraction(common::CoreUi& ui, std::vector<float> listed, double typed)
{
    // Adding 0 turns a -0.00000 into the 0 every division starts with.
    const float fraction = listedFraction(static_cast<float>(typed)) + 0.0f;
    if (!(fraction >= 0.0f && fraction <= 1.0f)) {
        ui.message("\"Fraction\" must lie between 0 and 1: " + common::cformat("%g", typed) +
                       " is no fraction of a panel edge.",
                   caption, common::MessageIcon::Warning);
        return std::nullopt;
    }
    if (std::find(listed.begin(), listed.end(), fraction) != listed.end()) {
        ui.message("The division list holds" + fractionText(fraction) +
                       " already: a division takes each fraction once.",
                   caption, common::MessageIcon::Warning);
        return std::nullopt;
    }
    listed.push_back(fraction);
    std::sort(listed.begin(), listed.end());
    return listed;
}

bool requireFractions(common::CoreUi& ui, const std::vector<float>& fractions, const std::string& verb)
{
    if (!fractions.empty())
        return true;
    ui.message("The division list is empty: nothing to " + verb + ".", caption, common::MessageIcon::Warning);
    return false;
}

bool exportDivisionList(common::CoreUi& ui, const std::filesystem::path& path,
                        const std::vector<float>& fractions)
{
    if (!requireFractions(ui, fractions, "export"))
        return false;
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
