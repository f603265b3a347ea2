#pragma once
// The "AeroStatic" tab's control panel: the boxes of one strip of a component
// with their steady values of the case "Trim" names in the list, picked out in
// the view, which turns about them. Every visit starts again on the wing in
// ALFA with the box edges shown.

#include "gui/control_panel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace gui {

class AeroStaticPanel : public ControlPanel {
    Q_OBJECT
public:
    AeroStaticPanel(const PanelContext& context, QWidget* parent = nullptr);

protected:
    void tabActivated() override;

private:
    QWidget* createChoices();

    void selectComponent(int index);
    void selectCase(int index);
    void selectStrip(int index);
    void showStrip();

    const PanelContext& context_;
    QTreeWidget* stripList_ = nullptr;
    QRadioButton* modelRadio_ = nullptr;
    QLineEdit* modelBoxCount_ = nullptr;
    QLineEdit* stripCount_ = nullptr;
    QComboBox* strip_ = nullptr;
    QComboBox* case_ = nullptr;
    QComboBox* component_ = nullptr;
    QCheckBox* edge_ = nullptr;
};

}  // namespace gui
