#pragma once
// The "Global Adjust" tab's control panel: the trim coefficients of the
// aircraft and its component groups, one group box per case, and the
// adjustment of chosen components' factors to the typed targets. It keeps no
// state of its own besides the texts of its fields and the box model its rows
// were computed for.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "aero/global_coefficients.h"
#include "gui/control_panel.h"
#include "gui/model_panel_ui.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;

namespace gui {

class CompatibleGroup;

class GlobalAdjustPanel : public ControlPanel {
    Q_OBJECT
public:
    GlobalAdjustPanel(const PanelContext& context, QWidget* parent = nullptr);

protected:
    void tabActivated() override;

private:
    QWidget* createResultGroups();
    QWidget* createDataGroup();
    QWidget* createComponentGroup();

    void calculate();
    // "CL" or "CM": reads the checked components and the targets, runs the
    // command and, when it changed factors, links the compatible cases and
    // then shows the rows as "CALCULATE" would.
    template <class Command>
    void adjust(Command command);
    std::optional<std::array<double, aero::globalRowCount>> typedTargets();
    void showRowsAsCalculated();
    void showRows(const std::vector<std::optional<double>>& values);
    void clearRows();

    const PanelContext& context_;
    QProgressBar* progressBar_ = nullptr;
    ModelPanelUi coreUi_;
    std::array<QLineEdit*, aero::globalRowCount> results_{};
    std::array<QLineEdit*, aero::globalRowCount> targets_{};  // nullptr for rows without one
    std::array<QCheckBox*, aero::adjustedComponentCount> components_{};
    QLineEdit* area_ = nullptr;
    QLineEdit* chord_ = nullptr;
    QLineEdit* span_ = nullptr;
    QLineEdit* xRef_ = nullptr;
    CompatibleGroup* compatible_ = nullptr;
    std::uint64_t rowsBuild_ = 0;  // the model's boxModelBuild the rows were computed for
};

}  // namespace gui
