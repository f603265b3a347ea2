#pragma once
// The file an INCLUDE statement names: the name as Nastran reads it, where
// its file is looked for, and what in the name may be why no file is there.
// Shared by the readers that follow INCLUDEs (readDeckText) and the panel
// mesh, which reads its file alone but tells of its control INCLUDEs.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace common {

struct IncludeName {
    std::string name;
    // The text after the blank where an unquoted name stops ("A/x.inc" of
    // "INCLUDE Dir A/x.inc"); empty for a quoted name or one alone.
    std::string afterBlank;
};

// The next line of the text, false after the last.
using NextLine = std::function<bool(std::string_view& line)>;

// The name after INCLUDE in `statement` (includeStatement), which stands on
// line `number`: a quoted name may run on over the next lines, taken from
// `next`, whose pieces are joined. False, with the reason, for a statement
// that names no file or whose closing quote is missing.
bool readIncludeName(std::string_view statement, std::size_t number, const NextLine& next, IncludeName& name,
                     std::string& error);

// Where the file of an INCLUDE is: a relative name in the including file's
// folder, else in the main deck's, from which Nastran takes it when the job
// runs there.
struct IncludedFile {
    std::filesystem::path path;  // the file to read; the including folder's name for it when none is there
    bool there = false;          // or beyond what this process may see, whose read then tells why
    // The main deck's folder, looked in too: nothing there either, or
    // another file of that name, which the including folder's hides.
    std::filesystem::path notInDeckFolder, hiddenInDeckFolder;
};
IncludedFile findIncludedFile(const std::string& name, const std::filesystem::path& includingFolder,
                              const std::filesystem::path& deckFolder);

// Why `name` may find no file, in a sentence: it stops at a blank, or it
// begins with one of Nastran's symbolic path names. Empty otherwise.
std::string missingIncludeRemark(const IncludeName& name);

}  // namespace common
