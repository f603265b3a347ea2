#pragma once
// The cards of a deck, parsed batch by batch on every thread, for readers that
// take a million cards: each batch is collected on its own, and the reader
// joins the batches in the deck's order, so what it keeps and the first fault
// it tells are those of a reading card by card.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/core_ui.h"
#include "common/deck_text.h"
#include "common/nastran_cards.h"

namespace common {

// Lines [first, end) of a deck: whole cards.
struct LineBatch {
    std::size_t first = 0;
    std::size_t end = 0;
};

// The deck's lines in batches of about `lines` lines. A batch ends only before
// a line that starts with a letter, which always begins a new card.
std::vector<LineBatch> cardBatches(const DeckText& text, std::size_t lines = 4096);

// Hands the cards of each batch to `take(batch, cards)`, batches on all
// threads at once; each card's `line` is its first line's index in text.lines
// plus one. One progress step per batch goes to `ui` from the calling thread
// alone, so a GUI thread keeps painting through it.
void parseCardBatches(const DeckText& text, std::span<const LineBatch> batches, CoreUi& ui,
                      const std::function<void(std::size_t, std::vector<BulkCard>&)>& take);

// A fault found in a batch: what to tell, and the index in DeckText::lines of
// the card's first line, which orders faults as a reading card by card meets them.
struct CardFault {
    std::size_t line = 0;
    std::string message;
};

// The first id that `ids` holds twice: the positions of its first and second
// record, the second the earliest such one.
struct RepeatedId {
    std::size_t first = 0;
    std::size_t second = 0;
};
std::optional<RepeatedId> firstRepeatedId(std::span<const int> ids);

}  // namespace common
