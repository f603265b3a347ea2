#include "views/window_placement.h"

#include <QScreen>
#include <QWidget>

namespace gui {

void showWithinScreen(QWidget& window)
{
    const QSize room = window.screen()->availableGeometry().size();
    if (room.width() < window.width() || room.height() < window.height()) {
        window.resize(window.size().boundedTo(room));  // where no window manager maximizes
        window.showMaximized();
    } else {
        window.show();
    }
}

}  // namespace gui
