#pragma once
// Reading of ponderel's input files (mesh, bay table, distribution file of an
// earlier run) line by line, and the fields of its fixed-column files, with
// columns counted from 0.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/core_ui.h"
#include "common/text_lines.h"

namespace ponderel {

class LineFileReader {
public:
    explicit LineFileReader(common::CoreUi& ui) : ui_(ui) {}

    // Reads the file as text (common::readTextFile); when it cannot be read the
    // user is told why (tellUnreadable).
    bool open(const std::filesystem::path& path);

    // The next line without its line end (CR LF, LF or a lone CR); false at the
    // end of the file.
    bool next(std::string_view& line);

    // 1-based number of the line last returned.
    std::size_t lineNumber() const { return reader_.lineNumber(); }

    // Tells the user what is wrong with line `line` of the file, naming both.
    void reportLineError(std::size_t line, const std::string& what) const;

private:
    common::CoreUi& ui_;
    common::LineReader reader_;
    std::filesystem::path path_;
    std::string line_;
};

// Tells the user why `path` was not read: "Error Open File!" and its name when
// it cannot be opened, else `error` (a folder, a file that is no text, a fault
// in a file it includes).
void tellUnreadable(common::CoreUi& ui, const std::filesystem::path& path, const std::string& error);

// The `width` characters from 0-based column `start`; a short line gives the
// part it holds, which reads as blank padding.
std::string_view fieldAt(std::string_view line, std::size_t start, std::size_t width);

// The field as a number: 0 when it is blank, nothing when it holds anything but
// one finite number (Nastran's exponent without E accepted).
std::optional<int> readIntField(std::string_view line, std::size_t start, std::size_t width);
std::optional<float> readFloatField(std::string_view line, std::size_t start, std::size_t width);
// Why readFloatField refused the field: "is not a number", or why the number
// cannot be held in single precision (common::realFault).
const char* floatFieldFault(std::string_view line, std::size_t start, std::size_t width);

// The field padded with blanks to exactly `width` characters.
std::string copyPaddedField(std::string_view line, std::size_t start, std::size_t width);

// "columns a-b" in the 1-based numbering users see in an editor.
std::string columnRange(std::size_t start, std::size_t width);

}  // namespace ponderel
