#include "common/scalar_points.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "common/field_types.h"
#include "common/nastran_cards.h"
#include "common/text_format.h"

namespace common {

bool isScalarPointCard(std::string_view name)
{
    return name == "SPOINT" || name == "EPOINT";
}

bool readScalarPointIds(const BulkCard& card, std::vector<IdRange>& ranges, std::string& error)
{
    for (std::size_t i = 0; i < card.data.size(); ++i) {
        if (card.field(i).empty())
            continue;
        const std::optional<int> first = cardId(card, i, error);
        if (!first)
            return false;
        IdRange range{*first, *first};
        if (i + 2 < card.data.size() && isThru(card.field(i + 1))) {
            const std::optional<int> last = cardId(card, i + 2, error);
            if (!last)
                return false;
            if (*last < *first) {
                error = cformat("%d THRU %d runs backwards.", *first, *last);
                return false;
            }
            range.last = *last;
            i += 2;
        }
        ranges.push_back(range);
    }
    return true;
}

ScalarPoints::ScalarPoints(std::span<const IdRange> scalar, std::span<const IdRange> extra)
{
    std::vector<Run> runs;
    runs.reserve(scalar.size() + extra.size());
    for (const IdRange& range : scalar)
        runs.push_back({range, false});
    for (const IdRange& range : extra)
        runs.push_back({range, true});
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.range.first < b.range.first; });
    // Runs of one card that overlap or touch become one; an id that both
    // cards give stays with the run that starts first.
    for (Run run : runs) {
        if (!runs_.empty()) {
            Run& last = runs_.back();
            const bool same = last.extra == run.extra;
            if (same && std::int64_t{run.range.first} <= std::int64_t{last.range.last} + 1) {
                last.range.last = std::max(last.range.last, run.range.last);
                continue;
            }
            if (run.range.first <= last.range.last) {
                if (run.range.last <= last.range.last)
                    continue;
                run.range.first = last.range.last + 1;
            }
        }
        runs_.push_back(run);
    }
}

std::string_view ScalarPoints::cardOf(int id) const
{
    const Run* run = runOf(id);
    if (!run)
        return {};
    return run->extra ? "EPOINT" : "SPOINT";
}

int ScalarPoints::heldThrough(int id) const
{
    const Run* run = runOf(id);
    return run ? run->range.last : id - 1;
}

const ScalarPoints::Run* ScalarPoints::runOf(int id) const
{
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), id,
                                        [](int wanted, const Run& run) { return wanted < run.range.first; });
    if (after == runs_.begin())
        return nullptr;
    const Run& run = *std::prev(after);
    return id <= run.range.last ? &run : nullptr;
}

}  // namespace common
