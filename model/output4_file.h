#pragma once
// Nastran OUTPUT4 matrix files of complex matrices, ASCII and binary. A file
// holds one matrix as a sequence of column records; each record gives the
// values of one column from a first row on (Nastran trims zeros at both ends of
// a column and leaves out columns that are all zero).

#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <libalglib/ap.h>

#include "common/text_lines.h"

namespace aero {

struct Output4Header {
    std::int64_t ncol = 0;   // columns (records) of the file's matrix
    std::int64_t nrow = 0;
    std::int64_t form = 0;   // NF
    std::int64_t type = 0;   // NTYPE: 3 complex single, 4 complex double
    std::string name;
    int numbersPerLine = 5;  // ASCII only, from the Fortran format "1P,5E16.9"
    int fieldWidth = 16;
};

struct Output4Record {
    std::int64_t column = 0;    // 0-based
    std::int64_t firstRow = 0;  // 0-based
    std::vector<std::complex<double>> values;
};

// Reads one file record by record. Every layout it does not support (real or
// sparse matrices, other word sizes) and every malformed or truncated part is
// an error with a message naming the file and the place.
class Output4Reader {
public:
    enum class Format { Ascii, Binary };

    Output4Reader(const std::filesystem::path& path, Format format);
    ~Output4Reader();
    Output4Reader(const Output4Reader&) = delete;
    Output4Reader& operator=(const Output4Reader&) = delete;

    // False when the file cannot be opened or its header is not one we read.
    bool readHeader(Output4Header& header);
    // The next column record; false at the end record (error() empty) or on an
    // error. Records whose rows run past NROW are errors.
    bool nextRecord(Output4Record& record);

    bool openFailed() const { return openFailed_; }
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& what);
    bool readAsciiHeader(Output4Header& header);
    bool readAsciiRecord(Output4Record& record);
    bool readBinaryHeader(Output4Header& header);
    bool readBinaryRecord(Output4Record& record);
    bool readAsciiLine(std::string& line);
    bool readBinaryRecordBytes(std::vector<unsigned char>& bytes);

    std::filesystem::path path_;
    Format format_;
    common::LineReader lines_;     // ASCII
    std::FILE* file_ = nullptr;  // binary
    bool openFailed_ = false;
    std::string error_;
    Output4Header header_;
};

// Writes the matrix as an ASCII OUTPUT4 file of complex double precision: row i
// of `m` is record i, named `name`, in the 1P,5E16.9 layout.
bool writeComplexOutput4Ascii(const std::filesystem::path& path, const alglib::complex_2d_array& m,
                              const std::string& name, std::string& error);

}  // namespace aero
