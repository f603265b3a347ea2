#include "nodehub3/core/id_list.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "common/numbers.h"
#include "common/text_format.h"

namespace nodehub3 {

namespace {

bool isSeparator(char c)
{
    return c == ',' || c == ' ' || c == '\t';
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
    std::string item(std::size_t start) const;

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
            error = "\"" + item(start) + "\" is not an id or a range.";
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

std::string IdScanner::item(std::size_t start) const
{
    std::size_t end = pos_;
    while (end < text_.size() && !isSeparator(text_[end]))
        ++end;
    return std::string(text_.substr(start, end - start));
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

std::string formatIdList(const std::vector<int>& ids)
{
    std::string out;
    for (std::size_t i = 0; i < ids.size();) {
        std::size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1)
            ++j;
        if (!out.empty())
            out += ", ";
        out += j == i ? common::cformat("%d", ids[i]) : common::cformat("%d-%d", ids[i], ids[j]);
        i = j + 1;
    }
    return out;
}

}  // namespace nodehub3
