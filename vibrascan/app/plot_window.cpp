#include "vibrascan/app/plot_window.h"

#include <algorithm>
#include <memory>

#include <QCursor>

#include "vibrascan/controls/evm_plot.h"
#include "views/command_when_long.h"
#include "views/ui_services.h"

namespace vibrascan {

namespace {

constexpr int rightButton = 2;

}  // namespace

PlotWindow::PlotWindow(gui::UiServices& ui, QWidget* parent) : QWidget(parent), ui_(ui)
{
    setObjectName(QStringLiteral("wndEvolPlot"));
    EvmPlot* first = loadPlot();
    first->setCaption(QStringLiteral("Plot1"));
    setWindowTitle(first->Caption());
    resize(first->size());
}

void PlotWindow::ActivatePlot(EvmPlot* plot)
{
    EvmPlot* previous = activePlot_;
    if (previous)
        previous->setVisible(false);
    activePlot_ = plot;
    plot->setVisible(true);
    setWindowTitle(plot->Caption());
    emit plotActivated(previous, plot);
}

EvmPlot* PlotWindow::AddPlot(const QString& caption)
{
    EvmPlot* plot = loadPlot();
    plot->setCaption(caption.isEmpty() ? freeCaption(QStringLiteral("Plot"), QString()) : caption);
    return plot;
}

EvmPlot* PlotWindow::CopyPlot(const QString& caption)
{
    EvmPlot* plot = loadPlot();
    plot->Clone(*activePlot_);
    plot->setCaption(caption.isEmpty() ? freeCaption(plot->Caption() + QStringLiteral("("),
                                                     QStringLiteral(")"))
                                       : caption);
    return plot;
}

void PlotWindow::RemovePlot(EvmPlot* plot)
{
    if (plot == evpVgf_.front())
        return;
    const auto found = std::find(evpVgf_.begin(), evpVgf_.end(), plot);
    if (found == evpVgf_.end())
        return;
    if (plot == activePlot_)
        ActivatePlot(evpVgf_.front());
    evpVgf_.erase(found);
    plot->hide();
    plot->deleteLater();
}

void PlotWindow::AddSerie(const std::shared_ptr<AeMode>& mode, std::int32_t colour, const MarkerOptions& markers)
{
    if (!activePlot_) {
        ui_.message(this, QStringLiteral("Please select activate a plot."), QStringLiteral("Vibrascan"),
                    common::MessageIcon::Warning);
        return;
    }
    SeriesList& series = activePlot_->SeriesCollection();
    series.push_back(markedSeries(mode, QString::number(series.size() + 1), colour, markers));
}

void PlotWindow::FitPlot(EvmPlot* plot)
{
    if (!plot || width() <= 0 || height() <= 0)
        return;
    plot->setGeometry(0, 0, width(), height());
}

void PlotWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitPlot(activePlot_);
}

EvmPlot* PlotWindow::loadPlot()
{
    auto* plot = new EvmPlot(this);
    ++plotsMade_;
    if (!evpVgf_.empty())
        plot->setGeometry(evpVgf_.front()->geometry());
    plot->hide();
    connect(plot, &EvmPlot::MouseDown, this, [this](int button, int, float, float) {
        if (button == rightButton)
            emit plotMenuRequested(QCursor::pos());
    });
    connect(plot, &EvmPlot::DblClick, this, &PlotWindow::plotPropertiesRequested);
    // A drawing that lasts shows its progress window with "Cancel", as "Save
    // Pic" does; closing the program's window stops it, as nothing is lost.
    plot->setDrawingProgress([this, plot] {
        return std::make_unique<gui::CommandWhenLong>(ui_, plot, QStringLiteral("Plot"),
                                                      gui::CommandRun::Cancel::OfferedAndOnClose);
    });
    // Told once the paste or the command that cut the text is over.
    connect(
        plot, &EvmPlot::textLeftOut, this,
        [this](const QString& message) {
            ui_.message(this, message, QStringLiteral("Vibrascan"), common::MessageIcon::Warning);
        },
        Qt::QueuedConnection);
    evpVgf_.push_back(plot);
    return plot;
}

QString PlotWindow::freeCaption(const QString& stem, const QString& close)
{
    for (int number = plotsMade_;; ++number) {
        const QString caption = stem + QString::number(number) + close;
        if (!captionInUse(caption))
            return caption;
    }
}

bool PlotWindow::captionInUse(const QString& caption) const
{
    return std::any_of(evpVgf_.begin(), evpVgf_.end(),
                       [&caption](const EvmPlot* plot) { return plot->Caption() == caption; });
}

}  // namespace vibrascan
