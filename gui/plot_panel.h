#pragma once
// The "Plot" tab's control panel: an AJJ read from an OUTPUT4 file, multiplied
// from either side by a correction matrix read from a DMI file, and the
// unsteady pressures of the named cases formed with the product at the typed
// reduced frequency; the boxes of one strip of a component in the list, the
// view or the unsteady curve panel. It keeps no state of its own besides its
// controls and the names of the files it last showed as held by the model.

#include <filesystem>
#include <optional>

#include <QString>

#include "gui/control_panel.h"
#include "gui/model_panel_ui.h"

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace gui {

class PlotPanel : public ControlPanel {
    Q_OBJECT
public:
    PlotPanel(const PanelContext& context, QWidget* parent = nullptr);

protected:
    void tabActivated() override;

private:
    QWidget* createCounts();
    QWidget* createChoices();
    QWidget* createInputs();

    void chooseAjjFile();
    void readAjj();
    void chooseAdjustFile();
    void multiplyByCorrection();
    void selectStrip(int index);
    void selectComponent(int index);
    void selectCase(int index);
    void showCurves(bool curves);

    static void showHeldFile(QLineEdit* field, const std::filesystem::path& held, QString& shown, bool overAPick);
    void showListedRows();
    void showStrip();
    void showStripCount();
    void resetRotation();

    const PanelContext& context_;
    QProgressBar* progressBar_ = nullptr;
    ModelPanelUi coreUi_;
    QTreeWidget* stripList_ = nullptr;
    QLineEdit* modelBoxCount_ = nullptr;
    QLineEdit* componentBoxCount_ = nullptr;
    QLineEdit* stripCount_ = nullptr;
    QComboBox* strip_ = nullptr;
    QComboBox* case_ = nullptr;
    QComboBox* component_ = nullptr;
    QLineEdit* ajjPath_ = nullptr;
    QRadioButton* ascii_ = nullptr;
    QRadioButton* binary_ = nullptr;
    QLineEdit* reducedFrequency_ = nullptr;
    QLineEdit* adjustPath_ = nullptr;
    QPushButton* multiply_ = nullptr;
    QRadioButton* premultiply_ = nullptr;
    QRadioButton* posmultiply_ = nullptr;
    QRadioButton* modelRadio_ = nullptr;
    QRadioButton* curveRadio_ = nullptr;
    QString shownAjjFile_;     // the AJJ file "Input AIC" last named as held
    QString shownAdjustFile_;  // the DMI file "Input Adjust" last named as held
    std::optional<double> productFrequency_;  // the reduced frequency of the last product made
};

}  // namespace gui
