#pragma once
// Nastran OUTPUT4 matrix files of complex matrices, ASCII and binary. A file
// holds one matrix as a sequence of column records; each record gives the
// values of one column from a first row on (Nastran trims zeros at both ends of
// a column and leaves out columns that are all zero).

#include <complex>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <libalglib/ap.h>

#include "common/text_lines.h"

namespace common {
class AtomicFile;
}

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

// Reads one file: the header, then every column record. The whole file is read
// into memory once (the ASCII form as every text file is read: any line ends,
// UTF-16) and its records are parsed on all processors. Every layout
// it does not support (real or sparse matrices, other word sizes) and every
// malformed or truncated part is an error with a message naming the file and
// the place; of several faults the first in the file is told.
class Output4Reader {
public:
    enum class Format { Ascii, Binary };
    // The range every value of the file must lie in: NaN and infinity are
    // refused in either, and a reader that keeps single precision refuses what
    // would overflow it.
    enum class Precision { Double, Single };

    Output4Reader(const std::filesystem::path& path, Format format, Precision precision = Precision::Double);

    // False when the file cannot be read or its header is not one we read.
    bool readHeader(Output4Header& header);

    // Called for each column record, from several threads at once; two records
    // of one column never at once, and in file order.
    using RecordSink = std::function<void(const Output4Record&)>;
    // Hands every column record up to the end record to `take`, and calls
    // `recordRead` on this thread once per record read; when that answers
    // false, the read stops there. False on an error, after the records
    // before the faulty one were handed over, and when stopped (error() then
    // empty).
    bool readRecords(const RecordSink& take, const std::function<bool()>& recordRead);

    bool openFailed() const { return openFailed_; }
    const std::string& error() const { return error_; }

    // What the file holds after the end record of the matrix read: the names
    // of further matrices, and where it goes on with what is no matrix.
    struct LaterContent {
        std::vector<std::string> matrices;
        std::string otherContent;  // where, when the file holds such
    };
    // Known once readRecords has read the end record.
    const LaterContent& laterContent() const { return later_; }

private:
    struct PendingRecord;

    bool fail(const std::string& what);
    bool loadFile();
    bool nextLine(std::string_view& line);
    bool readAsciiHeader(Output4Header& header);
    bool readBinaryHeader(Output4Header& header);
    // The next record's place and size in the file, checked as far as that can
    // be done without its values; the reason when it cannot be read.
    std::string scanAsciiRecord(PendingRecord& record);
    std::string scanBinaryRecord(PendingRecord& record);
    std::string binaryRecordBytes(const unsigned char*& bytes, std::size_t& size);
    bool bigEndianMarkers() const;
    void noteLaterContent();
    // Parses the records (on several threads), hands each whole one to `take`;
    // per record the reason it is faulty, or an empty text.
    std::vector<std::string> parseBatch(const std::vector<PendingRecord>& batch, std::size_t bytes,
                                        const RecordSink& take) const;
    std::string parseRecord(const PendingRecord& pending, Output4Record& record) const;

    std::filesystem::path path_;
    Format format_;
    Precision precision_;
    common::FileBytes bytes_;
    std::string_view content_;   // ASCII: the text of bytes_; binary: all of them
    std::size_t position_ = 0;   // next unread byte of content_
    common::LineCursor lines_{std::string_view()};  // ASCII: the lines of content_, from position_ on
    bool openFailed_ = false;
    std::string error_;
    Output4Header header_;
    LaterContent later_;
};

// Writes the matrix as an ASCII OUTPUT4 file of complex double precision: row i
// of `m` is record i, named `name`, in the 1P,5E16.9 layout.
bool writeComplexOutput4Ascii(const std::filesystem::path& path, const alglib::complex_2d_array& m,
                              const std::string& name, std::string& error);
// The same into a file its caller commits, alone or with others.
void writeComplexOutput4Ascii(common::AtomicFile& file, const alglib::complex_2d_array& m, const std::string& name);

}  // namespace aero
