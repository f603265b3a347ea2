#include "vibrascan/app/grid_sync.h"

#include <vector>

#include "vibrascan/app/data/series_rows.h"
#include "vibrascan/app/series_grid.h"
#include "vibrascan/controls/evm_plot.h"
#include "views/ui_services.h"

namespace vibrascan {

namespace {

enum Column { Idx = 0, Evolution = 1, Tag = 2, Mode = 3, Colour = 4, Legend = 5 };

std::vector<SeriesRow> rowsOf(const SeriesGrid& grid)
{
    std::vector<SeriesRow> rows;
    for (int row = 1; row < grid.Rows(); ++row) {
        auto text = [&](int col) { return grid.TextMatrix(row, col).toStdString(); };
        rows.push_back({text(Evolution), text(Tag), text(Mode), text(Colour), text(Legend)});
    }
    return rows;
}

}  // namespace

void FillSerieGrid(SeriesGrid& grid, const EvmPlot* plot)
{
    if (!plot)
        return;
    grid.setRows(1);
    int row = 0;
    for (const std::shared_ptr<Series>& series : plot->SeriesCollection()) {
        ++row;
        grid.setRows(row + 1);
        const std::shared_ptr<EVM> evolution = series->AeMode ? series->AeMode->Parent.lock() : nullptr;
        grid.setTextMatrix(row, Idx, QString::number(row));
        grid.setTextMatrix(row, Evolution, evolution ? QString::fromStdString(evolution->Name) : QString());
        grid.setTextMatrix(row, Tag, series->MarkerTag);
        grid.setTextMatrix(row, Mode, series->AeMode ? QString::number(series->AeMode->Id) : QString());
        grid.setTextMatrix(row, Legend, series->LegendText);
        grid.setCellColour(row, series->ColorIndex);
        grid.setCurrentGridCell(row, Colour);
    }
}

std::shared_ptr<Series> markedSeries(const std::shared_ptr<AeMode>& mode, const QString& tag, std::int32_t colour,
                                     const MarkerOptions& markers)
{
    auto made = std::make_shared<Series>();
    made->MarkerTag = tag;
    made->ColorIndex = colour;
    made->AeMode = mode;
    made->MarkerForegroundColor = colour;
    made->MarkerSize = markers.size;
    made->MarkerSpacing = markers.spacing;
    if (markers.style) {
        made->MarkerStyle = *markers.style;
        if (*markers.style == 3)
            made->IthMpf = markers.ithMpf;
    }
    return made;
}

void PlotGridSeries(const SeriesGrid& grid, const MarkerOptions& markers,
                    const EvolutionCollection& evolutions, EvmPlot* plot, gui::UiServices& ui,
                    QWidget* owner)
{
    if (!plot)
        return;
    const SeriesOfRows read = seriesOfRows(rowsOf(grid), evolutions);
    if (read.replacePlot) {
        SeriesList series;
        for (const SeriesOfRow& row : read.series) {
            series.push_back(markedSeries(row.mode, QString::fromStdString(row.tag), row.colour, markers));
            series.back()->LegendText = QString::fromStdString(row.legend);
        }
        plot->setSeriesCollection(std::move(series));
    }
    if (!read.message.empty())
        ui.message(owner, QString::fromStdString(read.message), QStringLiteral("Vibrascan"),
                   common::MessageIcon::None);
}

void ResetSerieColors(SeriesGrid& grid)
{
    for (int row = 1; row < grid.Rows(); ++row) {
        grid.setCellColour(row, resetColourOfRow(row));
        grid.setCurrentGridCell(row, Colour);
    }
}

}  // namespace vibrascan
