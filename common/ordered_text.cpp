#include "common/ordered_text.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <future>
#include <vector>

#include "common/core_ui.h"

namespace common {

namespace {

// Enough text per batch to keep every thread busy for a while; below the
// smaller size the batch is formatted on this thread, where starting
// threads would cost more than they save.
constexpr std::size_t batchBytes = std::size_t{16} << 20;
constexpr std::size_t batchItems = 1024;
constexpr std::size_t parallelBytes = std::size_t{256} << 10;

// An item's text, alone in its cache lines: threads appending to the texts of
// neighbouring items would otherwise pass the lines holding the strings'
// sizes back and forth at every append.
struct alignas(64) ItemText {
    std::string text;
};

// format(first + k, texts[k]) for every k, on all threads when `parallel`;
// the first exception thrown is thrown here once all are done.
void formatBatch(std::int64_t first, std::vector<ItemText>& texts, std::int64_t size, bool parallel,
                 const FormatItem& format)
{
    std::exception_ptr thrown;
#pragma omp parallel for schedule(dynamic, 1) if (parallel)
    for (std::int64_t k = 0; k < size; ++k) {
        try {
            std::string& text = texts[static_cast<std::size_t>(k)].text;
            text.clear();
            format(first + k, text);
        } catch (...) {
#pragma omp critical(ordered_text_exception)
            if (!thrown)
                thrown = std::current_exception();
        }
    }
    if (thrown)
        std::rethrow_exception(thrown);
}

}  // namespace

bool formatInOrder(std::int64_t count, std::size_t itemBytes, const FormatItem& format, const TakeText& take,
                   CoreUi* ui)
{
    if (count <= 0)
        return true;
    const auto batch = static_cast<std::int64_t>(
        std::clamp<std::size_t>(batchBytes / std::max<std::size_t>(itemBytes, 1), 1, batchItems));
    if (ui)
        ui->progressBegin(static_cast<unsigned>((count + batch - 1) / batch));
    // A large batch is handed on on a thread of its own while the next one is
    // formatted, into the other set of texts.
    std::array<std::vector<ItemText>, 2> texts;
    for (std::vector<ItemText>& set : texts)
        set.resize(static_cast<std::size_t>(std::min(batch, count)));
    const auto handOn = [&take](const std::vector<ItemText>& set, std::int64_t size) {
        for (std::int64_t k = 0; k < size; ++k)
            take(set[static_cast<std::size_t>(k)].text);
    };
    std::future<void> handing;
    try {
        for (std::int64_t first = 0; first < count; first += batch) {
            std::vector<ItemText>& set = texts[static_cast<std::size_t>(first / batch % 2)];
            const std::int64_t size = std::min(batch, count - first);
            const bool large = static_cast<std::size_t>(size) * itemBytes >= parallelBytes;
            formatBatch(first, set, size, large, format);
            if (handing.valid())
                handing.get();
            if (large)
                handing = std::async(std::launch::async, handOn, std::cref(set), size);
            else
                handOn(set, size);
            if (ui) {
                ui->progressStep();
                if (ui->cancelRequested()) {
                    if (handing.valid())
                        handing.get();
                    return false;
                }
            }
        }
        if (handing.valid())
            handing.get();
    } catch (...) {
        if (handing.valid())
            handing.wait();  // it reads the texts
        throw;
    }
    return true;
}

}  // namespace common
