#pragma once
// Keeps the series grid of the data window and the series of the active plot in
// step: plot to grid, grid to plot, and the grid's colours reset to the table.
// None of them redraws the plot.

#include <cstdint>
#include <memory>
#include <optional>

#include <QString>

class QWidget;

namespace gui {
class UiServices;
}

namespace vibrascan {

class AeMode;
class EvmPlot;
class EvolutionCollection;
class SeriesGrid;
struct Series;

// How every series that the grid makes is marked.
struct MarkerOptions {
    std::int32_t size = 0;
    std::int32_t spacing = 0;
    std::optional<std::int32_t> style;  // none keeps the series' own
    std::int32_t ithMpf = 0;            // for style 3 only
};

// A series of `mode` as a grid row makes it: its tag, its colour (the marker
// text's too) and the marker options.
std::shared_ptr<Series> markedSeries(const std::shared_ptr<AeMode>& mode, const QString& tag, std::int32_t colour,
                                     const MarkerOptions& markers);

// One grid row per series of `plot`, in order; nothing without a plot.
void FillSerieGrid(SeriesGrid& grid, const EvmPlot* plot);

// Replaces the series of `plot` by one per grid row. A row naming a mode its
// evolution lacks is reported and ends the series taken; a row that cannot be
// read at all is reported and leaves the plot as it was.
void PlotGridSeries(const SeriesGrid& grid, const MarkerOptions& markers,
                    const EvolutionCollection& evolutions, EvmPlot* plot, gui::UiServices& ui,
                    QWidget* owner);

// Gives the rows the colours of the mode colour table in turn.
void ResetSerieColors(SeriesGrid& grid);

}  // namespace vibrascan
