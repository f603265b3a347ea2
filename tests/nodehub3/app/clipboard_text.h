#pragma once
// The clipboard of a test that pastes. Each test program has an X server of
// its own (tests/support/run_qt_test): no other program takes the clipboard
// between a set and the paste. A test run by hand on a shared server may still
// see the set refused ("Cannot set X11 selection owner").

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
