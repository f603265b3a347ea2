#pragma once
// The text of many items (matrix columns, file records) formatted on all
// processors a batch at a time and handed on in item order: a file of
// hundreds of megabytes is written about as fast as its bytes can be
// copied, holding one batch in memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace common {

class CoreUi;

using FormatItem = std::function<void(std::int64_t item, std::string& text)>;
using TakeText = std::function<void(const std::string& text)>;

// Calls `format` for every item in [0, count), from several threads at once,
// each call appending the item's text to a string of its own, and hands
// those strings to `take` in item order, one call at a time (a large batch on
// a thread of its own while the next one is formatted). `itemBytes`, about
// the size of one item's text, sizes the batches. With `ui`, its
// progress runs over the batches, and the work stops after a batch once the
// user asked to stop: false then, with only the batches before handed on.
bool formatInOrder(std::int64_t count, std::size_t itemBytes, const FormatItem& format, const TakeText& take,
                   CoreUi* ui = nullptr);

}  // namespace common
