#pragma once
// An enhanced metafile (.emf) as a paint device: paint it with a QPainter as
// any widget or image, then save it. Sizes and positions are in pixels of the
// screen resolution it is made with.

#include <filesystem>
#include <memory>

#include <QPaintDevice>
#include <QSize>
#include <QString>

#include "vibrascan/app/data/app_error.h"

namespace vibrascan {

class EmfPaintEngine;
class EmfRecords;

class EnhancedMetafile : public QPaintDevice {
public:
    // A picture of `pixels` at `dpi` whose description is `application` and
    // `picture`.
    EnhancedMetafile(QSize pixels, int dpi, const QString& application, const QString& picture);
    ~EnhancedMetafile() override;

    QPaintEngine* paintEngine() const override;

    // The file's bytes; complete once the painter has ended, empty when a
    // record could not be made.
    std::string bytes() const;

    // Writes the file; an existing one is replaced only by a complete file.
    Status save(const std::filesystem::path& path) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize pixels_;
    int dpi_;
    std::unique_ptr<EmfRecords> records_;
    std::unique_ptr<EmfPaintEngine> engine_;
};

}  // namespace vibrascan
