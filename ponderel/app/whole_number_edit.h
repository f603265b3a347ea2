#pragma once
// A read-only edit for a number the program shows (an inertia in kg mm^2, a
// mass with the digits it needs): in the panel's own font, it asks its layout
// for the width its text needs, so that the number shows whole and readable.

#include <QLineEdit>

namespace ponderel_app {

class WholeNumberEdit : public QLineEdit {
public:
    WholeNumberEdit();

    // As wide as the text needs; room beyond that is the layout's to share.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }
};

}  // namespace ponderel_app
