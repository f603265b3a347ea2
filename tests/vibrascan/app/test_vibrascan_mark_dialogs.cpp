// The reference speed and damping line dialogs: marks added to the active plot,
// the dialogs staying open, the damping caption following the typed value.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "tests/vibrascan/app/vibrascan_program.h"
#include "vibrascan/controls/plot_pane.h"
#include "vibrascan/controls/x_axis.h"

using namespace vibrascan_test;

class MarkDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { home = std::make_unique<ConfigHome>(); }

    void addsReferenceSpeedsWithTheButtonAndWithEnter()
    {
        Program program;
        program.trigger("mnuAddRef");
        auto* dialog = program.find<QDialog>("dlgRefSpeed");
        QVERIFY(dialog->isVisible());
        program.click("AddRefBtn");
        const auto& refs = program.active().velAxis()->refs();
        QCOMPARE(refs.size(), std::size_t(1));
        QCOMPARE(refs[0].Position, 352.1f);
        QCOMPARE(refs[0].Caption, QStringLiteral("Vd"));

        auto* position = program.find<QLineEdit>("posInp");
        position->setText(QStringLiteral("410,5"));
        QTest::keyClick(position, Qt::Key_Return);
        QCOMPARE(refs.size(), std::size_t(2));
        QCOMPARE(refs[1].Position, 410.5f);
        QVERIFY(dialog->isVisible());
        QCOMPARE(position->text(), QStringLiteral("410,5"));
        QVERIFY(program.ui.messages.empty());

        // A speed beyond the speed axis is added, to be drawn once the axis
        // takes it in, and the user is told it is not drawn now.
        position->setText(QStringLiteral("800"));
        program.click("AddRefBtn");
        QCOMPARE(refs.size(), std::size_t(3));
        QCOMPARE(program.ui.messages.size(), std::size_t(1));
        QCOMPARE(program.ui.messages[0].text,
                 QStringLiteral("The reference speed 800 (Vd) lies outside the speed axis (0 to 700) and is not "
                                "drawn: Set Scale can take it in."));
        program.ui.messages.clear();

        // A speed that is no number adds nothing.
        position->setText(QStringLiteral("fast"));
        program.click("AddRefBtn");
        QCOMPARE(refs.size(), std::size_t(3));
        QVERIFY(!program.ui.messages.empty());
    }

    void theDampingCaptionFollowsTheValue()
    {
        Program program;
        program.trigger("popAddDamp");
        auto* value = program.find<QLineEdit>("sdampInp");
        auto* caption = program.find<QLineEdit>("captionInp");
        QCOMPARE(caption->text(), QStringLiteral("g = 1.00 %"));
        value->selectAll();
        QTest::keyClick(value, Qt::Key_Delete);
        QCOMPARE(program.ui.messages.back().text, QStringLiteral("Please enter a numeric value."));
        QCOMPARE(caption->text(), QString());
        QTest::keyClicks(value, QStringLiteral("0.02"));
        QCOMPARE(caption->text(), QStringLiteral("g = 2.00 %"));
        const std::size_t lines = program.active().vgPlot()->RefLines().size();
        program.click("sdampBtn");
        QCOMPARE(program.active().vgPlot()->RefLines().size(), lines + 1);
        QCOMPARE(program.active().vgPlot()->RefLines().back().Caption, QStringLiteral("g = 2.00 %"));
    }

private:
    std::unique_ptr<ConfigHome> home;
};

QTEST_MAIN(MarkDialogsTest)
#include "test_vibrascan_mark_dialogs.moc"
