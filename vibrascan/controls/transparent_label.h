#pragma once
// A one-line label that draws only its text: no background, no border. The
// V-g-f plot titles its axes with them.

#include <QFont>
#include <QString>

#include "vibrascan/controls/surface_control.h"

namespace vibrascan {

class trspLabel : public SurfaceControl {
public:
    explicit trspLabel(QWidget* parent);

    QString Caption() const { return caption_; }
    void setCaption(const QString& value);  // redraws

    // Onto the label's own surface, or into `target` at the label's place in its
    // parent, where a long caption is not cut at the label's edge.
    void Draw(QPainter* target = nullptr);

    // Kept only: the label never resizes itself.
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool value) { autoSize_ = value; }

    // Arial bold 12 points.
    QFont hFont() const { return font_; }

private:
    QString caption_;
    bool autoSize_ = false;
    QFont font_;
};

}  // namespace vibrascan
