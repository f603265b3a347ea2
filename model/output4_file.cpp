#include "model/output4_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <unordered_map>

#include "common/atomic_file.h"
#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "common/ordered_text.h"
#include "common/text_format.h"
#include "common/text_lines.h"

namespace aero {

namespace {

// Records are scanned one after the other and parsed in parallel in batches of
// about this many bytes; progress is told between batches.
constexpr std::size_t batchBytes = std::size_t{16} << 20;
constexpr std::size_t batchRecords = 1024;
// Below this a batch is parsed on this thread: starting threads would cost more.
constexpr std::size_t parallelBytes = std::size_t{256} << 10;

// body(i) for every i in [0, n), on all threads when `parallel`; the first
// exception thrown is rethrown here once all are done.
template <class Body>
void forEachInParallel(long long n, bool parallel, const Body& body)
{
    std::exception_ptr thrown;
#pragma omp parallel for schedule(dynamic, 1) if (parallel)
    for (long long i = 0; i < n; ++i) {
        try {
            body(i);
        } catch (...) {
#pragma omp critical(output4_exception)
            if (!thrown)
                thrown = std::current_exception();
        }
    }
    if (thrown)
        std::rethrow_exception(thrown);
}

std::string describe(const std::filesystem::path& path)
{
    return "\"" + path.string() + "\"";
}

// "1P,5E16.9" and the like: numbers per line and field width.
bool parseFortranFormat(std::string_view text, int& perLine, int& width)
{
    text = common::trim(text);
    if (text.size() >= 3 && (text.substr(0, 3) == "1P," || text.substr(0, 3) == "1p,"))
        text.remove_prefix(3);
    std::size_t p = 0;
    auto number = [&](int& value) {
        const std::size_t start = p;
        value = 0;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9' && value < 1000)
            value = value * 10 + (text[p++] - '0');
        return p > start;
    };
    int decimals = 0;
    if (!number(perLine) || p >= text.size() || (text[p] != 'E' && text[p] != 'e'))
        return false;
    ++p;
    if (!number(width) || p >= text.size() || text[p] != '.')
        return false;
    ++p;
    if (!number(decimals) || p != text.size())
        return false;
    return perLine >= 1 && width >= 8 && decimals < width;
}

std::int64_t word(const unsigned char* bytes)
{
    // Eight-byte little-endian integers, of which the low 32 bits count.
    std::int32_t low = 0;
    std::memcpy(&low, bytes, 4);
    return low;
}

// A value field as common::strictReal reads it. Fields as Nastran writes them
// (blanks, perhaps a minus, then digits up to the field's end) go straight to
// from_chars, which is what strictReal calls on them; any other text takes
// strictReal's own way.
std::optional<double> fieldValue(std::string_view field)
{
    const char* p = field.data();
    const char* const end = p + field.size();
    while (p < end && *p == ' ')
        ++p;
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    if (p < end && *p >= '0' && *p <= '9') {
        double value = 0.0;
        const auto [stop, ec] = std::from_chars(p, end, value, std::chars_format::general);
        if (ec == std::errc() && stop == end)
            return negative ? -value : value;
    }
    return common::strictReal(field);
}

// Why a file read as binary holds text, or nothing: its records would be
// taken for lengths of gigabytes and the file for one cut short. A binary
// file begins with the length of its header record, whose bytes are no text.
std::optional<std::string> textInsteadOfRecords(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return "the file holds UTF-16 text, not the records of a binary OUTPUT4 file.";
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const std::string_view line = bytes.substr(0, bytes.find_first_of("\r\n"));
    const bool text = !line.empty() && std::none_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
    if (!text)
        return std::nullopt;
    // NCOL, NROW, NF and NTYPE in 8 columns each.
    const std::size_t headerFields[] = {1, 9, 17, 25};
    const bool asciiHeader = std::all_of(std::begin(headerFields), std::end(headerFields), [line](std::size_t first) {
        return common::strictInt(common::columns(line, first, first + 7)).has_value();
    });
    if (asciiHeader)
        return "the file is an ASCII OUTPUT4 file (its first line is a header in text), not a binary one: "
               "read it as \"ASC II\".";
    return "the file holds text, not the records of a binary OUTPUT4 file (its first line is " +
           common::quotedText(line) + ").";
}

// Why a value read cannot be kept, or null when it can.
const char* valueFault(double value, Output4Reader::Precision precision)
{
    return common::realFault(value, precision == Output4Reader::Precision::Single);
}

}  // namespace

// A column record found in the file whose values are still to be parsed.
struct Output4Reader::PendingRecord {
    std::int64_t column = 0;    // ICOL, 1-based
    std::int64_t firstRow = 0;  // IROW, 1-based
    std::int64_t words = 0;     // NW
    bool endRecord = false;
    bool truncated = false;      // the file ends inside its values
    const char* data = nullptr;  // ASCII: its first value line; binary: its first value
    std::size_t dataSize = 0;    // bytes from `data` on that the record holds
    std::size_t firstLine = 0;   // ASCII: number of the first value line
};

Output4Reader::Output4Reader(const std::filesystem::path& path, Format format, Precision precision)
    : path_(path), format_(format), precision_(precision)
{
    loadFile();
}

bool Output4Reader::fail(const std::string& what)
{
    if (error_.empty())
        error_ = describe(path_) + ": " + what;
    return false;
}

// The ASCII form is text as other tools write it; the binary form is bytes.
bool Output4Reader::loadFile()
{
    std::string error;
    try {
        if (!common::readFileBytes(path_, bytes_, error)) {
            openFailed_ = true;
            error_ = error;
            return false;
        }
        // A file that opens but holds no text is refused for that, not as one
        // that cannot be opened.
        if (format_ == Format::Ascii && !common::decodeText(bytes_, path_, error)) {
            error_ = error;
            return false;
        }
    } catch (const std::bad_alloc&) {
        return fail("not enough memory to read the file.");
    }
    content_ = format_ == Format::Ascii ? bytes_.text() : std::string_view(bytes_.data.get(), bytes_.size);
    if (format_ == Format::Ascii)
        lines_ = common::LineCursor(content_);
    return true;
}

bool Output4Reader::readHeader(Output4Header& header)
{
    if (!error_.empty())
        return false;
    const bool ok = format_ == Format::Ascii ? readAsciiHeader(header_) : readBinaryHeader(header_);
    if (!ok)
        return false;
    if (header_.nrow < 0)
        return fail("sparse (BIGMAT) matrices are not supported.");
    if (header_.type == 1 || header_.type == 2)
        return fail("the file holds a real matrix (NTYPE " + std::to_string(header_.type) +
                    "); only complex matrices are read.");
    if (header_.type != 3 && header_.type != 4)
        return fail("unknown matrix type NTYPE " + std::to_string(header_.type) + ".");
    if (format_ == Format::Binary && header_.type != 4)
        return fail("binary files are read in complex double precision (NTYPE 4) only.");
    if (header_.ncol < 0)
        return fail("negative number of columns in the header.");
    header = header_;
    return true;
}

bool Output4Reader::readRecords(const RecordSink& take, const std::function<bool()>& recordRead)
{
    if (!error_.empty())
        return false;
    std::vector<PendingRecord> batch;
    for (;;) {
        // Find the next records and their extent, one after the other.
        batch.clear();
        std::string scanProblem;
        std::size_t bytes = 0;
        while (bytes < batchBytes && batch.size() < batchRecords) {
            PendingRecord& record = batch.emplace_back();
            scanProblem = format_ == Format::Ascii ? scanAsciiRecord(record) : scanBinaryRecord(record);
            if (!scanProblem.empty()) {
                batch.pop_back();
                break;
            }
            bytes += record.dataSize;
            if (record.endRecord || record.truncated)
                break;
        }
        // Parse them together; the first fault in the file is the one told.
        const std::vector<std::string> problems = parseBatch(batch, bytes, take);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (!problems[i].empty())
                return fail(problems[i]);
            if (batch[i].truncated)
                return fail("the file ends inside the record of column " + std::to_string(batch[i].column) +
                            " (truncated?).");
            if (batch[i].endRecord) {
                noteLaterContent();
                return true;
            }
            if (!recordRead())
                return false;
        }
        if (!scanProblem.empty())
            return fail(scanProblem);
    }
}

