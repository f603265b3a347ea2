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

}  // namespace

EmfRecords::EmfRecords(QSize pixels, int dpi, const QString& application, const QString& picture)
{
    std::u16string description = application.toStdU16String();
    description.push_back(u'\0');
    description += picture.toStdU16String();
    description.push_back(u'\0');
    description.push_back(u'\0');

    const int w = std::max(pixels.width(), 1);
    const int h = std::max(pixels.height(), 1);
    // Bounds are inclusive device pixels; the frame is the same area in 0.01 mm.
    const U_RECTL bounds{0, 0, w - 1, h - 1};
    const U_RECTL frame{0, 0, static_cast<int32_t>(std::lround(w * 2540.0 / dpi)),
                        static_cast<int32_t>(std::lround(h * 2540.0 / dpi))};
    const U_SIZEL device{referenceInches * dpi, referenceInches * dpi};
    const U_SIZEL millimetres{referenceInches * 254 / 10, referenceInches * 254 / 10};
    std::vector<uint16_t> text(description.begin(), description.end());
    append(U_EMRHEADER_set(bounds, frame, nullptr, static_cast<U_CBSTR>(text.size()),
                           text.data(), device, millimetres, 0));
}

void EmfRecords::append(char* record)
{
    if (!record) {
        complete_ = false;
        return;
    }
    const auto* head = reinterpret_cast<const U_EMR*>(record);
    bytes_.append(record, head->nSize);
    ++records_;
    std::free(record);
}

std::uint32_t EmfRecords::createHandle()
{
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
    std::string out = bytes_;
    EMFTRACK track{};
    char* eof = U_EMREOF_set(0, nullptr, &track);
    if (!complete_ || !eof) {
        std::free(eof);
        return {};
    }
    out.append(eof, reinterpret_cast<const U_EMR*>(eof)->nSize);
    std::free(eof);

    U_EMRHEADER header;
    std::memcpy(&header, out.data(), sizeof header);
    header.nBytes = static_cast<uint32_t>(out.size());
    header.nRecords = records_ + 1;
    header.nHandles = static_cast<uint16_t>(nextHandle_);
    std::memcpy(out.data(), &header, sizeof header);
    return out;
}

}  // namespace vibrascan
