#include "ponderel/app/view_panel.h"

#include <QVBoxLayout>

#include "ponderel/app/panel_messages.h"
#include "ponderel/app/view_camera.h"
#include "views/gl_view.h"
#include "views/gl_view_widget.h"

namespace ponderel_app {

namespace {

constexpr float gridPointSize = 5.0f;

template <class Vertex>
int drawnCount(const aero::VertexArray<Vertex>& array)
{
    return int(array.count);
}

}  // namespace

ViewPanel::ViewPanel(views::GlView& glView, const ponderel::MassModel& model,
                     const ponderel::DisplayArrays& display, QWidget* parent)
    : QGroupBox(QStringLiteral("FEM"), parent),
      glView_(glView),
      model_(model),
      display_(display),
      widget_(new views::GlViewWidget(glView, this))
{
    setObjectName(QStringLiteral("dialog101"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(widget_);
    widget_->setDrawRoutine([this](views::GlView& view) { draw(view); });
    connect(widget_, &views::GlViewWidget::mouseMoved, this, &ViewPanel::mouseMoved);
    connect(widget_, &views::GlViewWidget::rightButtonPressed, this,
            &ViewPanel::rightButtonPressed);
}

ponderel::ViewCamera ViewPanel::camera() const
{
    return cameraOf(glView_, widget_->width(), widget_->height());
}

void ViewPanel::redraw()
{
    widget_->update();
}

bool ViewPanel::event(QEvent* event)
{
    const std::optional<PanelMessage> message = panelMessageOf(*event);
    if (!message)
        return QGroupBox::event(event);
    switch (*message) {
    case PanelMessage::ViewTop:
        glView_.rotY = 0;
        glView_.rotX = 0;
        break;
    case PanelMessage::ViewSide:
        glView_.rotY = 90;
        glView_.rotX = 0;
        break;
    case PanelMessage::ViewFront:
        glView_.rotY = 90;
        glView_.rotX = -90;
        break;
    default:
        return QGroupBox::event(event);
    }
    redraw();
    return true;
}

void ViewPanel::draw(views::GlView& view)
{
    view.drawLines(display_.quadEdges.vertices.data(), drawnCount(display_.quadEdges));
    view.drawLines(display_.barLines.vertices.data(), drawnCount(display_.barLines));
    view.drawPoints(display_.gridPoints.vertices.data(), drawnCount(display_.gridPoints),
                    gridPointSize);
    view.drawPoints(display_.marker.vertices.data(), drawnCount(display_.marker), gridPointSize);
    view.disableDepthWrite();
    view.drawQuadsRgba(display_.bayBox.vertices.data(), drawnCount(display_.bayBox));
    view.drawQuadsRgba(display_.quadFaces.vertices.data(), drawnCount(display_.quadFaces));
    view.enableDepthWrite();
}

void ViewPanel::mouseMoved(QPoint position, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers modifiers)
{
    const views::DragKeys keys{buttons.testFlag(Qt::LeftButton),
                               modifiers.testFlag(Qt::ShiftModifier),
                               modifiers.testFlag(Qt::ControlModifier)};
    drag_.move(glView_, position.x(), position.y(), keys);
    if (keys.leftButton)
        redraw();
}

void ViewPanel::rightButtonPressed(QPoint position, Qt::MouseButtons buttons,
                                   Qt::KeyboardModifiers modifiers)
{
    const auto& points = display_.gridPoints;
    const std::optional<int> picked = ponderel::pickGrid(
        camera(), model_, std::span(points.vertices.data(), points.count), position.x(),
        position.y());
    if (picked)
        emit gridPicked(*picked);
    mouseMoved(position, buttons, modifiers);
}

}  // namespace ponderel_app
