#pragma once
// The sections of a Nastran deck, told line by line. What stands before BEGIN
// BULK is executive and case control, whatever statement opens it; the main
// bulk data runs from BEGIN BULK, or from the deck's first card, to ENDDATA or
// to the first partition (BEGIN SUPER=n, BEGIN BULK AUXMODEL=n, ...), whose
// cards belong to another model and are left out with a note. A reader that
// splices INCLUDE files (readDeckText) and one that reads its file alone (the
// panel mesh) divide a deck alike.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class DeckSections {
public:
    // What a line is to a reader that keeps the main bulk data.
    enum class Verdict {
        Keep,       // bulk data, or a line no statement or card has settled yet
        BeginBulk,  // BEGIN BULK: every line kept before it was control
        LeaveOut,   // a partition's line
        End,        // ENDDATA: nothing after it is read (takeAfterEnd)
        Refuse,     // the deck is refused; the error says why
    };

    // How messages and notes name line `line` of `file`: "<file>, line 12".
    using Locate = std::function<std::string(const std::filesystem::path& file, std::size_t line)>;

    explicit DeckSections(Locate locate);

    // Line `number` (1-based) of `file`, in deck order; an INCLUDE that the
    // reader follows is not a line of the deck.
    Verdict take(std::string_view line, const std::filesystem::path& file, std::size_t number,
                 std::string& error);
    // A line after ENDDATA: false once the first card or statement left
    // unread is found, which the note names; nothing more needs to be taken.
    bool takeAfterEnd(std::string_view line, const std::filesystem::path& file, std::size_t number);

    // An INCLUDE of file `name` that is not there, met while beforeBulkData(),
    // at `place` ("<file>, line n"): once BEGIN BULK follows, it stood in
    // control, and is passed over with a note that ends with `remark` (what
    // in the name may be why). What else follows it is the reader's to tell.
    void takeMissingInclude(const std::string& place, const std::string& name, const std::string& remark);

    // No card has been met and no BEGIN BULK: what stands here can be control.
    bool beforeBulkData() const;
    // The lines now taken are a partition's.
    bool inPartition() const { return section_ == Section::Partition; }
    // "<file>, line n" of the first partition's BEGIN, empty when none.
    const std::string& partitionAt() const { return partitionAt_; }

    // After the deck's last line: false, with the reason, for a deck whose
    // control never reaches BEGIN BULK; what the reader should hear of (the
    // control INCLUDEs not there, the partitions left out, what ENDDATA leaves
    // unread) goes to `notes`.
    bool finish(std::vector<std::string>& notes, std::string& error) const;

    // For a refusal of a deck that lacks the cards a reader needs, a sentence
    // naming the first partition, which may hold them, and saying whether it
    // left the main bulk data empty; empty when no partition follows.
    std::string partitionRemark() const;

private:
    enum class Section {
        Opening,    // comments alone so far
        Unsettled,  // statements or cards none of whose names tells which: kept
                    // until a known statement, a known card or BEGIN BULK settles them
        Control,    // executive and case control, up to BEGIN BULK
        Bulk,       // the main bulk data, from BEGIN BULK or from the deck's first card
        Partition,  // a partition and whatever follows it
    };

    Verdict beginPartition(std::string_view line, std::string_view what, const std::string& where,
                           std::string& error);
    void noteMissingControl();

    Locate locate_;
    Section section_ = Section::Opening;
    std::string sectionBegan_;  // "<file>, line n" of the line that opened the section
    bool bulkBegan_ = false;    // the main bulk data opened with BEGIN BULK
    bool bulkHoldsCards_ = false;  // a line of the main bulk data is no comment
    // INCLUDEs not there in what may be control, and the notes of those
    // that BEGIN BULK showed to stand in control.
    struct MissingInclude {
        std::string place, name, remark;
    };
    std::vector<MissingInclude> missingIncludes_;
    std::vector<std::string> controlNotes_;
    std::string partitionAt_;     // where the first partition begins
    std::string partitionOpens_;  // what it is
    std::size_t partitions_ = 0;  // met so far
    std::string bulkAfterPartition_;  // where the first BEGIN BULK after it stands
    std::string endedAt_;       // where ENDDATA stands
    std::string firstUnread_;   // the place and text of the first card or INCLUDE after it
};

// The BEGIN BULK that opens a deck's main bulk data, in any case, after blanks
// too; not one that opens a partition ("BEGIN BULK SUPER=2").
bool isBeginBulk(std::string_view line);

// ENDDATA, in any case, after blanks too.
bool isEndData(std::string_view line);

// `refusal` of a deck that lacks the cards a reader needs, with the
// partitionRemark() `remark` as a sentence after it.
std::string withPartitionRemark(std::string refusal, const std::string& remark);

// A line of ENDDATA, or a BEGIN statement of any kind: a quoted INCLUDE name
// that runs into one has lost its closing quote.
bool isSectionStatement(std::string_view line);

}  // namespace common
