#include "model/output4_file.h"

#include <cerrno>
#include <cstring>

#include "common/atomic_file.h"
#include "common/fixed_fields.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "common/text_lines.h"

namespace aero {

namespace {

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

double realWord(const unsigned char* bytes)
{
    double value = 0.0;
    std::memcpy(&value, bytes, 8);
    return value;
}

}  // namespace

Output4Reader::Output4Reader(const std::filesystem::path& path, Format format)
    : path_(path), format_(format)
{
    if (format == Format::Ascii) {
        if (!lines_.open(path)) {
            openFailed_ = true;
            error_ = lines_.error();
        }
        return;
    }
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        openFailed_ = true;
        error_ = "Cannot open " + describe(path) + ": " + std::strerror(errno);
    }
}

Output4Reader::~Output4Reader()
{
    if (file_)
        std::fclose(file_);
}

bool Output4Reader::fail(const std::string& what)
{
    if (error_.empty())
        error_ = describe(path_) + ": " + what;
    return false;
}

bool Output4Reader::readHeader(Output4Header& header)
{
    if (openFailed_)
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

bool Output4Reader::nextRecord(Output4Record& record)
{
    if (openFailed_ || !error_.empty())
        return false;
    return format_ == Format::Ascii ? readAsciiRecord(record) : readBinaryRecord(record);
}

bool Output4Reader::readAsciiLine(std::string& line)
{
    if (lines_.next(line))
        return true;
    if (lines_.failed())
        fail(lines_.error());
    return false;
}

bool Output4Reader::readAsciiHeader(Output4Header& header)
{
    std::string line;
    if (!readAsciiLine(line))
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
        return fail("unsupported number format \"" +
                    std::string(common::trim(common::columns(line, 41, line.size()))) +
                    "\" in the header (expected one such as 1P,5E16.9).");
    return true;
}

bool Output4Reader::readAsciiRecord(Output4Record& record)
{
    std::string line;
    if (!readAsciiLine(line))
        return fail("the file ends before its end record (truncated?).");
    const std::string where = "line " + std::to_string(lines_.lineNumber());
    const auto icol = common::strictInt(common::columns(line, 1, 8));
    const auto irow = common::strictInt(common::columns(line, 9, 16));
    const auto nw = common::strictInt(common::columns(line, 17, 24));
    if (!icol || !irow || !nw)
        return fail(where + " is not a column record header (ICOL, IROW, NW).");
    const bool endRecord = *icol == header_.ncol + 1;
    if (!endRecord && (*icol < 1 || *icol > header_.ncol))
        return fail(where + ": column " + std::to_string(*icol) + " outside 1.." +
                    std::to_string(header_.ncol) + ".");
    if (*irow == 0 && !endRecord)
        return fail(where + ": sparse column records are not supported.");
    if (*irow < 0 || *nw < 0 || (!endRecord && *nw % 2 != 0))
        return fail(where + ": invalid first row or number of words.");
    const std::int64_t count = *nw / 2;
    if (!endRecord && *irow - 1 + count > header_.nrow)
        return fail(where + ": column " + std::to_string(*icol) + " runs past row " +
                    std::to_string(header_.nrow) + ".");

    std::vector<double> numbers;
    numbers.reserve(static_cast<std::size_t>(*nw));
    const int perLine = header_.numbersPerLine;
    const int width = header_.fieldWidth;
    while (static_cast<std::int64_t>(numbers.size()) < *nw) {
        if (!readAsciiLine(line))
            return fail("the file ends inside the record of column " + std::to_string(*icol) +
                        " (truncated?).");
        for (int k = 0; k < perLine && static_cast<std::int64_t>(numbers.size()) < *nw; ++k) {
            const std::size_t first = static_cast<std::size_t>(k * width + 1);
            const auto value = common::strictReal(common::columns(line, first, first + width - 1));
            if (!value)
                return fail("line " + std::to_string(lines_.lineNumber()) + ", columns " + std::to_string(first) +
                            "-" + std::to_string(first + width - 1) + ": \"" +
                            std::string(common::columns(line, first, first + width - 1)) +
                            "\" is not a number.");
            numbers.push_back(*value);
        }
    }
    if (endRecord)
        return false;
    record.column = *icol - 1;
    record.firstRow = *irow - 1;
    record.values.resize(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        record.values[static_cast<std::size_t>(i)] = {numbers[2 * i], numbers[2 * i + 1]};
    return true;
}

bool Output4Reader::readBinaryRecordBytes(std::vector<unsigned char>& bytes)
{
    std::int32_t lead = 0, trail = 0;
    if (std::fread(&lead, 4, 1, file_) != 1)
        return fail("the file ends before its end record (truncated?).");
    if (lead < 0)
        return fail("invalid record length.");
    bytes.resize(static_cast<std::size_t>(lead));
    if (std::fread(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
        std::fread(&trail, 4, 1, file_) != 1)
        return fail("the file ends inside a record (truncated?).");
    if (trail != lead)
        return fail("record length markers disagree: not a sequential binary file with 4-byte markers.");
    return true;
}

bool Output4Reader::readBinaryHeader(Output4Header& header)
{
    std::vector<unsigned char> bytes;
    if (!readBinaryRecordBytes(bytes))
        return false;
    if (bytes.size() != 48)
        return fail("header record of " + std::to_string(bytes.size()) +
                    " bytes; only files of 8-byte words (48-byte header) are read.");
    header.ncol = word(&bytes[0]);
    header.nrow = word(&bytes[8]);
    header.form = word(&bytes[16]);
    header.type = word(&bytes[24]);
    header.name = std::string(common::trim(std::string_view(reinterpret_cast<const char*>(&bytes[32]), 8)));
    return true;
}

bool Output4Reader::readBinaryRecord(Output4Record& record)
{
    std::vector<unsigned char> bytes;
    if (!readBinaryRecordBytes(bytes))
        return false;
    if (bytes.size() < 24)
        return fail("column record of " + std::to_string(bytes.size()) + " bytes is too short.");
    const std::int64_t icol = word(&bytes[0]);
    const std::int64_t irow = word(&bytes[8]);
    const std::int64_t nw = word(&bytes[16]);
    if (icol == header_.ncol + 1)
        return false;
    const std::string where = "record of column " + std::to_string(icol);
    if (icol < 1 || icol > header_.ncol)
        return fail("column " + std::to_string(icol) + " outside 1.." + std::to_string(header_.ncol) + ".");
    if (irow < 1)
        return fail(where + ": sparse column records are not supported.");
    const std::size_t dataBytes = bytes.size() - 24;
    if (dataBytes % 16 != 0)
        return fail(where + ": its length is not a whole number of complex double values.");
    const std::int64_t count = static_cast<std::int64_t>(dataBytes / 16);
    if (nw != 2 * count && nw != 4 * count)
        return fail(where + ": NW " + std::to_string(nw) + " does not match its " + std::to_string(count) +
                    " values.");
    if (irow - 1 + count > header_.nrow)
        return fail(where + " runs past row " + std::to_string(header_.nrow) + ".");
    record.column = icol - 1;
    record.firstRow = irow - 1;
    record.values.resize(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        record.values[static_cast<std::size_t>(i)] = {realWord(&bytes[24 + 16 * i]),
                                                      realWord(&bytes[32 + 16 * i])};
    return true;
}

bool writeComplexOutput4Ascii(const std::filesystem::path& path, const alglib::complex_2d_array& m,
                              const std::string& name, std::string& error)
{
    common::AtomicFile file(path);
    const auto records = m.rows();
    const auto rows = m.cols();
    file.printf("%8d%8d       1       4%-8.8s1P,5E16.9\n", static_cast<int>(records),
                static_cast<int>(rows), name.c_str());
    std::string line;
    for (alglib::ae_int_t i = 0; i < records; ++i) {
        file.printf("%8d       1%8d\n", static_cast<int>(i + 1), static_cast<int>(2 * rows));
        int onLine = 0;
        line.clear();
        for (alglib::ae_int_t j = 0; j < rows; ++j) {
            for (double part : {m[i][j].x, m[i][j].y}) {
                line += common::output4Field(part);
                if (++onLine == 5) {
                    line += '\n';
                    onLine = 0;
                }
            }
        }
        if (onLine != 0)
            line += '\n';
        file.write(line);
    }
    file.printf("%8d       1       1\n", static_cast<int>(records + 1));
    file.write(common::output4Field(1.0) + "\n");
    if (!file.commit()) {
        error = file.error();
        return false;
    }
    return true;
}

}  // namespace aero
