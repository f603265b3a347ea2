// A main window opens within the screen it is shown on, whatever size it asks for.

#include <QScreen>
#include <QWidget>
#include <QtTest>

#include "views/window_placement.h"

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithinTheScreen_data()
    {
        QTest::addColumn<QSize>("beyondRoom");
        QTest::newRow("too high") << QSize(-100, 300);
        QTest::newRow("too wide") << QSize(200, -100);
        QTest::newRow("fits") << QSize(-100, -100);
    }

    void opensWithinTheScreen()
    {
        QFETCH(QSize, beyondRoom);
        QWidget window;
        const QSize room = window.screen()->availableGeometry().size();
        const QSize asked = room + beyondRoom;
        window.resize(asked);
        gui::showWithinScreen(window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(window.width() <= room.width() && window.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(window.width()).arg(window.height())));
        if (beyondRoom.width() < 0 && beyondRoom.height() < 0)
            QCOMPARE(window.size(), asked);
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "test_window_placement.moc"
