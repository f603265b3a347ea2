#pragma once
// The "Pressure Adjust" tab's control panel: lists the boxes of one strip of
// the chosen component with their factors and pressures in the chosen case,
// switches the overlays of its 3-D view, changes the correction factors by
// hand or by fits to the reference data, and shows the steady curve panel in
// place of the view.

#include <cstdint>
#include <optional>
#include <vector>

#include "aero/pressure_adjust.h"
#include "gui/control_panel.h"
#include "gui/model_panel_ui.h"
#include "views/command_run.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTreeWidget;

namespace aero {
enum class ComparisonTable;
}

namespace gui {

class CompatibleGroup;
class CurvePanel;

class PressureAdjustPanel : public ControlPanel {
    Q_OBJECT
public:
    PressureAdjustPanel(const PanelContext& context, QWidget* parent = nullptr);

protected:
    void tabActivated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createStripGroup();
    QWidget* createFactorGroups();
    QWidget* createDisplayGroups();

    // Selections and display.
    void selectComponent(int component);
    void selectCase(int column);
    void selectStrip(int strip);
    void listClicked();
    void switchOverlay(QCheckBox* box);
    void applyDisplayScales();
    void showCurves(bool curves);
    void exportTable(aero::ComparisonTable table);

    // Factor commands: each reads the WKK range, runs `command` and, when it
    // changed factors, links the compatible cases and redraws. A fit runs in
    // a command run of its own once its checks pass.
    struct LongCommand {
        QString caption;
        CommandRun::Cancel cancel;
        aero::StripFitKind kind;
        aero::StripFitScope scope;
    };
    template <class Command>
    void runFactorCommand(Command command, const std::optional<LongCommand>& longCommand = std::nullopt);
    void setOrScaleRows(QLineEdit* edit, const QString& field, bool onlySelectedRows, bool scale);
    void setOrScaleComponent(QLineEdit* edit, const QString& field, bool scale);

    // Helpers.
    bool readWkkRange();
    std::optional<double> typedSingle(QLineEdit* edit, const QString& field);
    std::vector<std::int32_t> rowIds(bool onlySelected) const;
    std::optional<std::vector<std::int32_t>> panelBoxIds();
    void showStripList();
    void chooseRows(const std::vector<std::int32_t>& ids);
    void refillStripCombo();
    void showComponentBoxCount();
    void redrawCurves();
    CurvePanel* curvePanel();
    void attachCurvePanel(CurvePanel* panel);
    QWidget* modelView() const;

    const PanelContext& context_;
    QProgressBar* progressBar_ = nullptr;
    ModelPanelUi coreUi_;
    QTreeWidget* stripList_ = nullptr;
    QLineEdit* modelBoxCount_ = nullptr;
    QLineEdit* componentBoxCount_ = nullptr;
    QLineEdit* stripCount_ = nullptr;
    QComboBox* strip_ = nullptr;
    QComboBox* component_ = nullptr;
    QComboBox* trim_ = nullptr;
    QLineEdit* clickedBox_ = nullptr;
    bool caeroTyped_ = false;  // the id in clickedBox_ was typed, not clicked
    QLineEdit* rowValue_ = nullptr;
    QLineEdit* rowScale_ = nullptr;
    QLineEdit* stripValue_ = nullptr;
    QLineEdit* stripScale_ = nullptr;
    QLineEdit* componentValue_ = nullptr;
    QLineEdit* componentScale_ = nullptr;
    QLineEdit* wkkMinimum_ = nullptr;
    QLineEdit* wkkMaximum_ = nullptr;
    QLineEdit* clSpanScale_ = nullptr;
    QLineEdit* dcpScale_ = nullptr;
    QCheckBox* dcpInput_ = nullptr;
    QCheckBox* dcpSpline_ = nullptr;
    QCheckBox* spanCl_ = nullptr;
    QCheckBox* spanXcp_ = nullptr;
    QCheckBox* edge_ = nullptr;
    QRadioButton* showModel_ = nullptr;
    QRadioButton* showCurve_ = nullptr;
    CompatibleGroup* compatible_ = nullptr;
    CurvePanel* curvePanel_ = nullptr;
};

}  // namespace gui
