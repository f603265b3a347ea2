#include "vibrascan/app/data/mixed_export.h"

#include <optional>

#include "vibrascan/app/data/number_text.h"

namespace vibrascan {

namespace {

std::optional<std::int16_t> integer16(const std::string& text)
{
    const std::optional<double> number = parseNumber(text);
    return number ? toInteger16(*number) : std::nullopt;
}

}  // namespace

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
        const std::optional<std::int16_t> position = integer16(row.modePosition);
        if (!position || *position < 1 || std::size_t(*position) > source.Modes.size())
            return makeError(errnum::SubscriptOutOfRange,
                             line + ": \"" + row.modePosition + "\" names no mode of " + source.Name);
        const std::optional<std::int16_t> tag = integer16(row.tag);
        if (!tag)
            return makeError(errnum::TypeMismatch, line + ": the tag \"" + row.tag + "\" is not a number");

        auto mode = std::make_shared<AeMode>(*source.Modes[std::size_t(*position - 1)]);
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
