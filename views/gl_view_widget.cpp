#include "views/gl_view_widget.h"

#include <QMouseEvent>

namespace views {

QSurfaceFormat glViewSurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    return format;
}

GlViewWidget::GlViewWidget(GlView& view, QWidget* parent) : QOpenGLWidget(parent), view_(view)
{
    setFormat(glViewSurfaceFormat());
    setMouseTracking(true);
}

int GlViewWidget::pickPoint(const aero::VertexC3F* vertices, int count, QPoint position,
                            int toleranceX, int toleranceY)
{
    // Before its first show the view has no context and no camera to pick with.
    if (!isValid())
        return count;
    makeCurrent();
    const int picked = view_.pickPoint(vertices, count, float(position.x()), float(position.y()),
                                       toleranceX, toleranceY);
    doneCurrent();
    return picked;
}

void GlViewWidget::initializeGL()
{
    view_.initContext(false);
}

void GlViewWidget::paintGL()
{
    view_.beginFrame();
    if (draw_)
        draw_(view_);
    makeOpaque();
}

// The views' pixel format has no alpha channel: blending must not leave a
// translucent frame for Qt to compose over the window.
void GlViewWidget::makeOpaque()
{
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->position().toPoint(), event->buttons(), event->modifiers());
}

void GlViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        emit rightButtonPressed(event->position().toPoint(), event->buttons(), event->modifiers());
}

}  // namespace views
