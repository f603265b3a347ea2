#pragma once
// The control panel of a tab: a plain widget (not a dialog, so Enter and Esc
// mean nothing to it) that holds the tab's controls, each named "c<id>". It
// reacts to the private messages posted to it and says when something a view
// shows may have changed.

#include <QFrame>

namespace aero {
struct AeroModelData;
struct DisplayToggles;
}
namespace views {
class GlView;
}

namespace gui {

class UiServices;

// Controls of the other tabs, for the commands that enable or fill them.
class PanelDirectory {
public:
    virtual ~PanelDirectory() = default;
    // The control "c<id>" of the panel of `tab`, or nullptr while it has none.
    virtual QWidget* control(int tab, int id) const = 0;
};

// What every panel works on.
struct PanelContext {
    views::GlView& glView;
    aero::AeroModelData& model;
    UiServices& ui;
    const PanelDirectory& panels;
    aero::DisplayToggles& toggles;  // set by the panels' check boxes
};

class ControlPanel : public QFrame {
    Q_OBJECT
public:
    ControlPanel(int templateId, bool bordered, QWidget* parent = nullptr);

    // The control "c<id>" of this panel, or nullptr.
    QWidget* control(int id) const;

signals:
    // Something a view shows may have changed: the visible view redraws.
    void viewsChanged();
    // A model file was read: each view frames it when it is shown first.
    void modelRead();

protected:
    bool event(QEvent* event) override;
    // The panel's tab became the visible one.
    virtual void tabActivated() {}
};

// objectName of a control: "c" and its id.
QString controlName(int id);

}  // namespace gui
