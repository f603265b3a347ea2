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
    void detailsTooLongToHoldSayWhatTheyLeaveOut();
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

// The details stay quick to lay out (100,000 characters): of a longer message
// they hold the first whole lines and count the rest, and the box says so.
void MessageBoxTextTest::detailsTooLongToHoldSayWhatTheyLeaveOut()
{
    // The opening of a workspace of 32,000 unreadable files.
    QStringList lines{QStringLiteral("Modal evolution file not found:\n/home/user/flutter/run_1.evm\n"),
                      QStringLiteral("And 31999 more files were not loaded:")};
    for (int k = 2; k <= 32000; ++k)
        lines << QStringLiteral("/home/user/flutter/session %1/run_%1.evm (Input past end of file)").arg(k);
    const QString text = lines.join(QLatin1Char('\n'));
    const QStringList all = text.split(QLatin1Char('\n'));
    QMessageBox box;
    gui::setFittedText(box, text);
    const QStringList details = box.detailedText().split(QLatin1Char('\n'));
    const qsizetype held = details.size() - 1;
    QVERIFY(held > 100 && held < all.size());
    QCOMPARE(details.mid(0, held), all.mid(0, held));
    QCOMPARE(details.last(), QStringLiteral("... and %1 more lines.").arg(all.size() - held));
    QVERIFY(box.detailedText().size() <= 100100);
    QVERIFY2(box.text().endsWith(QStringLiteral("(The first %1 of its %2 lines are under \"Show Details...\".)")
                                     .arg(held)
                                     .arg(all.size())),
             qPrintable(box.text()));

    // A single line longer than the details: its beginning.
    QMessageBox single;
    gui::setFittedText(single, QStringLiteral("\"big.op4\", line 1: ") + QString(1 << 20, QLatin1Char('7')) +
                                   QStringLiteral("\nsecond line"));
    QVERIFY(single.text().endsWith(QStringLiteral("(The beginning of the message is under \"Show Details...\".)")));
    QVERIFY(single.detailedText().endsWith(QStringLiteral("7777...\n... and 1 more line.")));
}

QTEST_MAIN(MessageBoxTextTest)
#include "test_message_box_text.moc"
