#include "model/division_spacing.h"

#include "common/text_format.h"
#include "model/box_division.h"
#include "model/division_list.h"

namespace aero {

namespace {

std::vector<float> leadingEdgeFractions(int n, float p)
{
    const float count = static_cast<float>(n);
    const float norm = ((2.0f + p) / 2.0f) * count;
    std::vector<float> fractions;
    for (int i = 0; i <= n; ++i) {
        const float index = static_cast<float>(i);
        const float v = index * (2.0f + (index * p) / count) / 2.0f;
        fractions.push_back(v / norm);
    }
    return fractions;
}

// Each interval is weighted by the mean of g(x) = a x^2 + b x + 1 at its ends.
std::vector<float> bothEdgesFractions(int n, float p)
{
    const float count = static_cast<float>(n);
    const float a = -4.0f * p / (count * count);
    const float b = 4.0f * p / count;
    const auto g = [a, b](float x) { return a * x * x + b * x + 1.0f; };
    std::vector<float> weights;
    float total = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i);
        weights.push_back((g(x) + g(x + 1.0f)) / 2.0f);
        total += weights.back();
    }
    // Summed in the same order as the total, so the last fraction is 1 exactly.
    std::vector<float> fractions{0.0f};
    float sum = 0.0f;
    for (float w : weights) {
        sum += w;
        fractions.push_back(sum / total);
    }
    return fractions;
}

}  // namespace

std::vector<float> spacedFractions(DivisionSpacing spacing, int n, float p)
{
    if (n < 1)
        return {};
    return spacing == DivisionSpacing::LeadingEdge ? leadingEdgeFractions(n, p)
                                                   : bothEdgesFractions(n, p);
}

std::optional<std::vector<float>> generateDivision(common::CoreUi& ui, DivisionSpacing spacing,
                                                   int n, float p)
{
    const std::string caption = "Attention!";
    if (n < 1) {
        ui.message("Choose the number of divisions first.", caption, common::MessageIcon::Warning);
        return std::nullopt;
    }
    // As the list will hold them, so that Apply gets what was checked.
    std::vector<float> fractions = spacedFractions(spacing, n, p);
    for (float& fraction : fractions)
        fraction = listedFraction(fraction);
    if (const std::string problem = divisionProblem(fractions); !problem.empty()) {
        ui.message("The parameter " + common::cformat("%g", static_cast<double>(p)) +
                       " gives no division of " + std::to_string(n) + " intervals.\n" + problem,
                   caption, common::MessageIcon::Warning);
        return std::nullopt;
    }
    return fractions;
}

}  // namespace aero
