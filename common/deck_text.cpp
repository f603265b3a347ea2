#include "common/deck_text.h"

#include <algorithm>
#include <system_error>

#include "common/deck_sections.h"
#include "common/huge_pages.h"
#include "common/include_names.h"
#include "common/nastran_cards.h"
#include "common/text_format.h"
#include "common/text_lines.h"

namespace common {

namespace {

class DeckAssembler {
public:
    explicit DeckAssembler(DeckText& text)
        : text_(text),
          sections_([this](const std::filesystem::path& file, std::size_t line) { return locate(file, line); })
    {
    }

    bool read(const std::filesystem::path& path, std::string& error);
    // After the deck's last line: false, with the reason, for a deck whose
    // executive control never reaches BEGIN BULK or that misses an INCLUDE
    // file in its bulk data; the notes of what was passed over go to the text.
    bool finish(std::string& error);

private:
    bool readInclude(std::string_view statement, LineCursor& cursor, const std::filesystem::path& path,
                     std::string& error);
    bool take(std::string_view line, const std::filesystem::path& path, std::size_t fileIndex,
              std::size_t number, std::string& error);
    void findUnreadAfterEnd(LineCursor& cursor, const std::filesystem::path& path);
    std::string locate(const std::filesystem::path& file, std::size_t line) const;

