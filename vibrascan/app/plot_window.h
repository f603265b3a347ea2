#pragma once
// The window of the V-g-f plots: every plot of the run, of which only the
// active one is shown, filling the window. Every plot command of the program
// acts on ActivePlot. Plots are numbered in the order they were made; numbers
// and default captions are never given twice, so neither repeats after a plot
// was removed.

#include <memory>
#include <vector>

#include <QWidget>

#include "vibrascan/app/data/ae_mode.h"
#include "vibrascan/app/grid_sync.h"

namespace gui {
class UiServices;
}

namespace vibrascan {

class EvmPlot;

class PlotWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlotWindow(gui::UiServices& ui, QWidget* parent = nullptr);

    // The plots in the order they were made; the first always exists.
    const std::vector<EvmPlot*>& evpVgf() const { return evpVgf_; }

    // The plot every command acts on; only ActivatePlot changes it.
    EvmPlot* ActivePlot() const { return activePlot_; }

    // Hides the active plot and shows `plot` in its place, with its caption as
    // the window's; the plot keeps its size.
    void ActivatePlot(EvmPlot* plot);
    // A new hidden plot without series, at the first plot's place; an empty
    // caption gives "Plot" and its number.
    EvmPlot* AddPlot(const QString& caption);
    // A new hidden copy of the active plot; an empty caption gives the active
    // plot's caption followed by the new number in brackets.
    EvmPlot* CopyPlot(const QString& caption);
    // Removes `plot`; the first plot stays. When `plot` is the active one, the
    // first plot is activated before.
    void RemovePlot(EvmPlot* plot);
    // Appends a series of `mode` to the active plot, marked as a grid row marks
    // it, with the number of the row it takes as its tag.
    void AddSerie(const std::shared_ptr<AeMode>& mode, std::int32_t colour, const MarkerOptions& markers);
    // Places `plot` over the whole window; a window too small keeps its size.
    void FitPlot(EvmPlot* plot);

signals:
    // After a plot became the active one; `previous` is none at start-up.
    void plotActivated(EvmPlot* previous, EvmPlot* active);
    // The right button was pressed on the visible plot.
    void plotMenuRequested(const QPoint& globalPosition);
    // The visible plot was double-clicked.
    void plotPropertiesRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    EvmPlot* loadPlot();
    // "<stem><number>" with the first free number from the next plot number on.
    QString freeCaption(const QString& stem, const QString& close);
    bool captionInUse(const QString& caption) const;

    gui::UiServices& ui_;
    std::vector<EvmPlot*> evpVgf_;
    EvmPlot* activePlot_ = nullptr;
    int plotsMade_ = 0;
};

}  // namespace vibrascan
