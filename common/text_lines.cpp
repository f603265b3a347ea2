#include "common/text_lines.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

#include "common/huge_pages.h"
#include "common/text_format.h"

namespace common {

bool holdsLoneCr(std::string_view text)
{
    const char* const end = text.data() + text.size();
    for (const char* cr = text.data();
         (cr = static_cast<const char*>(std::memchr(cr, '\r', std::size_t(end - cr)))); ++cr) {
        if (cr + 1 == end || cr[1] != '\n')
            return true;
    }
    return false;
}

LineCursor::LineCursor(std::string_view text)
    : LineCursor(text, holdsLoneCr(text))
{
}

LineCursor::LineCursor(std::string_view text, bool loneCr)
    : next_(text.data()), end_(next_ + text.size()), loneCr_(loneCr)
{
}

bool LineCursor::next(std::string_view& line)
{
    if (next_ >= end_)
        return false;
    const auto* newline = static_cast<const char*>(std::memchr(next_, '\n', std::size_t(end_ - next_)));
    const char* lineEnd = newline ? newline : end_;
    const auto* cr = loneCr_ ? static_cast<const char*>(std::memchr(next_, '\r', std::size_t(lineEnd - next_)))
                     : lineEnd > next_ && lineEnd[-1] == '\r' ? lineEnd - 1
                                                                : nullptr;
    if (cr) {
        // CR LF, or a lone CR of an old Mac file.
        line = std::string_view(next_, std::size_t(cr - next_));
        next_ = cr + 1 == lineEnd && newline ? newline + 1 : cr + 1;
    } else {
        line = std::string_view(next_, std::size_t(lineEnd - next_));
        next_ = newline ? newline + 1 : end_;
    }
    ++number_;
    return true;
}

std::vector<std::string_view> lineViews(std::string_view text)
{
    std::vector<std::string_view> lines;
    lines.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    LineCursor cursor(text);
    std::string_view line;
    while (cursor.next(line))
        lines.push_back(line);
    return lines;
}

std::string_view FileBytes::text() const
{
    std::string_view text(data.get(), size);
    if (text.starts_with(utf8ByteOrderMark))
        text.remove_prefix(utf8ByteOrderMark.size());
    if (text.ends_with(dosEndOfFile))
        text.remove_suffix(1);
    return text;
}

namespace {

std::string nameInMessage(const std::filesystem::path& path)
{
    return "\"" + path.string() + "\"";
}

// Reads what the file holds, into a buffer of the size known beforehand (a
// byte more to see the end), grown for whatever a growing file or a pipe adds.
bool readWhole(std::FILE* file, const std::filesystem::path& path, FileBytes& read)
{
    std::error_code unknownSize;
    const std::uintmax_t expected = std::filesystem::file_size(path, unknownSize);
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
    return !std::ferror(file);
}

enum class Utf16 { No, LittleEndian, BigEndian };

bool isAsciiText(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7f);
}

// UTF-16 by its byte-order mark, or, without one, by its first characters:
// mostly ASCII text, each with a zero byte beside it, and no character zero,
// as no other file begins. A text whose NULs are characters may hold many
// beside ASCII: it is taken for UTF-16 only when its very first character,
// too, stands beside a zero byte.
Utf16 utf16Form(std::string_view bytes, NulBytes nul)
{
    if (bytes.starts_with("\xFF\xFE"))
        return Utf16::LittleEndian;
    if (bytes.starts_with("\xFE\xFF"))
        return Utf16::BigEndian;
    const std::size_t units = std::min<std::size_t>(bytes.size(), 512) / 2;
    if (units < 2)
        return Utf16::No;
    if (nul == NulBytes::Characters && bytes[0] != 0 && bytes[1] != 0)
        return Utf16::No;
    std::size_t little = 0, big = 0;
    for (std::size_t i = 0; i < 2 * units; i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (first == 0 && second == 0)
            return Utf16::No;
        little += second == 0 && isAsciiText(first);
        big += first == 0 && isAsciiText(second);
    }
    if (2 * little >= units)
        return Utf16::LittleEndian;
    return 2 * big >= units ? Utf16::BigEndian : Utf16::No;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The UTF-8 of UTF-16 `bytes` (a byte-order mark left out); a surrogate
// without its pair becomes the replacement character.
std::string utf8OfUtf16(std::string_view bytes, Utf16 form)
{
    const auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return form == Utf16::LittleEndian ? char16_t(a | b << 8) : char16_t(a << 8 | b);
    };
    constexpr char32_t replacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size() / 2);
    std::size_t i = bytes.size() >= 2 && (unit(0) == 0xFEFF) ? 2 : 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        if (u < 0xD800 || u > 0xDFFF) {
            appendUtf8(out, u);
        } else if (u < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(unit(i + 2)) - 0xDC00));
            i += 2;
        } else {
            appendUtf8(out, replacement);
        }
    }
    return out;
}

}  // namespace

