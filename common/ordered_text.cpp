#include "common/ordered_text.h"

#include <algorithm>
#include <exception>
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

// format(first + k, texts[k]) for every k, on all threads when `parallel`;
// the first exception thrown is thrown here once all are done.
void formatBatch(std::int64_t first, std::vector<std::string>& texts, std::int64_t size, bool parallel,
                 const FormatItem& format)
{
    std::exception_ptr thrown;
#pragma omp parallel for schedule(dynamic, 1) if (parallel)
    for (std::int64_t k = 0; k < size; ++k) {
        try {
            std::string& text = texts[static_cast<std::size_t>(k)];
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
    std::vector<std::string> texts(static_cast<std::size_t>(std::min(batch, count)));
    for (std::int64_t first = 0; first < count; first += batch) {
        const std::int64_t size = std::min(batch, count - first);
        formatBatch(first, texts, size, static_cast<std::size_t>(size) * itemBytes >= parallelBytes, format);
        for (std::int64_t k = 0; k < size; ++k)
            take(texts[static_cast<std::size_t>(k)]);
        if (ui) {
            ui->progressStep();
            if (ui->cancelRequested())
                return false;
        }
    }
    return true;
}

}  // namespace common
