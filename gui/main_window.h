#pragma once
// The main window: ten tabs, each showing its control panel beside its 3-D view
// (or a curve panel in its place), all views drawing the one model through the
// one camera. Only the visible view draws, and it redraws whenever something it
// shows may have changed: after a command, a camera move or a tab switch.

#include <array>

#include <QWidget>

#include "gui/control_panel.h"
#include "gui/tabs.h"
#include "views/builders/view_draw_table.h"
#include "views/camera_drag.h"

class QScrollArea;
class QTabBar;

namespace views {
class GlView;
class GlViewWidget;
class PlotCurve;
}  // namespace views

namespace gui {

class CurvePanel;

// The objects that live for the whole run, created by the program's entry.
struct ProgramObjects {
    views::GlView& glView;
    aero::AeroModelData& aeroModel;
    views::PlotCurve& plotCurve;
    UiServices& ui;
};

class MainWindow : public QWidget, private PanelDirectory {
    Q_OBJECT
public:
    explicit MainWindow(const ProgramObjects& objects, QWidget* parent = nullptr);

    int activeView() const { return activeView_; }
    aero::DisplayToggles& displayToggles() { return toggles_; }
    QTabBar* tabBar() const { return tabBar_; }
    ControlPanel* controlPanel(int tab) const { return panels_[std::size_t(tab)]; }
    views::GlViewWidget* view(int tab) const { return views_[std::size_t(tab)]; }
    CurvePanel* steadyCurvePanel() const { return steadyCurves_; }
    CurvePanel* unsteadyCurvePanel() const { return unsteadyCurves_; }
    // The scroll area of the control panels.
    QScrollArea* panelArea() const { return panelArea_; }
    QWidget* control(int tab, int id) const override;

public slots:
    // The visible view draws again.
    void refreshViews();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createPanels();
    QWidget* createViews();
    void switchTab(int index);
    void takeViewAspect();
    void scrollPanelWhereLeft();
    void frameShownView();
    void viewMouse(QPoint position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

    ProgramObjects objects_;
    PanelContext context_;
    aero::DisplayToggles toggles_;
    views::CameraDrag cameraDrag_;
    int activeView_ = 0;
    QTabBar* tabBar_ = nullptr;
    QScrollArea* panelArea_ = nullptr;
    std::array<ControlPanel*, tabCount> panels_{};
    std::array<views::GlViewWidget*, tabCount> views_{};
    // Where each tab's panel was scrolled when its tab was left.
    std::array<int, tabCount> panelScrolls_{};
    // The views that have not framed the model read last.
    std::array<bool, tabCount> unframed_{};
    CurvePanel* steadyCurves_ = nullptr;
    CurvePanel* unsteadyCurves_ = nullptr;
};

}  // namespace gui
