// The plot properties dialog and the multiple-mode selection: axes edited and
// refused, the values kept by a workspace, modes added in the chosen order.

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "tests/vibrascan/app/vibrascan_program.h"
#include "vibrascan/app/explorer_window.h"

using namespace vibrascan_test;

namespace {

void type(Program& program, const char* name, const QString& text)
{
    program.find<QLineEdit>(name)->setText(text);
}

}  // namespace

class PlotDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { home = std::make_unique<ConfigHome>(); }

    void editsTheAxesOfTheActivePlot()
    {
        Program program;
        program.trigger("mnuSetScale");
        auto* dialog = program.find<QDialog>("dlgPlotProp");
        QVERIFY(dialog->isVisible());
        QCOMPARE(program.find<QLineEdit>("inpVlabel")->text(), program.active().vLabel());
        QCOMPARE(program.find<QLineEdit>("inpVnthicks")->text(), QString::number(program.active().vthicks()));

        type(program, "inpVmin", QStringLiteral("150"));
        type(program, "inpVmax", QStringLiteral("650,5"));
        type(program, "inpFmax", QStringLiteral("25"));
        type(program, "inpGmax", QStringLiteral("0.15"));
        type(program, "inpVnthicks", QStringLiteral("4.5"));
        type(program, "inpFnthicks", QStringLiteral("5.5"));
        type(program, "inpGlabel", QStringLiteral("damping"));
        QTest::keyClick(program.find<QLineEdit>("inpGlabel"), Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        const vibrascan::PlotScale scale = program.active().GetScale();
        QCOMPARE(scale.vmin, 150.0f);
        QCOMPARE(scale.vmax, 650.5f);
        QCOMPARE(scale.fmax, 25.0f);
        QCOMPARE(scale.gmax, 0.15f);
        QCOMPARE(program.active().vthicks(), std::int16_t(4));
        QCOMPARE(program.active().fthicks(), std::int16_t(6));
        QCOMPARE(program.active().gLabel(), QStringLiteral("damping"));

        // The values come back from a workspace.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("axes.vsw"));
        program.ui.files.push_back(file);
        program.trigger("mnuSaveWorkspace");
        Program reopened;
        reopened.window.openWorkspace(file);
        QCOMPARE(reopened.active().GetScale().vmax, 650.5f);
        QCOMPARE(reopened.active().fthicks(), std::int16_t(6));
        QCOMPARE(reopened.active().gLabel(), QStringLiteral("damping"));
    }

    // Nothing is written when one field does not read; the dialog stays open
    // and says why: a value beyond single precision is out of range, with the
    // bound an axis keeps, and a tick count is told its range.
    void refusesRangesThatDoNotRead()
    {
        const struct {
            const char* field;
            const char* text;
            const char* otherField;  // typed too when set
            const char* otherText;
            const char* told;
        } cases[] = {
            {"inpVmin", "slow", nullptr, nullptr, "Vel. Axis Min. Scale : is not a number."},
            {"inpFmax", "1e60", nullptr, nullptr,
             "Freq. Axis Max. Scale : 1e60 is out of range; the largest value taken is 3.402823e+38."},
            {"inpVmax", "1e308", nullptr, nullptr,
             "Vel. Axis Max. Scale : 1e308 is out of range; the largest value taken is 3.402823e+38."},
            {"inpVmin", "-1e308", nullptr, nullptr,
             "Vel. Axis Min. Scale : -1e308 is out of range; the smallest value taken is -3.402823e+38."},
            {"inpVmin", "800", nullptr, nullptr, "Vel. Axis: the minimum 800 is not below the maximum 700."},
            {"inpGnthicks", "0", nullptr, nullptr, "Damping Axis N. of Thicks must be a whole number from 1 to 32767."},
            {"inpVnthicks", "40000", nullptr, nullptr,
             "Vel. Axis N. of Thicks must be a whole number from 1 to 32767."},
            // The damping pane runs from minus its maximum to it.
            {"inpGmin", "-0.2", "inpGmax", "-0.1",
             "Damping Axis: the maximum -0.1 is not above 0 (the damping pane runs from minus it to it)."}};
        for (const auto& c : cases) {
            Program program;
            const vibrascan::PlotScale before = program.active().GetScale();
            const QString label = program.active().vLabel();
            program.plots().plotPropertiesRequested();
            type(program, "inpVlabel", QStringLiteral("changed"));
            type(program, c.field, QString::fromLatin1(c.text));
            if (c.otherField)
                type(program, c.otherField, QString::fromLatin1(c.otherText));
            program.click("OKButton");
            QVERIFY2(program.find<QDialog>("dlgPlotProp")->isVisible(), c.field);
            QCOMPARE(program.ui.messages.size(), std::size_t(1));
            QCOMPARE(program.ui.messages[0].text, QString::fromLatin1(c.told));
            QCOMPARE(program.active().GetScale().vmin, before.vmin);
            QCOMPARE(program.active().GetScale().fmax, before.fmax);
            QCOMPARE(program.active().vLabel(), label);
        }
    }

    void addsTheChosenModesInOrder()
    {
        Program program({fixture("three_modes.evm")});
        vibrascan::ExplorerWindow& explorer = program.window.explorerWindow();
        explorer.tvwEvolExplorer().setCurrentItem(explorer.node(QStringLiteral("three_modes.evm")));
        program.ui.popupChoices.push_back(1);
        explorer.tvwEvolExplorer().customContextMenuRequested(QPoint(5, 5));
        auto* window = program.find<QDialog>("wndSelModes");
        QVERIFY(window->isVisible());
        auto* all = program.find<QListWidget>("lst_AllModes");
        QCOMPARE(all->count(), 3);
        all->item(2)->setSelected(true);
        program.click("cmd_Add");
        all->clearSelection();
        all->item(0)->setSelected(true);
        program.click("cmd_Add");
        program.click("cmd_Add");
        QCOMPARE(program.find<QListWidget>("lst_SelModes")->count(), 3);
        program.click("cmd_Ok");
        QVERIFY(!window->isVisible());
        QList<int> ids;
        for (const auto& series : program.active().SeriesCollection())
            ids << series->AeMode->Id;
        QCOMPARE(ids, (QList<int>{3, 1, 1}));
        QCOMPARE(program.grid().Rows(), 4);
    }

private:
    std::unique_ptr<ConfigHome> home;
};

QTEST_MAIN(PlotDialogsTest)
#include "test_vibrascan_plot_dialogs.moc"
