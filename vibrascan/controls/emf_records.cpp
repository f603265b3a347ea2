/*
 * Collects EMF records in memory. Each record is copied out of a libUEMF-built buffer, which
 * append then frees, into large blocks, and the constructor writes the header record first. The
 * paint code takes object slots from createHandle and gives them back with deleteHandle. writeFile
 * sends the header, patched with the final byte, record and handle counts, then the rest of the
 * blocks and a closing EOF record. If any record could not be built, no file is written.
 */
#include "vibrascan/controls/emf_records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <uemf.h>

namespace vibrascan {

namespace {

// The reference device: 20 inches square at the picture's resolution, so that
// its pixels per millimetre are exactly the picture's.
constexpr int referenceInches = 20;

// Blocks are reserved at 8 MiB, or at the record's size when that is larger, so records are never
// split and a block never reallocates as it fills.
constexpr std::size_t blockBytes = std::size_t{8} << 20;

}  // namespace

EmfRecords::EmfRecords(QSize pixels, int dpi, const QString& application, const QString& picture)
{
    // The description is the application name and the picture name, each ending in a NUL, with one
    // more NUL closing the list.
    std::u16string description = application.toStdU16String();
    description.push_back(u'\0');
    description += picture.toStdU16String();
    description.push_back(u'\0');
    description.push_back(u'\0');

    // A zero size is raised to 1 pixel. At 96 dpi a width of 960 gives bounds 0 to 959 and a frame
    // of 25400, which is 254 mm.
    const int w = std::max(pixels.width(), 1);
    const int h = std::max(pixels.height(), 1);
    // Bounds are inclusive device pixels; the frame is the same area in 0.01 mm.
    const U_RECTL bounds{0, 0, w - 1, h - 1};
    const U_RECTL frame{0, 0, static_cast<int32_t>(std::lround(w * 2540.0 / dpi)),
                        static_cast<int32_t>(std::lround(h * 2540.0 / dpi))};
    // At 96 dpi the device is 1920 pixels over 508 mm, which is 96 / 25.4 pixels per millimetre.
    const U_SIZEL device{referenceInches * dpi, referenceInches * dpi};
    const U_SIZEL millimetres{referenceInches * 254 / 10, referenceInches * 254 / 10};
    std::vector<uint16_t> text(description.begin(), description.end());
    append(U_EMRHEADER_set(bounds, frame, nullptr, static_cast<U_CBSTR>(text.size()),
                           text.data(), device, millimetres, 0));
}

void EmfRecords::append(char* record)
{
    // A record libUEMF failed to build leaves the list incomplete, and writeFile then refuses.
    // Every record that arrives is copied and then freed here.
    if (!record) {
        complete_ = false;
        return;
    }
    const auto* head = reinterpret_cast<const U_EMR*>(record);
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < head->nSize) {
        blocks_.emplace_back(&hugePages_);
        blocks_.back().reserve(std::max<std::size_t>(blockBytes, head->nSize));
    }
    blocks_.back().insert(blocks_.back().end(), record, record + head->nSize);
    ++records_;
    std::free(record);
}

std::uint32_t EmfRecords::createHandle()
{
    // Freed slots are reused, last freed first, before any new number is given out.
    if (freeHandles_.empty())
        return nextHandle_++;
    const std::uint32_t handle = freeHandles_.back();
    freeHandles_.pop_back();
    return handle;
}

void EmfRecords::deleteHandle(std::uint32_t handle)
{
    freeHandles_.push_back(handle);
}

std::string EmfRecords::file() const
{
    std::string out;
    // On failure nothing has been written, so the result is empty.
    writeFile([&out](std::string_view piece) { out += piece; });
    return out;
}

bool EmfRecords::writeFile(const std::function<void(std::string_view)>& write) const
{
    EMFTRACK track{};
    char* eof = U_EMREOF_set(0, nullptr, &track);
    // With a failed record or no header block, this returns false before any byte is written.
    if (!complete_ || !eof || blocks_.empty()) {
        std::free(eof);
        return false;
    }
    const uint32_t eofBytes = reinterpret_cast<const U_EMR*>(eof)->nSize;
    std::size_t bytes = eofBytes;
    for (const std::pmr::vector<char>& block : blocks_)
        bytes += block.size();

    U_EMRHEADER header;
    // The constructor wrote the header at the start of the first block. It is copied and given
    // totals that include the EOF record: the bytes of every block plus the EOF, and one more
    // record.
    std::memcpy(&header, blocks_.front().data(), sizeof header);
    header.nBytes = static_cast<uint32_t>(bytes);
    header.nRecords = records_ + 1;
    // nextHandle_ only grows, so reused slots do not raise nHandles.
    header.nHandles = static_cast<uint16_t>(nextHandle_);
    write(std::string_view(reinterpret_cast<const char*>(&header), sizeof header));
    const std::pmr::vector<char>& first = blocks_.front();
    write(std::string_view(first.data() + sizeof header, first.size() - sizeof header));
    for (std::size_t b = 1; b < blocks_.size(); ++b)
        write(std::string_view(blocks_[b].data(), blocks_[b].size()));
    write(std::string_view(eof, eofBytes));
    std::free(eof);
    return true;
}

}  // namespace vibrascan
