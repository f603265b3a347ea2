#pragma once
// The speed axis of a V-g-f plot: a line divided into nThick equal parts
// between Min and Max with whole-number labels under the inner ticks, and
// captioned reference marks (reference speeds) above it.

#include <vector>

#include <QString>

#include "vibrascan/controls/plot_records.h"
#include "vibrascan/controls/surface_control.h"

namespace vibrascan {

class xAxis : public SurfaceControl {
    Q_OBJECT
public:
    explicit xAxis(QWidget* parent);

    // Onto the axis' own surface, or into `target` at the axis' place in its
    // parent (not clipped).
    void Draw(QPainter* target = nullptr);

    // Puts the axis line on y and the axis' left end on x. Parent pixels.
    void MoveToOrigin(double x, double y);

    int nThick() const { return nThick_; }
    void setNThick(int value);  // redraws
    // Min and Max take effect at the next drawing.
    double Min() const { return min_; }
    void setMin(double value) { min_ = value; }
    double Max() const { return max_; }
    void setMax(double value) { max_ = value; }

    // Appends a mark and redraws.
    void AddRef(float Position, const QString& Caption);
    // Removes every mark and redraws.
    void RemoveRef();
    const std::vector<RefThick>& refs() const { return refs_; }

    // The labels of the inner ticks, from left to right.
    QStringList tickLabels() const;

signals:
    void Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int nThick_ = 7;
    double min_ = 0.0;
    double max_ = 700.0;
    std::vector<RefThick> refs_;
};

}  // namespace vibrascan