bool isUtf16Text(std::string_view bytes)
{
    return utf16Form(bytes, NulBytes::NotText) != Utf16::No;
}

bool readFileBytes(const std::filesystem::path& path, FileBytes& bytes, std::string& error)
{
    std::error_code notThere;
    if (std::filesystem::is_directory(path, notThere)) {
        error = nameInMessage(path) + " is a folder, not a file.";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "Cannot open " + nameInMessage(path) + ": " + std::strerror(errno);
        return false;
    }
    FileBytes read;
    const bool complete = readWhole(file, path, read);
    const int fault = complete ? 0 : errno;
    std::fclose(file);
    if (!complete) {
        error = "Error reading " + nameInMessage(path) + ": " + std::strerror(fault);
        return false;
    }
    bytes = std::move(read);
    return true;
}

bool readTextFile(const std::filesystem::path& path, FileBytes& bytes, std::string& error, NulBytes nul)
{
    FileBytes read;
    if (!readFileBytes(path, read, error) || !decodeText(read, path, error, nul))
        return false;
    bytes = std::move(read);
    return true;
}

bool decodeText(FileBytes& bytes, const std::filesystem::path& path, std::string& error, NulBytes nul)
{
    const std::string_view raw(bytes.data.get(), bytes.size);
    const Utf16 form = utf16Form(raw, nul);
    FileBytes utf8;
    if (form != Utf16::No) {
        if (raw.size() % 2 != 0) {
            error = nameInMessage(path)
                    + " is UTF-16 text that ends within a character: is the file cut?";
            return false;
        }
        const std::string text = utf8OfUtf16(raw, form);
        utf8.data.reset(new char[text.size()]);
        std::memcpy(utf8.data.get(), text.data(), text.size());
        utf8.size = text.size();
    }
    const FileBytes& decoded = form == Utf16::No ? bytes : utf8;
    if (const std::optional<ControlByte> control = firstControlByte(decoded.text(), nul)) {
        error = cformat("%s is not a text file: line %zu holds the byte 0x%02X, which no text holds "
                        "(is it a picture or a binary file?).",
                        nameInMessage(path).c_str(), control->line, unsigned(control->byte));
        return false;
    }
    if (form != Utf16::No)
        bytes = std::move(utf8);
    return true;
}

LineReader::LineReader(const std::filesystem::path& path)
{
    open(path);
}

bool LineReader::open(const std::filesystem::path& path)
{
    cursor_.reset();
    error_.clear();
    if (!readTextFile(path, bytes_, error_))
        return false;
    cursor_.emplace(bytes_.text());
    return true;
}

bool LineReader::next(std::string& line)
{
    std::string_view view;
    if (!cursor_ || !cursor_->next(view))
        return false;
    line.assign(view);
    return true;
}

bool readTextLines(const std::filesystem::path& path, std::vector<std::string>& lines,
                   std::string& error)
{
    FileBytes bytes;
    if (!readTextFile(path, bytes, error))
        return false;
    const std::vector<std::string_view> views = lineViews(bytes.text());
    lines.assign(views.begin(), views.end());
    return true;
}

