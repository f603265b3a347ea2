#pragma once
// The "Data Bank" tab's control panel: the ISA flight condition, the motion
// and time steps of the panel-method run, reading the surface mesh, and the
// run itself with its log, its progress and its result files. View 6 follows
// the run step by step.

#include <cstdint>
#include <optional>

#include <QHash>
#include <QString>

#include "gui/control_panel.h"
#include "gui/data_bank_log.h"
#include "gui/model_panel_ui.h"
#include "panel/panel_run.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace gui {

class DataBankPanel : public ControlPanel {
    Q_OBJECT
public:
    DataBankPanel(const PanelContext& context, QWidget* parent = nullptr);

protected:
    void tabActivated() override;

private:
    QWidget* createMeshRow();
    QWidget* createIsaGroup();
    QWidget* createSteadyGroup();
    QWidget* createUnsteadyGroup();
    QWidget* createChoiceGroups();

    // Commands.
    void computeIsa();
    void chooseMesh();
    void readMesh();
    void showMeshHeld();
    void verifySampling();
    void compute();

    // Helpers of the commands.
    // A number edit "c<id>", named `label` in messages.
    QLineEdit* edit(int id, const QString& label, const QString& text = QString());
    QLineEdit* lineEdit(int id) const;
    std::optional<float> typedReal(int id);
    std::optional<std::uint32_t> typedCount(int id);
    // The step counts and time steps of both groups.
    std::optional<aero::MarchSteps> typedSteps();
    aero::DataBankChoices choices() const;
    void afterStep();

    const PanelContext& context_;
    QProgressBar* progressBar_ = nullptr;
    ModelPanelUi coreUi_;
    QLineEdit* meshPath_ = nullptr;
    QPushButton* chooseMeshButton_ = nullptr;
    QPushButton* readMeshButton_ = nullptr;
    QRadioButton* prescribed_ = nullptr;
    QRadioButton* freeFree_ = nullptr;
    QRadioButton* panel3D_ = nullptr;
    QRadioButton* panel2D_ = nullptr;
    QCheckBox* cpOutput_ = nullptr;
    QListWidget* runLog_ = nullptr;
    DataBankLog log_;
    QHash<int, QString> labels_;
    aero::PanelRun run_;
};

}  // namespace gui
