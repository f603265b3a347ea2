#pragma once
// A control that draws itself through one routine, either onto its own surface
// or into a painter of its owner's. Its own surface is an image kept between
// repaints: the widget shows the image and nothing redraws it until the owner
// asks. Drawing into a foreign painter moves the origin to the control's place
// in its parent, so every part of a plot lands where it stands on screen.

#include <optional>

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace vibrascan {

class SurfaceControl : public QWidget {
public:
    explicit SurfaceControl(QWidget* parent);

    // Clears the surface to transparent.
    void Cls();
    // Repaints the window from the surface.
    void Refresh();

    const QImage& surface() const { return surface_; }

protected:
    // Where one drawing goes: the control's surface when `foreign` is null,
    // otherwise `foreign`, shifted by the control's position and, when asked,
    // clipped to the control's rectangle. The foreign painter gets its state
    // back when the target ends; the surface is shown.
    class Target {
    public:
        enum class Clip { None, ToControl };
        Target(SurfaceControl& control, QPainter* foreign, Clip clip);
        ~Target();
        Target(const Target&) = delete;
        Target& operator=(const Target&) = delete;

        QPainter& painter() { return foreign_ ? *foreign_ : *own_; }
        bool isOwnSurface() const { return foreign_ == nullptr; }

    private:
        SurfaceControl& control_;
        QPainter* foreign_;
        std::optional<QPainter> own_;
    };

    int dpi() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A press on a control is the control's: it does not reach the plot
    // (panes pass theirs on).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The surface takes the control's size, keeping what is drawn.
    void fitSurface();

    QImage surface_;
};

}  // namespace vibrascan