    DeckText& text_;
    DeckSections sections_;
    std::vector<std::filesystem::path> open_;  // files being read, outermost first
    // The refusal of the first INCLUDE before any bulk data whose file is not
    // there: control (a DMAP alter left on the machine that runs the job) once
    // BEGIN BULK follows, bulk data left out otherwise.
    std::string missingRefusal_;
};

// Room for `more` elements, grown at least twofold, so that many small
// INCLUDE files cost no copy each; a million lines' views and origins are
// 32 MB, first touched in huge pages.
template <class T>
void reserveMore(std::vector<T>& items, std::size_t more)
{
    const std::size_t needed = items.size() + more;
    if (needed > items.capacity())
        reserveInHugePages(items, std::max(needed, 2 * items.capacity()));
}

std::string nameOf(const std::filesystem::path& file, FileNaming naming)
{
    return naming == FileNaming::Name ? file.filename().string() : file.string();
}

std::string DeckAssembler::locate(const std::filesystem::path& file, std::size_t line) const
{
    return cformat("%s, line %zu", nameOf(file, text_.naming).c_str(), line);
}

bool DeckAssembler::read(const std::filesystem::path& path, std::string& error)
{
    std::error_code ec;
    std::filesystem::path identity = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        identity = path;
    for (const std::filesystem::path& reading : open_) {
        if (reading == identity) {
            error = "\"" + nameOf(path, text_.naming) + "\" includes itself.";
            return false;
        }
    }
    auto bytes = std::make_shared<FileBytes>();
    if (!readTextFile(path, *bytes, error))
        return false;
    text_.contents.push_back(bytes);
    open_.push_back(identity);
    const std::size_t fileIndex = text_.files.size();
    text_.files.push_back(path);
    // Lines of a card deck hold some 50 bytes.
    reserveMore(text_.lines, bytes->size / 48);
    reserveMore(text_.origins, bytes->size / 48);
    LineCursor cursor(bytes->text());
    std::string_view line;
    while (!text_.ended && cursor.next(line)) {
        // Files joined byte for byte keep the second one's byte-order mark.
        line = withoutByteOrderMark(line);
        // A partition's INCLUDE files are left out with it.
        if (const std::string_view statement = includeStatement(line);
            !statement.empty() && !sections_.inPartition()) {
            if (!readInclude(statement, cursor, path, error))
                return false;
        } else if (!take(line, path, fileIndex, cursor.number(), error)) {
            return false;
        }
    }
    findUnreadAfterEnd(cursor, path);
    open_.pop_back();
    return true;
}

// Relative names from the including file's folder, else from the main deck's,
// from which Nastran takes them when the job runs there.
bool DeckAssembler::readInclude(std::string_view statement, LineCursor& cursor,
                                const std::filesystem::path& path, std::string& error)
{
    const std::size_t firstLine = cursor.number();
    const std::string place = locate(path, firstLine);
    IncludeName name;
    if (!readIncludeName(statement, firstLine, [&cursor](std::string_view& line) { return cursor.next(line); },
                         name, error)) {
        error = place + ": " + error;
        return false;
    }
    const IncludedFile included = findIncludedFile(name.name, path.parent_path(), text_.files.front().parent_path());
    if (!included.hiddenInDeckFolder.empty()) {
        text_.notes.push_back(place + ": INCLUDE \"" + name.name + "\" reads \"" + included.path.string()
                              + "\", in the including file's folder; the main deck's folder holds a file of that "
                                "name too (\"" + included.hiddenInDeckFolder.string() + "\"), which is not read.");
    }
    std::string includeError;
    if (read(included.path, includeError))
        return true;
    if (!included.notInDeckFolder.empty())
        includeError += "; nor is it in the main deck's folder (\"" + included.notInDeckFolder.string() + "\")";
    std::string refusal = place + ": INCLUDE \"" + name.name + "\": " + includeError;
    const std::string remark = included.there ? std::string() : missingIncludeRemark(name);
    if (!remark.empty())
        refusal += ". " + remark;
    if (!included.there && sections_.beforeBulkData()) {
        sections_.takeMissingInclude(place, name.name, remark);
        if (missingRefusal_.empty())
            missingRefusal_ = std::move(refusal);
        return true;
    }
    error = std::move(refusal);
    return false;
}

// One line that is not an INCLUDE: kept, or taken as the statement it is.
bool DeckAssembler::take(std::string_view line, const std::filesystem::path& path, std::size_t fileIndex,
                         std::size_t number, std::string& error)
{
    switch (sections_.take(line, path, number, error)) {
    case DeckSections::Verdict::Keep:
        text_.lines.push_back(line);
        text_.origins.push_back({fileIndex, number});
        break;
    case DeckSections::Verdict::BeginBulk:
        text_.lines.clear();
        text_.origins.clear();
        missingRefusal_.clear();
        return true;
    case DeckSections::Verdict::LeaveOut:
        break;
    case DeckSections::Verdict::End:
        text_.ended = true;
        return true;
    case DeckSections::Verdict::Refuse:
        return false;
    }
    // A card settled the lines before it as bulk data, of which a missing
    // INCLUDE file would leave cards out.
    if (!missingRefusal_.empty() && !sections_.beforeBulkData()) {
        error = missingRefusal_;
        return false;
    }
    return true;
}

// Past an ENDDATA, the first card or INCLUDE left unread in deck order: the
// rest of the innermost file comes before the rest of the files around it.
void DeckAssembler::findUnreadAfterEnd(LineCursor& cursor, const std::filesystem::path& path)
{
    if (!text_.ended)
        return;
    std::string_view line;
    while (cursor.next(line) && sections_.takeAfterEnd(line, path, cursor.number())) {
    }
}

bool DeckAssembler::finish(std::string& error)
{
    if (!missingRefusal_.empty()) {
        error = missingRefusal_;
        return false;
    }
    if (!sections_.finish(text_.notes, error))
        return false;
    text_.partitionAt = sections_.partitionAt();
    text_.partitionRemark = sections_.partitionRemark();
    return true;
}

}  // namespace

std::string DeckText::where(std::size_t index) const
{
    return cformat("%s, line %zu", fileOf(index).c_str(), origins.at(index).line);
}

std::string DeckText::fileOf(std::size_t index) const
{
    return nameOf(files.at(origins.at(index).file), naming);
}

bool readDeckText(const std::filesystem::path& deck, DeckText& text, std::string& error,
                  FileNaming naming)
{
    DeckText read;
    read.naming = naming;
    DeckAssembler assembler(read);
    if (!assembler.read(deck, error) || !assembler.finish(error))
        return false;
    text = std::move(read);
    return true;
}

}  // namespace common
