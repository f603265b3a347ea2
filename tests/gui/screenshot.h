#pragma once
// Screenshots for the README, taken by the Qt tests when asked for, and what
// the tests measure on a frame.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>

namespace testing_support {

// The box around the pixels of a frame that are not black (alpha aside).
inline QRect litBounds(const QImage& frame)
{
    QRect lit;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (QColor(frame.pixel(x, y)) != QColor(Qt::black))
                lit |= QRect(x, y, 1, 1);
    return lit;
}

// With SCREENSHOT_DIR set, the window of `widget` into that folder as `name`,
// with `image` (a GL view's framebuffer, whose pixels a grab may miss) drawn
// over the widget.
inline void saveScreenshot(QWidget* widget, const QImage& image, const char* name)
{
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QImage shot = widget->window()->grab().toImage();
    if (!image.isNull()) {
        QPainter painter(&shot);
        painter.drawImage(widget->mapTo(widget->window(), QPoint(0, 0)), image);
    }
    shot.save(folder + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace testing_support
