#pragma once
// An enhanced metafile built in memory, record by record, from libUEMF's record
// builders: the header, the records in drawing order, and the numbering of the
// graphics objects they create. A plot of many curves makes a file of hundreds
// of megabytes: the records fill blocks first touched in huge pages, and the
// file is handed out block by block, never copied whole.

#include <cstdint>
#include <functional>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include <QSize>
#include <QString>

#include "common/huge_pages.h"

namespace vibrascan {

class EmfRecords {
public:
    // A picture of `pixels` at `dpi`, whose header carries the description
    // `application`, NUL, `picture`, NUL, NUL.
    EmfRecords(QSize pixels, int dpi, const QString& application, const QString& picture);
    EmfRecords(const EmfRecords&) = delete;
    EmfRecords& operator=(const EmfRecords&) = delete;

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
    // The same file handed to `write` in pieces, in order; false, with
    // nothing handed, when the file is not complete.
    bool writeFile(const std::function<void(std::string_view)>& write) const;

private:
    common::HugePageBlocks hugePages_;
    std::vector<std::pmr::vector<char>> blocks_;  // the records in order, the header first
    std::uint32_t records_ = 0;
    std::vector<std::uint32_t> freeHandles_;
    std::uint32_t nextHandle_ = 1;  // slot 0 is the metafile itself
    bool complete_ = true;
};

}  // namespace vibrascan
