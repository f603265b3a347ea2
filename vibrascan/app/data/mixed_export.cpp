#include "vibrascan/app/data/mixed_export.h"

#include <algorithm>
#include <optional>

#include "vibrascan/app/data/number_text.h"

namespace vibrascan {

namespace {

std::optional<std::int16_t> integer16(const std::string& text)
{
    const std::optional<double> number = parseNumber(text);
    return number ? toInteger16(*number) : std::nullopt;
}

// The position, from 1, of the mode a "Mode" cell names in `evolution`.
std::optional<std::size_t> modePosition(const EVM& evolution, const std::string& cell)
{
    const std::optional<std::int16_t> position = integer16(cell);
    if (!position || *position < 1 || std::size_t(*position) > evolution.Modes.size())
        return std::nullopt;
    return std::size_t(*position);
}

std::string modesHeld(const EVM& evolution)
{
    const std::size_t n = evolution.Modes.size();
    if (n == 0)
        return "no mode";
    if (n == 1)
        return "mode 1 only";
    return "modes 1 to " + std::to_string(n);
}

}  // namespace

std::optional<std::string> chosenModeFault(const std::vector<std::shared_ptr<EVM>>& evolutions,
                                           const std::vector<MixRow>& rows)
{
    for (std::size_t r = 0; r < std::min(rows.size(), evolutions.size()); ++r) {
        const EVM& evolution = *evolutions[r];
        const MixRow& row = rows[r];
        if (row.evolutionName == evolution.Name && !modePosition(evolution, row.modePosition))
            return "Row " + std::to_string(r + 1) + " names " +
                   (row.modePosition.empty() ? std::string("no mode") : "mode " + row.modePosition) + "; " +
                   evolution.Name + " holds " + modesHeld(evolution) + ".";
    }
    return std::nullopt;
}

Result<MixedEvolution> buildMixedEvolution(const std::vector<std::shared_ptr<EVM>>& evolutions,
                                           const std::vector<MixRow>& rows)
{
    if (rows.size() < evolutions.size())
        return makeError(errnum::SubscriptOutOfRange,
                         "the grid has fewer rows than evolutions are loaded");
    MixedEvolution mixed;
    mixed.evolution = std::make_shared<EVM>();
    EVM& result = *mixed.evolution;
    result.na = std::int32_t(evolutions.size());
    std::optional<std::size_t> pointCount;
    for (std::size_t r = 0; r < evolutions.size(); ++r) {
        const EVM& source = *evolutions[r];
        const MixRow& row = rows[r];
        const std::string line = "row " + std::to_string(r + 1);
        if (row.evolutionName != source.Name)
            return makeError(errnum::SubscriptOutOfRange,
                             line + " names \"" + row.evolutionName + "\", but evolution " +
                                 std::to_string(r + 1) + " is \"" + source.Name + "\"");
        const std::optional<std::size_t> position = modePosition(source, row.modePosition);
        if (!position)
            return makeError(errnum::SubscriptOutOfRange,
                             line + ": \"" + row.modePosition + "\" names no mode of " + source.Name);
        const std::optional<std::int16_t> tag = integer16(row.tag);
        if (!tag)
            return makeError(errnum::TypeMismatch, line + ": the tag \"" + row.tag + "\" is not a number");

        auto mode = std::make_shared<AeMode>(*source.Modes[*position - 1]);
        mode->Id = *tag;
        mode->Parent = mixed.evolution;
        if (pointCount && *pointCount != mode->Points.size())
            mixed.pointCountsDiffer = true;
        pointCount = mode->Points.size();
        result.ns = source.ns;
        result.Modes.push_back(std::move(mode));
    }
    return mixed;
}

}  // namespace vibrascan
