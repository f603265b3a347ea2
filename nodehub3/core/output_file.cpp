#include "nodehub3/core/output_file.h"

#include "common/atomic_file.h"
#include "common/text_lines.h"

namespace nodehub3 {

namespace {

constexpr std::string_view dosEnd(&common::dosEndOfFile, 1);

// How the first line of `text` ends; LF when none does.
std::string_view lineEndOf(std::string_view text)
{
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos || text[end] == '\n')
        return "\n";
    return text.substr(end).starts_with("\r\n") ? "\r\n" : "\r";
}

// `lines` with each LF turned into `lineEnd`.
std::string withLineEnds(std::string_view lines, std::string_view lineEnd)
{
    if (lineEnd == "\n")
        return std::string(lines);
    std::string out;
    out.reserve(lines.size() + lines.size() / 16);
    for (const char c : lines) {
        if (c == '\n')
            out += lineEnd;
        else
            out += c;
    }
    return out;
}

}  // namespace

void OutputFile::replace(const std::filesystem::path& output)
{
    path_ = output;
    // One that cannot be read now is refused at the first write if it still
    // cannot.
    std::string unreadable;
    if (!readNow(held_, unreadable))
        held_.reset();
    before_.clear();
    lineEnd_ = "\n";
    end_ = {};
    addsTo_ = false;
    written_ = false;
}

void OutputFile::addTo(const std::filesystem::path& output, std::string held)
{
    path_ = output;
    std::string_view text = held;
    // A byte in the middle of the text would make it no text for any reader.
    end_ = text.ends_with(dosEnd) ? dosEnd : std::string_view();
    text.remove_suffix(end_.size());
    lineEnd_ = lineEndOf(text);
    before_ = text;
    if (!before_.empty() && before_.back() != '\n' && before_.back() != '\r')
        before_ += lineEnd_;
    held_ = std::move(held);
    addsTo_ = true;
    written_ = false;
}

bool OutputFile::changedByAnother(std::optional<std::string>& now, std::string& error) const
{
    if (!readNow(now, error))
        return false;
    if (now == held_)
        now.reset();
    return true;
}

bool OutputFile::append(const std::string& cards, std::string& error)
{
    if (path_.empty()) {
        error = "No output file has been chosen.";
        return false;
    }
    const std::string lines = withLineEnds(cards, lineEnd_);
    std::string content = before_ + lines;
    content += end_;
    if (!common::writeFileAtomically(path_, content, error))
        return false;
    before_ += lines;
    held_ = std::move(content);
    written_ = true;
    return true;
}

bool OutputFile::readNow(std::optional<std::string>& now, std::string& error) const
{
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        now.reset();
        return true;
    }
    common::FileBytes bytes;
    if (!common::readFileBytes(path_, bytes, error))
        return false;
    now.emplace(bytes.data.get(), bytes.size);
    return true;
}

}  // namespace nodehub3