namespace {

// Bytes below 0x20 but for tab, LF, VT, FF and CR, and DEL; NUL too where
// it is no character.
constexpr std::array<bool, 256> controlBytes(NulBytes nul)
{
    std::array<bool, 256> control{};
    for (int c = 0; c < 0x20; ++c)
        control[std::size_t(c)] = c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r';
    control[0] = nul == NulBytes::NotText;
    control[0x7f] = true;
    return control;
}

// Whether any of the 64 bytes from `block` is a control byte, the first of
// them below tab being `lowest`: sixteen bytes at a time.
template <unsigned char lowest>
bool blockHoldsControl(const unsigned char* block)
{
    using Bytes = unsigned char __attribute__((vector_size(16)));
    Bytes found{};
    for (int i = 0; i < 64; i += 16) {
        Bytes c;
        std::memcpy(&c, block + i, sizeof c);
        const Bytes belowTab = static_cast<Bytes>(c - lowest) < static_cast<unsigned char>('\t' - lowest);
        const Bytes belowBlank = static_cast<Bytes>(c - static_cast<unsigned char>('\r' + 1))
                                 < static_cast<unsigned char>(0x20 - '\r' - 1);
        found |= belowTab | belowBlank | static_cast<Bytes>(c == static_cast<unsigned char>(0x7f));
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &found, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// The offset of the first control byte of `text`, or its size.
template <NulBytes nul>
std::size_t firstControlAt(std::string_view text)
{
    static constexpr std::array<bool, 256> isControl = controlBytes(nul);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at + 64 <= text.size() && !blockHoldsControl<nul == NulBytes::Characters ? 1 : 0>(bytes + at))
        at += 64;
    for (; at < text.size() && !isControl[bytes[at]]; ++at) {
    }
    return at;
}

// The same for a text of many megabytes in slices on all threads: an ASCII
// matrix file of half a gigabyte, whose records are parsed on all threads,
// spent a tenth of its read in the search on one.
template <NulBytes nul>
std::size_t firstControlInSlices(std::string_view text)
{
    constexpr std::size_t sliceBytes = std::size_t{4} << 20;
    if (text.size() < 2 * sliceBytes)
        return firstControlAt<nul>(text);
    const auto slices = static_cast<long long>((text.size() + sliceBytes - 1) / sliceBytes);
    std::size_t first = text.size();
#pragma omp parallel for schedule(dynamic, 1) reduction(min : first)
    for (long long slice = 0; slice < slices; ++slice) {
        const std::size_t from = static_cast<std::size_t>(slice) * sliceBytes;
        const std::string_view part = text.substr(from, sliceBytes);
        const std::size_t found = firstControlAt<nul>(part);
        if (found != part.size())
            first = std::min(first, from + found);
    }
    return first;
}

}  // namespace

std::optional<ControlByte> firstControlByte(std::string_view text, NulBytes nul)
{
    const std::size_t at = nul == NulBytes::Characters ? firstControlInSlices<NulBytes::Characters>(text)
                                                       : firstControlInSlices<NulBytes::NotText>(text);
    if (at == text.size())
        return std::nullopt;
    std::size_t line = 1;
    LineCursor cursor(text);
    std::string_view skipped;
    while (cursor.next(skipped) && cursor.position() <= text.data() + at)
        ++line;
    return ControlByte{line, static_cast<unsigned char>(text[at])};
}

namespace {

std::size_t convertedTextLines(const std::filesystem::path& path)
{
    FileBytes bytes;
    std::string error;
    if (!readTextFile(path, bytes, error))
        return 0;
    LineCursor cursor(bytes.text());
    std::string_view line;
    while (cursor.next(line)) {
    }
    return cursor.number();
}

}  // namespace

std::size_t countTextLines(const std::filesystem::path& path)
{
    std::error_code notThere;
    if (std::filesystem::is_directory(path, notThere))
        return 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    std::vector<char> block(1 << 20);
    std::size_t lineEnds = 0;
    char last = '\n', beforeLast = '\n';
    std::size_t got = 0;
    bool firstBlock = true;
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) {
        // The bytes of UTF-16 line ends are no line ends of their own (CR LF
        // is "\r\0\n\0"): such a file is counted in the text it reads as.
        if (std::exchange(firstBlock, false) && utf16Form(std::string_view(block.data(), got), NulBytes::NotText) != Utf16::No) {
            std::fclose(file);
            return convertedTextLines(path);
        }
        const char* const end = block.data() + got;
        lineEnds += std::size_t(std::count(static_cast<const char*>(block.data()), end, '\n'));
        // A CR ends a line too, unless the LF after it does.
        if (last == '\r' && block[0] != '\n')
            ++lineEnds;
        for (const char* cr = block.data();
             (cr = static_cast<const char*>(std::memchr(cr, '\r', std::size_t(end - cr)))); ++cr) {
            if (cr + 1 < end && cr[1] != '\n')
                ++lineEnds;
        }
        beforeLast = got > 1 ? end[-2] : last;
        last = end[-1];
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return 0;
    if (last == dosEndOfFile)
        last = beforeLast;
    // The last line: ended by a CR of its own, or without any line end.
    const bool lastLineOpen = last != '\n' && last != '\r';
    return lineEnds + (last == '\r' || lastLineOpen ? 1 : 0);
}

}  // namespace common
