#include "ponderel/app/whole_number_edit.h"

#include <algorithm>
#include <cmath>

#include <QStyle>
#include <QStyleOptionFrame>

namespace ponderel_app {

WholeNumberEdit::WholeNumberEdit()
{
    setReadOnly(true);
    connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
}

// QLineEdit draws its text unscrolled when the text, a pixel for the cursor
// and the glyphs' overhang fit between its text margins less two pixels at
// each side, inside the style's frame.
QSize WholeNumberEdit::minimumSizeHint() const
{
    const QSize least = QLineEdit::minimumSizeHint();
    const QFontMetricsF metrics(font());
    const QMargins margins = textMargins();
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frame = option.rect.width() - style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width();
    const int overhang = int(std::ceil(std::max(0.0, -metrics.minRightBearing())));
    const int width = int(std::ceil(metrics.horizontalAdvance(text()))) + 1 + overhang + 2 * 2 + margins.left() +
                      margins.right() + frame;
    return {std::max(least.width(), width), least.height()};
}

}  // namespace ponderel_app