std::vector<std::string> Output4Reader::parseBatch(const std::vector<PendingRecord>& batch, std::size_t bytes,
                                                   const RecordSink& take) const
{
    // Records of one column go to one thread in file order, so that a later
    // record overwrites what an earlier one gave, as when read one by one.
    const std::size_t n = batch.size();
    std::vector<std::size_t> nextOfColumn(n, n);
    std::vector<std::size_t> firstOfColumn;
    std::unordered_map<std::int64_t, std::size_t> lastOfColumn;
    for (std::size_t i = 0; i < n; ++i) {
        const auto [last, inserted] = lastOfColumn.try_emplace(batch[i].column, i);
        if (inserted) {
            firstOfColumn.push_back(i);
        } else {
            nextOfColumn[last->second] = i;
            last->second = i;
        }
    }

    std::vector<std::string> problems(n);
    forEachInParallel(static_cast<long long>(firstOfColumn.size()), firstOfColumn.size() > 1 && bytes >= parallelBytes,
                      [&](long long head) {
                          Output4Record record;
                          for (std::size_t i = firstOfColumn[static_cast<std::size_t>(head)]; i < n;
                               i = nextOfColumn[i]) {
                              problems[i] = parseRecord(batch[i], record);
                              if (problems[i].empty() && !batch[i].endRecord && !batch[i].truncated)
                                  take(record);
                          }
                      });
    return problems;
}

