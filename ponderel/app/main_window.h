#pragma once
// The main window "Ponderel": the view "FEM" at the left, the control panel at
// the right and a "File" menu with nothing in it. It carries out the panel's
// commands in the order they were posted and redraws the view after each.

#include <QMainWindow>

#include "ponderel/app/commands.h"
#include "views/panel_core_ui.h"
#include "ponderel/app/panel_messages.h"

namespace ponderel_app {

class ControlPanel;
class ViewPanel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(views::GlView& glView, ponderel::MassModel& model, gui::UiServices& ui,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    ControlPanel* controlPanel() const { return panel_; }
    ViewPanel* viewPanel() const { return view_; }
    const ponderel::DisplayArrays& displayArrays() const { return display_; }

protected:
    bool event(QEvent* event) override;

private:
    void carryOut(PanelMessage message);
    void placePanel();

    ponderel::MassModel& model_;
    ponderel::DisplayArrays display_;
    ControlPanel* panel_;
    ViewPanel* view_;
    gui::PanelCoreUi coreUi_;
    CommandContext context_;
};

}  // namespace ponderel_app
