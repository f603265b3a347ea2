#pragma once
// The view "FEM": the one OpenGL view of ponderel. A drag with the left button
// turns, pans (Ctrl) or zooms (Shift) the camera; a right click picks the GRID
// under the mouse; the control panel's preset buttons post their camera
// positions to it. It draws only when told that something changed.

#include <QGroupBox>

#include "ponderel/core/display_arrays.h"
#include "ponderel/core/grid_picking.h"
#include "views/camera_drag.h"

namespace views {
class GlView;
class GlViewWidget;
}  // namespace views

namespace ponderel_app {

class ViewPanel : public QGroupBox {
    Q_OBJECT
public:
    ViewPanel(views::GlView& glView, const ponderel::MassModel& model,
              const ponderel::DisplayArrays& display, QWidget* parent = nullptr);

    views::GlViewWidget* glWidget() const { return widget_; }
    // The camera the view draws with, for picking.
    ponderel::ViewCamera camera() const;

public slots:
    void redraw();

signals:
    // A right click found this GRID.
    void gridPicked(int gridId);

protected:
    bool event(QEvent* event) override;

private:
    void draw(views::GlView& glView);
    void mouseMoved(QPoint position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void rightButtonPressed(QPoint position, Qt::MouseButtons buttons,
                            Qt::KeyboardModifiers modifiers);

    views::GlView& glView_;
    const ponderel::MassModel& model_;
    const ponderel::DisplayArrays& display_;
    views::GlViewWidget* widget_;
    views::CameraDrag drag_;
};

}  // namespace ponderel_app
