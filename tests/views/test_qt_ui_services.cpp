// Qt's own file dialogs as the programs open them: an open dialog offers
// every file besides its filter's entries, so that outputs named
// "run.dat_WKK" or "run.dat_wing_1.10" can be picked.

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <QtTest>

#include "views/ui_services.h"

namespace {

// Runs `inspect` on the file dialog once it is shown, then closes it.
void whenDialogShows(std::function<void(QFileDialog&)> inspect)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inspect] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        inspect(*dialog);
        dialog->reject();
    });
    poll->start(10);
}

}  // namespace

class QtUiServicesTest : public QObject {
    Q_OBJECT
private slots:
    void openDialogsOfferEveryFile_data();
    void openDialogsOfferEveryFile();
    void aSaveDialogsSuffixFollowsTheChosenType();
};

void QtUiServicesTest::openDialogsOfferEveryFile_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("text and all with a dot")
        << "Text Files (*.dat);;All Files (*.*)"
        << QStringList{"Text Files (*.dat)", "All Files (*.*)", "All files (*)"};
    QTest::newRow("one extension") << "Text Files (*.op4)" << QStringList{"Text Files (*.op4)", "All files (*)"};
    QTest::newRow("already every file") << "Decks (*.bdf *.dat);;Any (*)"
                                        << QStringList{"Decks (*.bdf *.dat)", "Any (*)"};
}

void QtUiServicesTest::openDialogsOfferEveryFile()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, offered);
    gui::QtUiServices ui;
    for (const bool several : {false, true}) {
        QStringList shown;
        whenDialogShows([&](QFileDialog& dialog) { shown = dialog.nameFilters(); });
        if (several)
            QVERIFY(ui.openFiles(nullptr, filter).isEmpty());
        else
            QVERIFY(ui.openFile(nullptr, filter, QStringLiteral("dat")).isEmpty());
        QCOMPARE(shown, offered);
    }
}

// A bare name takes the extension of the type chosen in the dialog.
void QtUiServicesTest::aSaveDialogsSuffixFollowsTheChosenType()
{
    gui::QtUiServices ui;
    QStringList suffixes;
    whenDialogShows([&](QFileDialog& dialog) {
        suffixes << dialog.defaultSuffix();
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        for (int step = 0; step < 2; ++step) {
            QTest::keyClick(types, Qt::Key_Down);
            suffixes << dialog.defaultSuffix();
        }
    });
    QVERIFY(ui.saveFile(nullptr,
                        QStringLiteral("Mixed Modal Evolution (*.mix);;New Mixed Modal Evolution (*.mx2);;"
                                       "All Files (*.*)"),
                        QStringLiteral("mix"))
                .isEmpty());
    QCOMPARE(suffixes, (QStringList{"mix", "mx2", "mix"}));
}

QTEST_MAIN(QtUiServicesTest)
#include "test_qt_ui_services.moc"