std::string Output4Reader::parseRecord(const PendingRecord& pending, Output4Record& record) const
{
    record.column = pending.column - 1;
    record.firstRow = pending.firstRow - 1;
    if (format_ == Format::Binary) {
        record.values.resize(pending.dataSize / sizeof(std::complex<double>));
        if (pending.dataSize > 0)
            std::memcpy(record.values.data(), pending.data, pending.dataSize);
        for (std::size_t k = 0; k < record.values.size(); ++k) {
            const std::complex<double> v = record.values[k];
            const char* fault = valueFault(v.real(), precision_);
            const char* part = "real";
            if (!fault) {
                fault = valueFault(v.imag(), precision_);
                part = "imaginary";
            }
            if (fault)
                return "record of column " + std::to_string(pending.column) + ": the " + part + " part of row " +
                       std::to_string(pending.firstRow + static_cast<std::int64_t>(k)) + " " + fault + ".";
        }
        return {};
    }
    // Never more room than the record's text can fill: two fields of at least
    // one character each per value.
    record.values.clear();
    const std::int64_t count = pending.endRecord ? 0 : pending.words / 2;
    record.values.reserve(static_cast<std::size_t>(std::min<std::int64_t>(
        count, static_cast<std::int64_t>(pending.dataSize / 2 + 1))));
    const auto perLine = static_cast<std::size_t>(header_.numbersPerLine);
    const auto width = static_cast<std::size_t>(header_.fieldWidth);
    common::LineCursor lines(std::string_view(pending.data, pending.dataSize));
    std::string_view line;
    std::int64_t taken = 0;
    double real = 0.0;
    for (std::size_t lineNumber = pending.firstLine; lines.next(line); ++lineNumber) {
        std::size_t k = 0;
        for (; k < perLine && taken < pending.words; ++k, ++taken) {
            // Columns k * width + 1 .. (k + 1) * width. A line that ends before
            // them, or within them, was cut: what is left of a number there
            // would read as another number.
            const std::size_t begin = k * width;
            if (line.size() < begin + width)
                return "line " + std::to_string(lineNumber) + " ends at column " + std::to_string(line.size()) +
                       (begin < line.size() ? ", within the value due in columns " : ", before the value due in columns ") +
                       std::to_string(begin + 1) + "-" + std::to_string(begin + width) +
                       (begin < line.size() ? " (" + common::quotedText(line.substr(begin)) + ")" : "") +
                       ": is the line cut?";
            const std::string_view field = line.substr(begin, width);
            const std::optional<double> value = fieldValue(field);
            const char* fault = value ? valueFault(*value, precision_) : "is not a number";
            if (fault)
                return "line " + std::to_string(lineNumber) + ", columns " + std::to_string(begin + 1) + "-" +
                       std::to_string(begin + width) + ": " + common::quotedText(field) + " " + fault + ".";
            if (pending.endRecord)
                continue;
            if (taken % 2 == 0)
                real = *value;
            else
                record.values.emplace_back(real, *value);
        }
        // Text past the record's values is a line of another layout.
        if (line.size() > k * width && !common::isBlank(line.substr(k * width)))
            return "line " + std::to_string(lineNumber) + ": " + common::quotedText(line.substr(k * width)) +
                   " after the record's values, in columns " + std::to_string(k * width + 1) + "-" +
                   std::to_string(line.size()) + ".";
    }
    return {};
}

