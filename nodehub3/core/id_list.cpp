#include "nodehub3/core/id_list.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>

#include "common/numbers.h"
#include "common/text_format.h"

namespace nodehub3 {

namespace {

// Line ends part ids as blanks do: a column copied from a spreadsheet is one
// id a line.
bool isSeparator(char c)
{
    return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

class IdScanner {
public:
    explicit IdScanner(std::string_view text) : text_(text) {}

    bool parse(std::vector<IdSpan>& spans, std::string& error);

private:
    std::optional<int> id();
    void skipBlanks();
    // The item from `start` to the end of the word being read, for messages.
    std::string_view item(std::size_t start) const;

    std::string_view text_;
    std::size_t pos_ = 0;
};

bool IdScanner::parse(std::vector<IdSpan>& spans, std::string& error)
{
    std::vector<IdSpan> read;
    for (;;) {
        while (pos_ < text_.size() && isSeparator(text_[pos_]))
            ++pos_;
        if (pos_ == text_.size())
            break;
        const std::size_t start = pos_;
        const std::optional<int> first = id();
        std::optional<int> last = first;
        if (first) {
            const std::size_t afterFirst = pos_;
            skipBlanks();
            if (pos_ < text_.size() && text_[pos_] == '-') {
                ++pos_;
                skipBlanks();
                last = id();
            } else {
                pos_ = afterFirst;
            }
        }
        if (!first || !last || (pos_ < text_.size() && !isSeparator(text_[pos_]))) {
            error = common::quotedText(item(start)) + " is not an id or a range.";
            return false;
        }
        if (*last < *first) {
            error = common::cformat("The range %d-%d runs backwards.", *first, *last);
            return false;
        }
        read.push_back({*first, *last});
    }
    spans = std::move(read);
    return true;
}

std::optional<int> IdScanner::id()
{
    const std::size_t start = pos_;
    while (pos_ < text_.size() && isDigit(text_[pos_]))
        ++pos_;
    const std::optional<std::int64_t> value = common::strictInt(text_.substr(start, pos_ - start));
    if (!value || *value < 1 || *value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*value);
}

void IdScanner::skipBlanks()
{
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
        ++pos_;
}

std::string_view IdScanner::item(std::size_t start) const
{
    std::size_t end = pos_;
    while (end < text_.size() && !isSeparator(text_[end]))
        ++end;
    return text_.substr(start, end - start);
}

// Lists of what a range leaves out stop after this many items.
constexpr std::size_t leftOutListed = 10;

std::string spanText(const IdSpan& span)
{
    return span.first == span.last ? common::cformat("%d", span.first)
                                   : common::cformat("%d-%d", span.first, span.last);
}

// The ranges of `spans` (first below last), overlapping or touching ones joined.
std::vector<IdSpan> joinedRanges(const std::vector<IdSpan>& spans)
{
    std::vector<IdSpan> ranges;
    std::copy_if(spans.begin(), spans.end(), std::back_inserter(ranges),
                 [](const IdSpan& s) { return s.first < s.last; });
    std::sort(ranges.begin(), ranges.end(),
              [](const IdSpan& a, const IdSpan& b) { return a.first < b.first; });
    std::vector<IdSpan> joined;
    for (const IdSpan& range : ranges) {
        if (!joined.empty() && std::int64_t(range.first) <= std::int64_t(joined.back().last) + 1)
            joined.back().last = std::max(joined.back().last, range.last);
        else
            joined.push_back(range);
    }
    return joined;
}

// What ranges leave out of the ids they span.
struct LeftOut {
    std::vector<IdSpan> ranges;                  // those that leave out anything
    std::vector<const UnplacedNode*> notPlaced;  // GRIDs that are not offered
    std::vector<IdSpan> missing;                 // ids no GRID has
};

void addLeftOut(const IdSpan& range, const std::vector<int>& available,
                const std::vector<UnplacedNode>& unplaced, LeftOut& leftOut)
{
    // Every id of the range that a GRID has, offered or not, in order.
    std::vector<int> held(std::lower_bound(available.begin(), available.end(), range.first),
                          std::upper_bound(available.begin(), available.end(), range.last));
    const std::size_t notPlacedBefore = leftOut.notPlaced.size();
    const std::size_t missingBefore = leftOut.missing.size();
    for (const UnplacedNode& node : unplaced) {
        if (node.id >= range.first && node.id <= range.last) {
            leftOut.notPlaced.push_back(&node);
            held.push_back(node.id);
        }
    }
    std::sort(held.begin(), held.end());
    std::int64_t next = range.first;
    for (const int id : held) {
        if (id > next)
            leftOut.missing.push_back({int(next), id - 1});
        next = std::int64_t(id) + 1;
    }
    if (next <= range.last)
        leftOut.missing.push_back({int(next), range.last});
    if (leftOut.notPlaced.size() > notPlacedBefore || leftOut.missing.size() > missingBefore)
        leftOut.ranges.push_back(range);
}

// "The range 101-110 leaves out:", then each GRID not placed with its reason
// and the ids no node has; empty when nothing is left out.
std::string leftOutText(const LeftOut& leftOut)
{
    if (leftOut.ranges.empty())
        return {};
    const bool oneRange = leftOut.ranges.size() == 1;
    std::string text = oneRange ? "The range " : "The ranges ";
    for (std::size_t i = 0; i < leftOut.ranges.size(); ++i)
        text += (i == 0 ? "" : ", ") + spanText(leftOut.ranges[i]);
    text += oneRange ? " leaves out:" : " leave out:";

    const auto& notPlaced = leftOut.notPlaced;
    for (std::size_t i = 0; i < notPlaced.size() && i < leftOutListed; ++i)
        text += "\n" + unplacedNodeText(*notPlaced[i]);
    if (notPlaced.size() > leftOutListed)
        text += common::cformat("\n... and %zu more nodes that are not placed.",
                                notPlaced.size() - leftOutListed);

    const std::vector<IdSpan>& missing = leftOut.missing;
    if (missing.empty())
        return text;
    const bool oneId = missing.size() == 1 && missing[0].first == missing[0].last;
    text += oneId ? "\nNo node has the id " : "\nNo node has the ids ";
    for (std::size_t i = 0; i < missing.size() && i < leftOutListed; ++i)
        text += (i == 0 ? "" : ", ") + spanText(missing[i]);
    if (missing.size() > leftOutListed)
        text += common::cformat(" and %zu more", missing.size() - leftOutListed);
    return text + ".";
}

}  // namespace

bool parseIdList(std::string_view text, std::vector<IdSpan>& spans, std::string& error)
{
    return IdScanner(text).parse(spans, error);
}

bool selectIds(const std::vector<IdSpan>& spans, const std::vector<int>& available,
               const std::vector<UnplacedNode>& unplaced, std::vector<int>& ids,
               std::string& error)
{
    std::vector<int> selected;
    for (const IdSpan& span : spans) {
        const auto first = std::lower_bound(available.begin(), available.end(), span.first);
        const auto last = std::upper_bound(first, available.end(), span.last);
        if (first == last) {
            const auto grid =
                std::lower_bound(unplaced.begin(), unplaced.end(), span.first,
                                 [](const UnplacedNode& node, int id) { return node.id < id; });
            if (grid != unplaced.end() && grid->id <= span.last)
                error = unplacedNodeText(*grid);
            else if (span.first == span.last)
                error = common::cformat("There is no node %d.", span.first);
            else
                error = common::cformat("There is no node in %d-%d.", span.first, span.last);
            return false;
        }
        selected.insert(selected.end(), first, last);
    }
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    ids = std::move(selected);
    return true;
}

std::string rangesLeaveOut(const std::vector<IdSpan>& spans, const std::vector<int>& available,
                           const std::vector<UnplacedNode>& unplaced)
{
    LeftOut leftOut;
    for (const IdSpan& range : joinedRanges(spans))
        addLeftOut(range, available, unplaced, leftOut);
    return leftOutText(leftOut);
}

std::string formatIdList(const std::vector<int>& ids)
{
    std::string out;
    for (std::size_t i = 0; i < ids.size();) {
        std::size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1)
            ++j;
        if (!out.empty())
            out += ", ";
        out += spanText({ids[i], ids[j]});
        i = j + 1;
    }
    return out;
}

}  // namespace nodehub3
