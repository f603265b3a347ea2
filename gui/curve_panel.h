#pragma once
// A curve panel: shown in place of a tab's 3-D view, it holds the image that
// the program's PlotCurve draws into and shows it on every repaint. On
// RedrawCurves, and whenever it is shown, it clears the image and has its
// curves drawn again from the model.

#include <functional>

#include <QFrame>
#include <QImage>

namespace views {
class PlotCurve;
}

namespace gui {

class CurvePanel : public QFrame {
    Q_OBJECT
public:
    // Draws the panel's curves with the plot, whose target is the panel's image.
    using CurveRoutine = std::function<void(views::PlotCurve&)>;

    CurvePanel(int templateId, views::PlotCurve& plot, QWidget* parent = nullptr);

    void setCurveRoutine(CurveRoutine routine) { routine_ = std::move(routine); }
    const QImage& image() const { return image_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void redrawCurves();

    views::PlotCurve& plot_;
    CurveRoutine routine_;
    QImage image_;
};

}  // namespace gui
