#include "nodehub3/core/output_file.h"

#include "common/atomic_file.h"
#include "common/text_lines.h"

namespace nodehub3 {

void OutputFile::replace(const std::filesystem::path& output)
{
    path_ = output;
    // One that cannot be read now is refused at the first write if it still
    // cannot.
    std::string unreadable;
    if (!readNow(held_, unreadable))
        held_.reset();
    before_.clear();
    addsTo_ = false;
    written_ = false;
}

void OutputFile::addTo(const std::filesystem::path& output, std::string held)
{
    path_ = output;
    before_ = held;
    if (!before_.empty() && before_.back() != '\n')
        before_ += '\n';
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
    std::string content = before_ + cards;
    if (!common::writeFileAtomically(path_, content, error))
        return false;
    before_ = content;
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
