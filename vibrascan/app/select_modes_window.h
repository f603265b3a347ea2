#pragma once
// "Select Multiple Modes": the modes of the evolution selected in the explorer
// on the left; ">>" copies the chosen ones to the right, and "Ok" chooses the
// modes of the entries on the right for the active plot, in that order.

#include <functional>
#include <memory>
#include <vector>

#include <QDialog>

class QListWidget;

namespace vibrascan {

class AeMode;
class EVM;

class SelectModesWindow : public QDialog {
    Q_OBJECT
public:
    // `selectedEvolution` names the explorer's selected evolution, or none.
    explicit SelectModesWindow(std::function<std::shared_ptr<EVM>()> selectedEvolution, QWidget* parent = nullptr);

    // Shows the window; a window that was closed is filled again.
    void showWindow();

signals:
    void modesChosen(const std::vector<std::shared_ptr<AeMode>>& modes);

private:
    void load();
    void addChosen();
    void chooseModes();

    std::function<std::shared_ptr<EVM>()> selectedEvolution_;
    QListWidget* allModes_;
    QListWidget* chosenModes_;
};

}  // namespace vibrascan
