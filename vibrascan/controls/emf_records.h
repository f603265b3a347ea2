#pragma once
// An enhanced metafile built in memory, record by record, from libUEMF's record
// builders: the header, the records in drawing order, and the numbering of the
// graphics objects they create.

#include <cstdint>
#include <string>
#include <vector>

#include <QSize>
#include <QString>

namespace vibrascan {

class EmfRecords {
public:
    // A picture of `pixels` at `dpi`, whose header carries the description
    // `application`, NUL, `picture`, NUL, NUL.
    EmfRecords(QSize pixels, int dpi, const QString& application, const QString& picture);

    // Takes a record from a libUEMF *_set function and frees it. A record that
    // could not be made (null) spoils the file: file() is then empty.
    void append(char* record);

    // Object-table slots for created pens, brushes and fonts; a deleted slot is
    // used again.
    std::uint32_t createHandle();
    void deleteHandle(std::uint32_t handle);

    // The whole file: the records so far, the end-of-file record, and the
    // header's counts; empty when the file is not complete.
    std::string file() const;

private:
    std::string bytes_;  // the header first
    std::uint32_t records_ = 0;
    std::vector<std::uint32_t> freeHandles_;
    std::uint32_t nextHandle_ = 1;  // slot 0 is the metafile itself
    bool complete_ = true;
};

}  // namespace vibrascan
