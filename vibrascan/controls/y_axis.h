#pragma once
// A vertical axis of a V-g-f plot: a line divided into nThick equal parts
// between Min and Max, with ticks and labels at the inner division points and
// a mark at the maximum end. Every property change redraws it.

#include <cstdint>

#include <QString>

#include "vibrascan/controls/surface_control.h"

namespace vibrascan {

class yAxis : public SurfaceControl {
public:
    explicit yAxis(QWidget* parent);

    // Onto the axis' own surface, or into `target` at the axis' place in its
    // parent (not clipped).
    void Draw(QPainter* target = nullptr);

    // Puts the axis line through x and, with Direction 0, the axis' bottom
    // pixel row on y; otherwise its top one pixel above y. Parent pixels.
    void MoveToOrigin(double x, double y);

    int nThick() const { return nThick_; }
    void setNThick(int value);
    double Min() const { return min_; }
    void setMin(double value);
    double Max() const { return max_; }
    void setMax(double value);
    // 0: the Max end at the top, values running from Min upwards; otherwise
    // the Max end at the bottom, values running from Min downwards (a Max
    // below Min labels the ticks below Min with their sign).
    std::int32_t Direction() const { return direction_; }
    void setDirection(std::int32_t value);
    // Number pattern of the labels.
    QString ThickFormat() const { return thickFormat_; }
    void setThickFormat(const QString& value);

    // The labels of the inner ticks, from the top down.
    QStringList tickLabels() const;
    // How far left of the axis line the labels reach at the axis' font, in
    // pixels: the widest label, sign included, and the half tick between.
    // Half the axis' width gives them that room, or they are drawn smaller.
    double labelReach() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int nThick_ = 5;
    double min_ = 0.0;
    double max_ = 50.0;
    std::int32_t direction_ = 0;
    QString thickFormat_ = QStringLiteral("0.00");
};

}  // namespace vibrascan
