#include "vibrascan/app/data/series_rows.h"

#include <limits>

#include "common/numbers.h"
#include "vibrascan/app/data/number_text.h"

namespace vibrascan {

namespace {

std::optional<std::int32_t> wholeNumber32(std::string_view text)
{
    const std::optional<double> value = common::typedReal(text);
    if (!value)
        return std::nullopt;
    const double rounded = roundHalfEven(*value);
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::optional<std::int16_t> wholeNumber16(std::string_view text)
{
    const std::optional<double> value = common::typedReal(text);
    if (!value)
        return std::nullopt;
    return toInteger16(*value);
}

SeriesOfRows refused(std::size_t row, const std::string& why)
{
    SeriesOfRows result;
    result.message = "Row " + std::to_string(row) + ": " + why;
    result.replacePlot = false;
    return result;
}

}  // namespace

SeriesOfRows seriesOfRows(const std::vector<SeriesRow>& rows, const EvolutionCollection& evolutions)
{
    SeriesOfRows result;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SeriesRow& row = rows[i];
        const std::size_t number = i + 1;
        const std::shared_ptr<EVM> evolution = evolutions.find(row.evolution);
        if (!evolution)
            return refused(number, "no modal evolution \"" + row.evolution + "\" is loaded.");
        const std::optional<std::int16_t> k = wholeNumber16(row.mode);
        if (!k)
            return refused(number, "the mode \"" + row.mode + "\" is not a whole number.");
        if (*k <= 0 || static_cast<std::size_t>(*k) > evolution->Modes.size()) {
            result.message = "There is no mode " + std::to_string(*k) + " in modal evolution " +
                             evolution->Name;
            return result;
        }
        const std::optional<std::int32_t> colour = wholeNumber32(row.colour);
        if (!colour)
            return refused(number, "the colour \"" + row.colour + "\" is not a whole number.");
        result.series.push_back(
            {evolution->Modes[static_cast<std::size_t>(*k - 1)], row.tag, *colour, row.legend});
    }
    return result;
}

std::optional<std::string> steppedMode(std::string_view cell, std::int32_t modeCount, int step)
{
    const std::optional<std::int16_t> mode = wholeNumber16(cell);
    if (!mode)
        return std::nullopt;
    if (step > 0 && *mode < modeCount)
        return std::to_string(*mode + 1);
    if (step < 0 && *mode > 1)
        return std::to_string(*mode - 1);
    return std::nullopt;
}

}  // namespace vibrascan
