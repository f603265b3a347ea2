#pragma once
// The file the new cards go to, with the bytes it held when this program last
// read or wrote it: another writer (a second window, an editor) may change it
// in between, and a write of this program's own copy would drop their cards.
// A change is told by the bytes themselves, which two writes within the
// second of a modification time cannot hide.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nodehub3 {

class OutputFile {
public:
    // The new cards replace `output`. What it holds now is what the user chose
    // to replace: a change made to it before the first write shows as well.
    void replace(const std::filesystem::path& output);
    // The new cards follow `held`, what `output` holds now, in its habits:
    // they end their lines as its first line ends (CR LF, LF or a lone CR),
    // and a DOS end-of-file byte after its last line stays the last byte.
    void addTo(const std::filesystem::path& output, std::string held);

    const std::filesystem::path& path() const { return path_; }
    bool addsTo() const { return addsTo_; }
    // Whether this program wrote to it since it was chosen.
    bool written() const { return written_; }

    // What the file holds now when another writer changed it since, into
    // `now`; false with `error` set when it cannot be read. A file gone holds
    // nothing of theirs to keep and is no change: the next write makes it
    // again.
    bool changedByAnother(std::optional<std::string>& now, std::string& error) const;

    // Writes the file whole, `cards` (lines ended by LF) after what it held,
    // or after the cards of this run when it is replaced; on failure it stays
    // as it was.
    bool append(const std::string& cards, std::string& error);

private:
    // What `path_` holds now; nothing when no file is there.
    bool readNow(std::optional<std::string>& now, std::string& error) const;

    std::filesystem::path path_;
    std::optional<std::string> held_;  // as last read or written; nothing: no file
    std::string before_;               // what the new cards follow, its last line ended
    std::string_view lineEnd_ = "\n";   // of the new cards' lines
    std::string_view end_;             // what follows the new cards: an end-of-file byte
    bool addsTo_ = false;
    bool written_ = false;
};

}  // namespace nodehub3
