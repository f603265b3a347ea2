#include "common/text_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <stdio.h>

#include "common/huge_pages.h"

namespace common {

std::string_view stripCr(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    if (text.starts_with(utf8ByteOrderMark))
        text.remove_prefix(utf8ByteOrderMark.size());
    return text;
}

LineReader::LineReader(const std::filesystem::path& path)
{
    open(path);
}

LineReader::~LineReader()
{
    if (file_)
        std::fclose(file_);
    std::free(buffer_);
}

bool LineReader::open(const std::filesystem::path& path)
{
    if (file_)
        std::fclose(file_);
    path_ = path;
    lineNumber_ = 0;
    error_.clear();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        error_ = "Cannot open \"" + path.string() + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool LineReader::next(std::string& line)
{
    if (!file_)
        return false;
    errno = 0;
    const ssize_t length = ::getline(&buffer_, &capacity_, file_);
    if (length < 0) {
        if (std::ferror(file_)) {
            error_ = "Error reading \"" + path_.string() + "\" after line " +
                     std::to_string(lineNumber_) + ": " + std::strerror(errno);
            std::fclose(file_);
            file_ = nullptr;
        }
        return false;
    }
    std::string_view text(buffer_, static_cast<std::size_t>(length));
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    if (lineNumber_ == 0)
        text = withoutByteOrderMark(text);
    line.assign(stripCr(text));
    ++lineNumber_;
    return true;
}

bool readFileBytes(const std::filesystem::path& path, FileBytes& bytes, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "Cannot open \"" + path.string() + "\": " + std::strerror(errno);
        return false;
    }
    // Read in place, into a buffer of the size known beforehand (a byte more to
    // see the end), grown for whatever a growing file or a pipe adds.
    std::error_code unknownSize;
    const std::uintmax_t expected = std::filesystem::file_size(path, unknownSize);
    FileBytes read;
    std::size_t capacity = unknownSize ? std::size_t(1) << 16 : std::size_t(expected) + 1;
    read.data.reset(new char[capacity]);
    // The read is the buffer's first touch: a deck of tens of megabytes, in
    // small pages, spent more time in page faults than in reading.
    adviseHugePages(read.data.get(), capacity);
    for (;;) {
        read.size += std::fread(read.data.get() + read.size, 1, capacity - read.size, file);
        if (read.size < capacity)
            break;
        std::unique_ptr<char[]> grown(new char[2 * capacity]);
        std::memcpy(grown.get(), read.data.get(), read.size);
        read.data = std::move(grown);
        capacity *= 2;
    }
    const int fault = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (fault != 0) {
        error = "Error reading \"" + path.string() + "\": " + std::strerror(fault);
        return false;
    }
    bytes = std::move(read);
    return true;
}

std::vector<std::string_view> lineViews(std::string_view text)
{
    std::vector<std::string_view> lines;
    lines.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(stripCr(text.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool readTextLines(const std::filesystem::path& path, std::vector<std::string>& lines,
                   std::string& error)
{
    LineReader reader(path);
    if (!reader.isOpen()) {
        error = reader.error();
        return false;
    }
    std::vector<std::string> read;
    std::string line;
    while (reader.next(line))
        read.push_back(line);
    if (reader.failed()) {
        error = reader.error();
        return false;
    }
    lines = std::move(read);
    return true;
}

namespace {

template <class Line>
std::optional<ControlByte> firstControlByteOf(const std::vector<Line>& lines)
{
    for (std::size_t n = 0; n < lines.size(); ++n)
        for (const char c : lines[n]) {
            const auto byte = static_cast<unsigned char>(c);
            const bool blankSpace = byte == '\t' || byte == '\v' || byte == '\f' || byte == '\r';
            if ((byte < 0x20 && !blankSpace) || byte == 0x7f)
                return ControlByte{n + 1, byte};
        }
    return std::nullopt;
}

}  // namespace

std::optional<ControlByte> firstControlByte(const std::vector<std::string>& lines)
{
    return firstControlByteOf(lines);
}

std::optional<ControlByte> firstControlByte(const std::vector<std::string_view>& lines)
{
    return firstControlByteOf(lines);
}

std::size_t countTextLines(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    std::vector<char> block(1 << 20);
    std::size_t lineEnds = 0;
    char last = '\n';
    std::size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) {
        const char* end = block.data() + got;
        for (const char* p = block.data();
             (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))); ++p)
            ++lineEnds;
        last = end[-1];
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return 0;
    // A last line without its line end is a line all the same.
    return lineEnds + (last == '\n' ? 0 : 1);
}

}  // namespace common
