#pragma once
// "Data Control": the series of the active plot as rows of the series grid,
// which the user edits and turns back into the plot's series, and the commands
// on the active plot: remove a series, step mode numbers, move a series, fit
// the frequency axis, reset the colours, save the plot as a picture, and the
// marker options that every series made from the grid takes.

#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "vibrascan/app/grid_sync.h"

class QLineEdit;
class QRadioButton;

namespace gui {
class UiServices;
}

namespace vibrascan {

class AeMode;
class AirplaneInfo;
class PlotWindow;
class SeriesGrid;
struct ProgramState;

class DataWindow : public QWidget {
    Q_OBJECT
public:
    DataWindow(ProgramState& state, PlotWindow& plots, gui::UiServices& ui,
               QWidget* parent = nullptr);

    SeriesGrid& flxSerieViewer() { return *grid_; }

    // The grid from the active plot.
    void fillFromActivePlot();
    // The grid to the active plot ("Plot" without the redraw); false when the
    // marker options do not read.
    bool plotGridSeries();
    // Appends a series of each mode to the active plot as a new grid row would
    // give it: the next colour of the table, its row number as tag and the
    // marker options. Nothing when the marker options do not read; no redraw.
    void addSeries(const std::vector<std::shared_ptr<AeMode>>& modes);

    // The aircraft information that the automatic texts read.
    void setAircraft(const AirplaneInfo& aircraft) { aircraft_ = &aircraft; }
    // The mechanism list from the aircraft information.
    void FillMechCombo();

private:
    QWidget* buildButtons();
    QWidget* buildMarkerOptions();
    QWidget* buildTitleOptions();
    QWidget* buildLegendOptions();

    void drawPlot();
    void removeSeries();
    void stepModes(int step);
    void moveSeries(int element);
    void savePicture();
    void pickColour();
    // False, after telling why and putting what it takes in the field, when
    // "Points Spacing:" holds a spacing it does not keep.
    bool checkSpacing();
    std::optional<MarkerOptions> markerOptions();

    void connectTextCommands();
    void autoHeader();
    void autoReferenceSpeeds();
    bool aircraftFileIsSet();
    void mechanismSubtitle();
    void autoFillLegend();
    void plotLegend();

    ProgramState& state_;
    PlotWindow& plots_;
    gui::UiServices& ui_;
    SeriesGrid* grid_;
    QRadioButton* womkBtn_ = nullptr;
    QRadioButton* aemodeBtn_ = nullptr;
    QRadioButton* ithmpfBtn_ = nullptr;
    QRadioButton* tagBtn_ = nullptr;
    QLineEdit* ithmpfInp_ = nullptr;
    QLineEdit* mksizeInp_ = nullptr;
    QLineEdit* mkspaceInp_ = nullptr;
    const AirplaneInfo* aircraft_ = nullptr;
};

}  // namespace vibrascan
