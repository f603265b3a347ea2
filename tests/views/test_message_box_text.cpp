// A message box fits the screen whatever a reader tells in it.

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QtTest>

#include "views/message_box_text.h"

class MessageBoxTextTest : public QObject {
    Q_OBJECT
private slots:
    void aShortMessageIsShownWhole();
    void aLongMessageKeepsTheBoxWithinTheScreen_data();
    void aLongMessageKeepsTheBoxWithinTheScreen();
};

void MessageBoxTextTest::aShortMessageIsShownWhole()
{
    const QString text = QStringLiteral("\"wing_CL.dat\", line 3: the value (columns 41-48) is missing.\n\nSecond line.");
    QMessageBox box;
    gui::setFittedText(box, text);
    QCOMPARE(box.text(), text);
    QVERIFY(box.detailedText().isEmpty());
}

void MessageBoxTextTest::aLongMessageKeepsTheBoxWithinTheScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a megabyte line") << QStringLiteral("\"big.op4\", line 1: ") + QString(1 << 20, QLatin1Char('7'));
    QStringList files;
    for (int k = 1; k <= 30; ++k)
        files << QStringLiteral("\"/home/user/flutter/run_%1.evm\" cannot be read: line 7 holds no Mach number.").arg(k);
    QTest::newRow("thirty files") << files.join(QLatin1Char('\n'));
    QTest::newRow("a million short lines") << QStringLiteral("x\n").repeated(1000000);
}

void MessageBoxTextTest::aLongMessageKeepsTheBoxWithinTheScreen()
{
    QFETCH(QString, text);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Problema"), QString(), QMessageBox::Ok);
    gui::setFittedText(box, text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect screen = box.screen()->availableGeometry();
    QVERIFY2(box.frameGeometry().height() <= screen.height() / 2,
             qPrintable(QString::number(box.frameGeometry().height())));
    QVERIFY(box.frameGeometry().width() <= screen.width());
    // Nothing is lost: the details begin with the whole message.
    QVERIFY(!box.detailedText().isEmpty());
    QCOMPARE(box.detailedText().left(1000), text.left(1000));
    QVERIFY(box.text().contains(QStringLiteral("Show Details...")));
}

QTEST_MAIN(MessageBoxTextTest)
#include "test_message_box_text.moc"