bool Output4Reader::nextLine(std::string_view& line)
{
    if (!lines_.next(line))
        return false;
    position_ = static_cast<std::size_t>(lines_.position() - content_.data());
    return true;
}

bool Output4Reader::readAsciiHeader(Output4Header& header)
{
    std::string_view line;
    if (!nextLine(line))
        return fail("the file is empty.");
    const auto ncol = common::strictInt(common::columns(line, 1, 8));
    const auto nrow = common::strictInt(common::columns(line, 9, 16));
    const auto form = common::strictInt(common::columns(line, 17, 24));
    const auto type = common::strictInt(common::columns(line, 25, 32));
    if (!ncol || !nrow || !form || !type)
        return fail("line 1 is not an OUTPUT4 header (NCOL, NROW, NF, NTYPE in 8 columns each).");
    header.ncol = *ncol;
    header.nrow = *nrow;
    header.form = *form;
    header.type = *type;
    header.name = std::string(common::trim(common::columns(line, 33, 40)));
    if (!parseFortranFormat(common::columns(line, 41, line.size()), header.numbersPerLine,
                            header.fieldWidth))
        return fail("unsupported number format " + common::quotedText(common::columns(line, 41, line.size())) +
                    " in the header (expected one such as 1P,5E16.9).");
    return true;
}

std::string Output4Reader::scanAsciiRecord(PendingRecord& record)
{
    std::string_view line;
    if (!nextLine(line))
        return "the file ends before its end record (truncated?).";
    const std::string where = "line " + std::to_string(lines_.number());
    const auto icol = common::strictInt(common::columns(line, 1, 8));
    const auto irow = common::strictInt(common::columns(line, 9, 16));
    const auto nw = common::strictInt(common::columns(line, 17, 24));
    if (!icol || !irow || !nw)
        return where + " is not a column record header (ICOL, IROW, NW).";
    const bool endRecord = *icol == header_.ncol + 1;
    if (!endRecord && (*icol < 1 || *icol > header_.ncol))
        return where + ": column " + std::to_string(*icol) + " outside 1.." + std::to_string(header_.ncol) + ".";
    if (*irow == 0 && !endRecord)
        return where + ": sparse column records are not supported.";
    if (*irow < 0 || *nw < 0 || (!endRecord && *nw % 2 != 0))
        return where + ": invalid first row or number of words.";
    if (!endRecord && *irow - 1 + *nw / 2 > header_.nrow)
        return where + ": column " + std::to_string(*icol) + " runs past row " + std::to_string(header_.nrow) +
               ".";

    record.column = *icol;
    record.firstRow = *irow;
    record.words = *nw;
    record.endRecord = endRecord;
    record.data = content_.data() + position_;
    record.firstLine = lines_.number() + 1;
    const std::int64_t lines = (*nw + header_.numbersPerLine - 1) / header_.numbersPerLine;
    std::int64_t present = 0;
    while (present < lines && nextLine(line))
        ++present;
    record.truncated = present < lines;
    record.dataSize = static_cast<std::size_t>(content_.data() + position_ - record.data);
    return {};
}

