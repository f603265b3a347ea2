/*
 * Presents EmfRecords and EmfPaintEngine as one QPaintDevice. Painting through the engine appends
 * records, and bytes and save read the finished file from those same records.
 */
#include "vibrascan/controls/enhanced_metafile.h"

#include <cmath>

#include "common/atomic_file.h"
#include "vibrascan/controls/emf_paint_engine.h"
#include "vibrascan/controls/emf_records.h"

namespace vibrascan {

EnhancedMetafile::EnhancedMetafile(QSize pixels, int dpi, const QString& application,
                                   const QString& picture)
    : pixels_(pixels),
      dpi_(dpi),
      records_(std::make_unique<EmfRecords>(pixels, dpi, application, picture)),
      engine_(std::make_unique<EmfPaintEngine>(*records_, dpi))
{
}

// Defaulted here, where both types are complete, because unique_ptr needs the complete types to
// delete them.
EnhancedMetafile::~EnhancedMetafile() = default;

QPaintEngine* EnhancedMetafile::paintEngine() const
{
    return engine_.get();
}

std::string EnhancedMetafile::bytes() const
{
    return records_->file();
}

Status EnhancedMetafile::save(const std::filesystem::path& path) const
{
    common::AtomicFile file(path);
    // When the file is incomplete, no piece is handed to the file and commit is never reached.
    if (!records_->writeFile([&file](std::string_view piece) { file.write(piece); }))
        return makeError(errnum::FileAccess,
                         "the picture for \"" + path.string() + "\" could not be built");
    if (!file.commit())
        return makeError(errnum::FileAccess, file.error());
    return std::nullopt;
}

int EnhancedMetafile::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return pixels_.width();
    case PdmHeight:
        return pixels_.height();
    case PdmWidthMM:
        // Millimetres from pixels: 1000 pixels at 96 dpi give 1000 × 25.4 / 96 ≈ 264.6, which
        // rounds to 265.
        return static_cast<int>(std::lround(pixels_.width() * 25.4 / dpi_));
    case PdmHeightMM:
        return static_cast<int>(std::lround(pixels_.height() * 25.4 / dpi_));
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return dpi_;
    case PdmDepth:
        return 24;
    case PdmNumColors:
        // Consistent with the 24-bit depth reported above.
        return 0xFFFFFF;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // With a device pixel ratio of 1, the scaled metric is the scale factor itself.
        return static_cast<int>(devicePixelRatioFScale());
    }
    // Any metric not listed reads as 0.
    return 0;
}

}  // namespace vibrascan
