#pragma once
// What a plot's drawings leave on its panes, and each drawing's progress
// window as it shows.

#include <chrono>
#include <functional>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include "vibrascan/controls/plot_pane.h"
#include "views/command_run.h"

namespace vibrascan_test {

template <class Counted>
int pixelsWhere(const QImage& surface, Counted counted)
{
    int count = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            count += counted(surface.pixelColor(x, y));
    return count;
}

// Pixels of a pane's curves and their markers; of anything drawn on it.
inline int colouredPixels(const vibrascan::ucPlot& pane)
{
    return pixelsWhere(pane.surface(), [](QColor colour) { return colour.rgb() != qRgb(0, 0, 0); });
}

inline int drawnPixels(const vibrascan::ucPlot& pane)
{
    return pixelsWhere(pane.surface(), [](QColor colour) { return colour.alpha() > 0; });
}

// Each drawing of a plot while it watches shows its progress window "Plot"
// at once (the window's delay is 0); `act` is done on each as it shows, as a
// user would at its first sight.
class PlotDrawings : public QObject {
public:
    explicit PlotDrawings(std::function<void(QWidget& progress)> act = {}) : act_(std::move(act))
    {
        gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(0));
        qApp->installEventFilter(this);
    }
    ~PlotDrawings() override
    {
        qApp->removeEventFilter(this);
        gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(500));
    }

    bool eventFilter(QObject* target, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(target);
        if (event->type() != QEvent::Show || !window || window->objectName() != QLatin1String("commandProgress"))
            return false;
        titles << window->findChild<QLabel*>(QStringLiteral("commandTitle"))->text();
        if (act_)
            act_(*window);
        return false;
    }

    QStringList titles;  // of the progress windows shown

private:
    std::function<void(QWidget&)> act_;
};

}  // namespace vibrascan_test
