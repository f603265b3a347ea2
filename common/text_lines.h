#pragma once
// Line-by-line reading of text files written on Windows or Linux.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Removes one trailing carriage return, the remains of a CRLF line end.
std::string_view stripCr(std::string_view line);

// The UTF-8 byte-order mark that Windows editors put before a file's first
// line; no character of any file the programs read.
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// `text` without a leading byte-order mark.
std::string_view withoutByteOrderMark(std::string_view text);

// Reads a text file one line at a time; each line comes without its line end
// (LF or CRLF), the first also without a byte-order mark. A read error is
// told apart from the end of the file.
class LineReader {
public:
    LineReader() = default;
    explicit LineReader(const std::filesystem::path& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool open(const std::filesystem::path& path);
    bool isOpen() const { return file_ != nullptr; }

    // Next line into `line`; false at the end of the file or on a read error.
    bool next(std::string& line);

    // 1-based number of the line last returned by next().
    std::size_t lineNumber() const { return lineNumber_; }
    bool failed() const { return !error_.empty(); }
    // Why open() or next() failed, naming the file; empty when nothing failed.
    const std::string& error() const { return error_; }

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::size_t lineNumber_ = 0;
    std::string error_;
    char* buffer_ = nullptr;  // getline's buffer, reused from line to line
    std::size_t capacity_ = 0;
};

// A file's bytes, read whole.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    // The text, without a byte-order mark.
    std::string_view text() const { return withoutByteOrderMark({data.get(), size}); }
};

// Reads the whole file. On failure `bytes` is left as it was and `error` says
// why, as LineReader does.
bool readFileBytes(const std::filesystem::path& path, FileBytes& bytes, std::string& error);

// The lines LineReader gives of `text` (each without its LF or CRLF), as views
// into it: for large files, which are read whole and split without a copy.
std::vector<std::string_view> lineViews(std::string_view text);

// Reads the whole file into `lines`. On failure `lines` is left as it was and
// `error` says why.
bool readTextLines(const std::filesystem::path& path, std::vector<std::string>& lines,
                   std::string& error);

// A control character other than tab, carriage return, vertical tab or form
// feed: no text holds one, so it tells a picture or a binary file read by
// mistake, whose bytes would be garbage if quoted.
struct ControlByte {
    std::size_t line = 0;  // 1-based
    unsigned char byte = 0;
};

// The first control byte of `lines`, if any.
std::optional<ControlByte> firstControlByte(const std::vector<std::string>& lines);
std::optional<ControlByte> firstControlByte(const std::vector<std::string_view>& lines);

// How many lines LineReader would return, counted without splitting them (the
// range of a progress that steps once per line); 0 when the file cannot be read.
std::size_t countTextLines(const std::filesystem::path& path);

}  // namespace common