std::string Output4Reader::binaryRecordBytes(const unsigned char*& bytes, std::size_t& size)
{
    const std::size_t left = content_.size() - position_;
    const auto* at = reinterpret_cast<const unsigned char*>(content_.data() + position_);
    if (left < 4)
        return "the file ends before its end record (truncated?).";
    std::int32_t lead = 0, trail = 0;
    std::memcpy(&lead, at, 4);
    if (lead < 0)
        return "invalid record length.";
    // The length is checked against what the file holds before it is used.
    const auto length = static_cast<std::size_t>(lead);
    if (left - 4 < length || left - 4 - length < 4)
        return "the file ends inside a record (truncated?).";
    std::memcpy(&trail, at + 4 + length, 4);
    if (trail != lead)
        return "record length markers disagree: not a sequential binary file with 4-byte markers.";
    bytes = at + 4;
    size = length;
    position_ += length + 8;
    return {};
}

// Whether the first record's length markers make sense read big-endian.
bool Output4Reader::bigEndianMarkers() const
{
    const std::size_t left = content_.size() - position_;
    if (left < 8)
        return false;
    const auto* at = reinterpret_cast<const unsigned char*>(content_.data() + position_);
    const auto bigEndian = [](const unsigned char* b) {
        return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    };
    const std::uint32_t length = bigEndian(at);
    return length <= left - 8 && bigEndian(at + 4 + length) == length;
}

bool Output4Reader::readBinaryHeader(Output4Header& header)
{
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    if (const std::optional<std::string> text = textInsteadOfRecords(content_.substr(position_)))
        return fail(*text);
    if (bigEndianMarkers())
        return fail("the file is big-endian (its record lengths and numbers are written with the most significant "
                    "byte first); only little-endian binary files are read: write it on a little-endian machine or "
                    "as ASCII.");
    if (const std::string problem = binaryRecordBytes(bytes, size); !problem.empty())
        return fail(problem);
    if (size != 48)
        return fail("header record of " + std::to_string(size) +
                    " bytes; only files of 8-byte words (48-byte header) are read.");
    header.ncol = word(&bytes[0]);
    header.nrow = word(&bytes[8]);
    header.form = word(&bytes[16]);
    header.type = word(&bytes[24]);
    header.name = std::string(common::trim(std::string_view(reinterpret_cast<const char*>(&bytes[32]), 8)));
    return true;
}

std::string Output4Reader::scanBinaryRecord(PendingRecord& record)
{
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    if (std::string problem = binaryRecordBytes(bytes, size); !problem.empty())
        return problem;
    if (size < 24)
        return "column record of " + std::to_string(size) + " bytes is too short.";
    const std::int64_t icol = word(&bytes[0]);
    const std::int64_t irow = word(&bytes[8]);
    const std::int64_t nw = word(&bytes[16]);
    if (icol == header_.ncol + 1) {
        record.column = icol;
        record.endRecord = true;
        return {};
    }
    const std::string where = "record of column " + std::to_string(icol);
    if (icol < 1 || icol > header_.ncol)
        return "column " + std::to_string(icol) + " outside 1.." + std::to_string(header_.ncol) + ".";
    if (irow < 1)
        return where + ": sparse column records are not supported.";
    const std::size_t dataBytes = size - 24;
    if (dataBytes % 16 != 0)
        return where + ": its length is not a whole number of complex double values.";
    const auto count = static_cast<std::int64_t>(dataBytes / 16);
    if (nw != 2 * count && nw != 4 * count)
        return where + ": NW " + std::to_string(nw) + " does not match its " + std::to_string(count) + " values.";
    if (irow - 1 + count > header_.nrow)
        return where + " runs past row " + std::to_string(header_.nrow) + ".";
    record.column = icol;
    record.firstRow = irow;
    record.words = nw;
    record.data = reinterpret_cast<const char*>(bytes + 24);
    record.dataSize = dataBytes;
    return {};
}

