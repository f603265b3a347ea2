#pragma once
// "Select Multiple Modes": the modes of the evolution selected in the explorer
// on the left; ">>" copies the chosen ones to the right, and "Ok" adds one
// series per entry on the right to the active plot, in that order.

#include <functional>
#include <memory>

#include <QDialog>

class QListWidget;

namespace vibrascan {

class EVM;
class PlotWindow;

class SelectModesWindow : public QDialog {
    Q_OBJECT
public:
    // `selectedEvolution` names the explorer's selected evolution, or none.
    SelectModesWindow(PlotWindow& plots, std::function<std::shared_ptr<EVM>()> selectedEvolution,
                      QWidget* parent = nullptr);

    // Shows the window; a window that was closed is filled again.
    void showWindow();

signals:
    void seriesAdded();

private:
    void load();
    void addChosen();
    void addSeries();

    PlotWindow& plots_;
    std::function<std::shared_ptr<EVM>()> selectedEvolution_;
    QListWidget* allModes_;
    QListWidget* chosenModes_;
};

}  // namespace vibrascan
