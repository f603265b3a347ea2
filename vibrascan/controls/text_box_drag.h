#pragma once
// Moves a plot's text boxes with the right mouse button: the point where a box
// was grabbed lands where the button comes up, anywhere over the plot. An
// outline follows the mouse meanwhile. Other buttons edit the text as usual.

#include <array>

#include <QObject>
#include <QPoint>

class QRubberBand;
class QWidget;

namespace vibrascan {

class emfRichTextBox;

class TextBoxDrag : public QObject {
public:
    TextBoxDrag(QWidget& plot, const std::array<emfRichTextBox*, 3>& boxes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    emfRichTextBox* boxOf(QObject* viewport) const;

    QWidget& plot_;
    std::array<emfRichTextBox*, 3> boxes_;
    QRubberBand* outline_;
    emfRichTextBox* dragged_ = nullptr;
    QPoint grab_;  // the grabbed point, in the dragged box
};

}  // namespace vibrascan
