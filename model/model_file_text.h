#pragma once
// The lines of an aerodynamic model file as Nastran reads the deck: the files
// it INCLUDEs spliced in where they are named, nothing after ENDDATA, and each
// line's place (file and line) kept for the messages. Executive and case
// control before a BEGIN BULK hold no card, but the "$" lines there may hold
// configuration keys: those comment lines come first.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "common/deck_text.h"

namespace aero {

struct ModelFileText {
    std::vector<std::string> lines;           // the card readers number them from 1
    std::vector<common::LineOrigin> origins;  // one per line
    std::vector<std::filesystem::path> files;  // the deck first, then each INCLUDE as met
    // What the read passed over that the user should hear of (DeckText::notes).
    std::vector<std::string> notes;
    // What a refusal for lacking cards says of a partition (DeckText::partitionRemark).
    std::string partitionRemark;

    // Where line `number` (1-based, of `lines`) stands: "line 12" in the deck
    // itself, "line 12 of "<file>"" in a file it includes.
    std::string placeOf(std::size_t number) const;
    // Where two lines stand, for a message that names both: "lines 3 and 49",
    // or each with its file when they lie in different files.
    std::string placesOf(std::size_t first, std::size_t second) const;
};

// On failure `text` is left as it was and `error` says why, naming the file
// and the INCLUDE line where one is at fault.
bool readModelFileText(const std::filesystem::path& path, ModelFileText& text, std::string& error);

}  // namespace aero
