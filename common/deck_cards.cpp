#include "common/deck_cards.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <utility>

#include <omp.h>

namespace common {

namespace {

bool startsCard(std::string_view line)
{
    return !line.empty() && std::isalpha(static_cast<unsigned char>(line[0]));
}

// The first repeated id by a mark per id of the range the ids span.
std::optional<RepeatedId> firstRepeatedInRange(std::span<const int> ids, int low, std::size_t range)
{
    std::vector<bool> seen(range);
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const auto offset = static_cast<std::size_t>(std::int64_t(ids[k]) - low);
        if (!seen[offset]) {
            seen[offset] = true;
            continue;
        }
        const std::size_t first =
            static_cast<std::size_t>(std::find(ids.begin(), ids.end(), ids[k]) - ids.begin());
        return RepeatedId{first, k};
    }
    return std::nullopt;
}

std::optional<RepeatedId> firstRepeatedBySorting(std::span<const int> ids)
{
    std::vector<std::pair<int, std::size_t>> order(ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k)
        order[k] = {ids[k], k};
    std::sort(order.begin(), order.end());
    // Within a run of one id, sorted by position, the second entry is its second record.
    std::optional<RepeatedId> repeated;
    for (std::size_t k = 1; k < order.size(); ++k) {
        const bool secondOfRun = order[k].first == order[k - 1].first
                                 && (k < 2 || order[k - 2].first != order[k].first);
        if (secondOfRun && (!repeated || order[k].second < repeated->second))
            repeated = RepeatedId{order[k - 1].second, order[k].second};
    }
    return repeated;
}

}  // namespace

std::vector<LineBatch> cardBatches(const DeckText& text, std::size_t lines)
{
    std::vector<LineBatch> batches;
    std::size_t first = 0;
    for (std::size_t n = 0; n < text.lines.size(); ++n) {
        if (n - first >= lines && startsCard(text.lines[n])) {
            batches.push_back({first, n});
            first = n;
        }
    }
    if (first < text.lines.size())
        batches.push_back({first, text.lines.size()});
    return batches;
}

void parseCardBatches(const DeckText& text, std::span<const LineBatch> batches, CoreUi& ui,
                      const std::function<void(std::size_t, std::vector<BulkCard>&)>& take)
{
    const std::span<const std::string_view> lines(text.lines);
    std::atomic<std::size_t> done{0};
    std::size_t told = 0;
    const auto count = static_cast<std::ptrdiff_t>(batches.size());
#pragma omp parallel for schedule(dynamic, 1)
    for (std::ptrdiff_t b = 0; b < count; ++b) {
        const LineBatch& batch = batches[static_cast<std::size_t>(b)];
        std::vector<BulkCard> cards = parseBulkCards(lines.subspan(batch.first, batch.end - batch.first));
        for (BulkCard& card : cards)
            card.shiftLines(batch.first);
        take(static_cast<std::size_t>(b), cards);
        ++done;
        // The calling thread is thread 0 of the team: only it talks to the user.
        if (omp_get_thread_num() == 0) {
            for (const std::size_t now = done; told < now; ++told)
                ui.progressStep();
        }
    }
    for (; told < batches.size(); ++told)
        ui.progressStep();
}

std::optional<RepeatedId> firstRepeatedId(std::span<const int> ids)
{
    if (ids.empty())
        return std::nullopt;
    const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
    const auto range = static_cast<std::size_t>(std::int64_t(*high) - *low + 1);
    // A mark per id while that costs no more than a few bytes per record.
    if (range / 32 <= ids.size())
        return firstRepeatedInRange(ids, *low, range);
    return firstRepeatedBySorting(ids);
}

}  // namespace common
