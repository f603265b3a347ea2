#pragma once
// The control panel at the right of the main window, each of its controls named
// "c<id>". It opens the open-file dialogs and moves the clip sliders itself, and
// posts a message for every command to the main window (the view presets to
// the view), which reads and fills its controls.
//
// The six clip sliders are the one record of the clip box's positions: they
// start at the start-up positions, and whatever moves them (mouse, keys, the
// "+" and "-" buttons) is seen by the next command.

#include <cstddef>
#include <optional>
#include <vector>

#include <QFrame>

#include "ponderel/app/panel_messages.h"
#include "ponderel/core/clip_box.h"
#include "ponderel/core/mass_model.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QSlider;

namespace gui {
class UiServices;
}

namespace ponderel_app {

enum class FitMethod { Genetic, Gradient };

class ControlPanel : public QFrame {
    Q_OBJECT
public:
    explicit ControlPanel(gui::UiServices& ui, QWidget* parent = nullptr);

    // Where the commands go.
    void setReceivers(QObject* mainWindow, QObject* view);

    // The control "c<id>", or nullptr.
    QWidget* control(int id) const;
    QLineEdit* edit(int id) const;
    // Writes a number into edit `id` with its start in view: an edit narrower
    // than the number shows its leading digits, never only its tail.
    void showNumber(int id, const QString& text) const;
    QListWidget* gridList() const { return gridList_; }
    QListWidget* resultList() const { return resultList_; }
    QComboBox* bayCombo() const { return bayCombo_; }
    QProgressBar* progressBar() const { return progressBar_; }

    // The bay the panel shows, as an index into the model's bays: the one
    // last chosen in combo 1008; none from the listing of a table until one
    // is chosen.
    std::optional<std::size_t> currentBayIndex() const;
    // Combo 1008 lists the bays' ids ("%5i") sorted as text, earlier entries
    // dropped, and selects the first without showing it; the fields, lists
    // and mass edits of the bay shown before are emptied.
    void listBays(const std::vector<ponderel::Bay>& bays);

    ponderel::ClipSliderPositions clipSliderPositions() const;
    // Puts the sliders there without any command following.
    void moveClipSliders(const ponderel::ClipSliderPositions& positions);

    // The last checked radio of each group, if any.
    std::optional<ponderel::ComponentRadio> checkedComponent() const;
    std::optional<FitMethod> checkedMethod() const;

    // A component is chosen: the bay table can be read.
    void enableBayTableRow();

    // How much wider than designed the panel is laid out: 1, or more once
    // the numbers it shows needed room.
    double acrossScale() const { return acrossScale_; }

signals:
    // The panel laid itself out wider (acrossScale).
    void widened();

protected:
    bool event(QEvent* event) override;

private:
    void createTopRow();
    void createControlGroup();
    void createClipPlaneGroup();
    void createBayTableGroup();
    void createComponentGroup();
    void createConvergenceGroup();
    void createIdentificationGroup();
    void createMassPropertiesGroup();
    void createControlSurfaceGroup();
    void createGridSelectionGroup();
    void createResultArea();
    void fitWideNumbers();

    void post(PanelMessage message);
    void postToView(PanelMessage message);
    void connectCommand(int buttonId, PanelMessage message);
    // Opens an open-file dialog of the panel; the chosen path goes into edit `pathId`.
    bool chooseFile(int pathId);
    void nudgeSlider(std::size_t slider, int step);
    void clearShownBay();

    gui::UiServices& ui_;
    QObject* mainWindow_ = nullptr;
    QObject* view_ = nullptr;
    QComboBox* bayCombo_ = nullptr;
    QListWidget* gridList_ = nullptr;
    QWidget* massProperties_ = nullptr;
    QWidget* resultArea_ = nullptr;
    QListWidget* resultList_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    std::vector<QSlider*> sliders_;
    bool bayShown_ = false;
    double acrossScale_ = 1.0;
};

}  // namespace ponderel_app
