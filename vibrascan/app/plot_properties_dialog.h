#pragma once
// "Plot Properties": the ranges, tick counts and titles of the three axes of
// one plot. The fields are filled when the dialog is shown; "OK" (or Enter)
// writes them all to the plot, or nothing when one of them does not read.

#include <QDialog>

class QLineEdit;

namespace gui {
class UiServices;
}

namespace vibrascan {

class EvmPlot;

class PlotPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PlotPropertiesDialog(gui::UiServices& ui, QWidget* parent = nullptr);

    // The plot that "OK" writes to; shown again, the fields come from it.
    void setActivePlot(EvmPlot* plot) { activePlot_ = plot; }
    EvmPlot* ActivePlot() const { return activePlot_; }
    // Shows the dialog; a dialog that was closed is filled again from the plot.
    void showFor(EvmPlot* plot);

private:
    void fill();
    void apply();

    gui::UiServices& ui_;
    EvmPlot* activePlot_ = nullptr;
    // Speed, frequency, damping; minimum, maximum, ticks, label.
    QLineEdit* inputs_[3][4] = {};
};

}  // namespace vibrascan