// Several matrices may follow one another in a file (an AJJ per reduced
// frequency): their names are looked up, their records only passed over.
void Output4Reader::noteLaterContent()
{
    const Output4Header matrixRead = header_;
    for (;;) {
        if (format_ == Format::Ascii) {
            // Blank lines are passed over; the first other line is read again
            // as a header.
            common::LineCursor ahead = lines_;
            std::string_view line;
            while (ahead.next(line) && common::isBlank(line))
                lines_ = ahead;
            position_ = static_cast<std::size_t>(lines_.position() - content_.data());
        }
        if (position_ >= content_.size())
            break;
        const std::string where = format_ == Format::Ascii ? "line " + std::to_string(lines_.number() + 1)
                                                           : "byte " + std::to_string(position_ + 1);
        Output4Header next;
        const bool isMatrix = format_ == Format::Ascii ? readAsciiHeader(next) : readBinaryHeader(next);
        error_.clear();
        if (!isMatrix) {
            later_.otherContent = where;
            break;
        }
        later_.matrices.push_back(next.name.empty() ? "(no name, " + where + ")" : next.name);
        header_ = next;
        PendingRecord record;
        std::string problem;
        do {
            record = PendingRecord{};
            problem = format_ == Format::Ascii ? scanAsciiRecord(record) : scanBinaryRecord(record);
        } while (problem.empty() && !record.endRecord && !record.truncated);
        if (!problem.empty() || record.truncated)
            break;
    }
    header_ = matrixRead;
}

namespace {

// `value` right-aligned in `width` characters, as printf's "%*d" gives it.
void appendInteger(std::string& text, std::int64_t value, std::size_t width)
{
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    if (length < width)
        text.append(width - length, ' ');
    text.append(digits, length);
}

// common::output4Field(value) written into the 16 characters at `out`. The
// longest text, "-1.234567890-100", is 16 characters.
void writeField(double value, char* out)
{
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 9).ptr;
    char* const e = std::find(text, end, 'e');
    if (e != end) {
        *e = 'E';
        if (end - e > 4) {
            // Three exponent digits: no room for the E, as in Fortran.
            std::memmove(e, e + 1, static_cast<std::size_t>(end - e - 1));
            --end;
        }
    }
    const auto length = static_cast<std::size_t>(end - text);
    std::memset(out, ' ', 16 - length);
    std::memcpy(out + 16 - length, text, length);
}

// Record `i` of the file: row i of `m`, five fields to a line.
void formatRecord(const alglib::complex_2d_array& m, alglib::ae_int_t i, std::string& text)
{
    const auto words = static_cast<std::size_t>(2 * m.cols());
    text.clear();
    appendInteger(text, i + 1, 8);
    text += "       1";
    appendInteger(text, static_cast<std::int64_t>(words), 8);
    text += '\n';
    const std::size_t start = text.size();
    text.resize(start + 16 * words + (words + 4) / 5);
    char* out = text.data() + start;
    int onLine = 0;
    for (alglib::ae_int_t j = 0; j < m.cols(); ++j) {
        for (double part : {m[i][j].x, m[i][j].y}) {
            writeField(part, out);
            out += 16;
            if (++onLine == 5) {
                *out++ = '\n';
                onLine = 0;
            }
        }
    }
    if (onLine != 0)
        *out = '\n';
}

}  // namespace

void writeComplexOutput4Ascii(common::AtomicFile& file, const alglib::complex_2d_array& m, const std::string& name)
{
    const auto records = m.rows();
    const auto rows = m.cols();
    file.printf("%8d%8d       1       4%-8.8s1P,5E16.9\n", static_cast<int>(records),
                static_cast<int>(rows), name.c_str());
    // A value takes two 16-character fields and a fifth of a line end each.
    common::formatInOrder(
        records, static_cast<std::size_t>(33 * rows + 25),
        [&](std::int64_t i, std::string& text) { formatRecord(m, i, text); },
        [&](const std::string& text) { file.write(text); });
    file.printf("%8d       1       1\n", static_cast<int>(records + 1));
    file.write(common::output4Field(1.0) + "\n");
}

bool writeComplexOutput4Ascii(const std::filesystem::path& path, const alglib::complex_2d_array& m,
                              const std::string& name, std::string& error)
{
    common::AtomicFile file(path);
    writeComplexOutput4Ascii(file, m, name);
    if (!file.commit()) {
        error = file.error();
        return false;
    }
    return true;
}

}  // namespace aero
