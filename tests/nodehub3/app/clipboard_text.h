#pragma once
// The clipboard of a test that pastes. Test programs run side by side on one
// X server, whose clipboard they share: another may take it between a set and
// the paste, or refuse the set ("Cannot set X11 selection owner").

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace nodehub3_tests {

// Puts `text` on the clipboard and waits until it holds it; false when it
// never did.
inline bool putOnClipboard(const QString& text)
{
    return QTest::qWaitFor(
        [&] {
            if (QApplication::clipboard()->text() == text)
                return true;
            QApplication::clipboard()->setText(text);
            return false;
        },
        5000);
}

}  // namespace nodehub3_tests
