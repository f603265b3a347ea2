#pragma once
// One 3-D view window: a QOpenGLWidget with a compatibility-profile context in
// which the program's shared GlView sets the camera and draws. The widget draws
// only when Qt repaints it (after update() while it is visible); its owner says
// what to draw and reacts to the mouse.

#include <functional>

#include <QOpenGLWidget>
#include <QSurfaceFormat>

#include "views/gl_view.h"

namespace views {

// Double-buffered RGBA with a 24-bit depth buffer (16 bits cannot separate the
// line offset from coplanar faces), legacy GL allowed.
QSurfaceFormat glViewSurfaceFormat();

class GlViewWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    // Called with the context current, after GlView::beginFrame.
    using DrawRoutine = std::function<void(GlView&)>;

    explicit GlViewWidget(GlView& view, QWidget* parent = nullptr);

    void setDrawRoutine(DrawRoutine routine) { draw_ = std::move(routine); }
    GlView& glView() { return view_; }

    // GlView::pickPoint with this view's context current and the camera of
    // its last frame; count (nothing picked) while the view was never shown.
    int pickPoint(const aero::VertexC3F* vertices, int count, QPoint position, int toleranceX,
                  int toleranceY);

signals:
    // Every mouse move, with or without a button held.
    void mouseMoved(QPoint position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void rightButtonPressed(QPoint position, Qt::MouseButtons buttons,
                            Qt::KeyboardModifiers modifiers);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void makeOpaque();

    GlView& view_;
    DrawRoutine draw_;
};

}  // namespace views
