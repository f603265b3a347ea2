#pragma once
// The bulk-data lines of a Nastran deck with its INCLUDE files spliced in, each
// line remembering the file and line it came from. What stands before
// "BEGIN BULK" is executive and case control, whatever statement opens it,
// and is dropped (common/deck_sections); an INCLUDE there whose file is not
// there is passed over with a note. A partition after the main bulk data
// (BEGIN SUPER=n, ...) is left out with a note; "ENDDATA" ends the deck, in
// whichever file it stands. A deck is read whole or refused: a second BEGIN
// BULK, or control met in the bulk data (a pre-processor's export of a whole
// input INCLUDEd in a master deck after a card), would drop or misread cards.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_lines.h"

namespace common {

struct LineOrigin {
    std::size_t file = 0;  // index into DeckText::files
    std::size_t line = 0;  // 1-based
};

// How a message names a file: by the path it was read from, or by its name
// alone.
enum class FileNaming { Path, Name };

struct DeckText {
    std::vector<std::filesystem::path> files;  // the deck first, then each INCLUDE as met
    std::vector<std::string_view> lines;       // without line end; they view `contents`
    std::vector<LineOrigin> origins;           // one per line
    bool ended = false;                        // an ENDDATA card closed the bulk data
    // What the read passed over that the user should hear of, each naming its
    // file and line: INCLUDEs of control whose files are not there, INCLUDE
    // names whose file the main deck's folder holds too, the partitions, the
    // cards and INCLUDE lines after an ENDDATA.
    std::vector<std::string> notes;
    // "<file>, line 12" of the BEGIN that opens the first partition, which is
    // left out with all that follows it; empty when none does.
    std::string partitionAt;
    // A sentence on that partition for a refusal of a deck that lacks the
    // cards a reader needs (DeckSections::partitionRemark); empty without one.
    std::string partitionRemark;
    FileNaming naming = FileNaming::Path;
    // The bytes of every file read; shared, so that a copy's lines stay valid.
    std::vector<std::shared_ptr<const FileBytes>> contents;

    // "<file>, line 12" for lines[index].
    std::string where(std::size_t index) const;
    // The file of lines[index], named as the messages name it.
    std::string fileOf(std::size_t index) const;
};

// Relative INCLUDE names are taken from the including file's folder, and
// where the file is not there, from the main deck's folder, where a job's
// relative names start (a file of the name in both is told); a quoted name
// may run on over the next lines up to its closing quote. On failure `text` is left as it was and `error` says
// which file and line, naming the files as `naming` says.
bool readDeckText(const std::filesystem::path& deck, DeckText& text, std::string& error,
                  FileNaming naming = FileNaming::Path);

}  // namespace common
