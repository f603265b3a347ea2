// The explorer's tree and toolbar, evolutions added through the File menu, the
// automatic plot texts, the mixed export, the flutter table's window road and
// workspaces saved and opened again.

#include <filesystem>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "tests/vibrascan/app/data/replaced_text.h"
#include "tests/vibrascan/app/vibrascan_program.h"
#include "vibrascan/app/data/program_state.h"
#include "vibrascan/app/data/workspace_file.h"
#include "vibrascan/app/explorer_window.h"
#include "vibrascan/controls/emf_rich_text_box.h"
#include "vibrascan/controls/plot_pane.h"
#include "vibrascan/controls/x_axis.h"
#include "views/ui_services.h"

using namespace vibrascan_test;
using vibrascan::EvmPlot;
using namespace std::string_literals;

namespace {

// Started with the .evm (three modes, Id 1) and the .ev2 (two modes, Id 2).
struct TwoEvolutions : Program {
    TwoEvolutions() : Program({fixture("three_modes.evm"), fixture("current.ev2")}) {}

    vibrascan::ExplorerWindow& explorer() { return window.explorerWindow(); }
    QTreeWidget& tree() { return explorer().tvwEvolExplorer(); }
    QTreeWidgetItem* node(const char* key) { return explorer().node(QString::fromLatin1(key)); }
    void press(const char* key)
    {
        explorer().tbrEvolExp().findChild<QAction*>(QString::fromLatin1(key))->trigger();
    }
    QStringList children(const char* key)
    {
        QStringList texts;
        for (int i = 0; i < node(key)->childCount(); ++i)
            texts << node(key)->child(i)->text(0);
        return texts;
    }
    std::shared_ptr<vibrascan::EVM> evolution(int position)
    {
        return window.state().EvolCollection.items().at(std::size_t(position));
    }
};

// Copies of the example evolutions and workspace in a folder of their own.
struct ExampleCopies {
    QTemporaryDir folder;
    std::string path(const char* name) const { return folder.filePath(QString::fromLatin1(name)).toStdString(); }
    ExampleCopies()
    {
        const std::filesystem::path examples =
            std::filesystem::path(FIXTURES_DIR).parent_path().parent_path() / "examples" / "vibrascan";
        for (const char* name :
             {"tp100_sym_hf.evm", "tp100_sym_lf_old.ev2", "tp100_sym_hf_soft_aileron.ev2", "tp100_flutter.vsw"})
            std::filesystem::copy_file(examples / name, path(name));
    }
};

// "file:mode" of each series of a plot, from the evolution the mode belongs to.
QStringList curvesOf(const EvmPlot& plot)
{
    QStringList curves;
    for (const auto& series : plot.SeriesCollection())
        curves << QString::fromStdString(series->AeMode->Parent.lock()->Name) + QStringLiteral(":") +
                      QString::number(series->AeMode->Id);
    return curves;
}

}  // namespace

class ExplorerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { home = std::make_unique<ConfigHome>(); }

    void showsTheLoadedEvolutionsAndPlots()
    {
        TwoEvolutions program;
        QCOMPARE(program.tree().topLevelItem(0)->text(0), QStringLiteral("Untitled (Untitled.vsw)"));
        QVERIFY(program.tree().topLevelItem(0)->isExpanded());
        QCOMPARE(program.children("Evols"), (QStringList{"three_modes.evm", "current.ev2"}));
        QTreeWidgetItem* ev2 = program.node("current.ev2");
        QCOMPARE(ev2->childCount(), 5);
        QCOMPARE(program.node("current.ev2_airplane")->child(0)->text(0), QStringLiteral("TP-100"));
        QCOMPARE(program.node("current.ev2_mach")->child(0)->text(0), QStringLiteral("0.8"));
        QCOMPARE(program.node("current.ev2_legend")->child(0)->text(0), QStringLiteral("Nominal"));
        QCOMPARE(program.children("Plots"), QStringList{"Plot1"});
        QVERIFY(program.node("Plot1")->font(0).bold());
        QVERIFY(!program.node("Date_Created")->child(0)->text(0).isEmpty());
    }

    void selectsRemovesAndSetsTheReference()
    {
        TwoEvolutions program;
        // Ctrl-marked evolutions and the selected one each give their first mode.
        program.tree().setCurrentItem(program.node("Gener"));
        program.node("three_modes.evm")->setSelected(true);
        program.node("current.ev2")->setSelected(true);
        program.press("Select");
        QCOMPARE(program.active().SeriesCollection().size(), std::size_t(2));
        QCOMPARE(program.grid().Rows(), 3);
        QCOMPARE(program.grid().TextMatrix(2, 1), QStringLiteral("current.ev2"));

        program.tree().setCurrentItem(program.node("current.ev2"));
        program.window.explorerWindow().SetAsRef();
        QCOMPARE(program.window.state().RefEvol, program.evolution(1));
        QVERIFY(program.node("current.ev2")->font(0).bold());
        QVERIFY(!program.node("Plot1")->font(0).bold());

        // A node that is no evolution leaves the reference as it is.
        program.tree().setCurrentItem(program.node("Plots"));
        program.window.explorerWindow().SetAsRef();
        QCOMPARE(program.window.state().RefEvol, program.evolution(1));

        // Removing an evolution takes its series out of every plot.
        program.press("CopyPlot");
        program.tree().setCurrentItem(program.node("three_modes.evm"));
        program.press("Remove");
        QCOMPARE(program.window.state().EvolCollection.size(), std::size_t(1));
        QCOMPARE(program.children("Evols"), QStringList{"current.ev2"});
        for (const EvmPlot* plot : program.plots().evpVgf()) {
            QCOMPARE(plot->SeriesCollection().size(), std::size_t(1));
            QCOMPARE(plot->SeriesCollection().front()->AeMode->Parent.lock(), program.evolution(0));
        }
        QCOMPARE(program.grid().Rows(), 2);
    }

    // The curves on screen follow the series of the active plot wherever
    // those change: the explorer's "Select" and "Remove", "Select Multiple Modes".
    void thePlotFollowsItsSeries()
    {
        TwoEvolutions program;
        const EvmPlot& plot = program.active();
        auto pixels = [&plot](const QColor& colour) {
            int n = 0;
            for (const QImage& surface : {plot.vfPlot()->surface(), plot.vgPlot()->surface()})
                for (int y = 0; y < surface.height(); ++y)
                    for (int x = 0; x < surface.width(); ++x)
                        n += surface.pixelColor(x, y) == colour;
            return n;
        };
        // New series take the table's colours in turn, here from blue on.
        program.window.state().nextColour = 1;
        const QColor evmColour(Qt::blue);
        const QColor ev2Colour(0, 128, 0);
        program.tree().setCurrentItem(program.node("three_modes.evm"));
        program.node("current.ev2")->setSelected(true);
        program.press("Select");
        const int oneEvmMode = pixels(evmColour);
        QVERIFY(oneEvmMode > 0);
        QVERIFY(pixels(ev2Colour) > 0);

        program.tree().setCurrentItem(program.node("current.ev2"));
        program.press("Remove");
        QCOMPARE(pixels(ev2Colour), 0);
        const int evmAlone = pixels(evmColour);  // where the removed curve lay over it too
        QVERIFY(evmAlone >= oneEvmMode);

        program.tree().setCurrentItem(program.node("three_modes.evm"));
        program.ui.popupChoices.push_back(1);
        program.tree().customContextMenuRequested(QPoint(5, 5));
        auto* all = program.find<QListWidget>("lst_AllModes");
        all->item(1)->setSelected(true);
        all->item(2)->setSelected(true);
        program.click("cmd_Add");
        program.click("cmd_Ok");
        QCOMPARE(plot.SeriesCollection().size(), std::size_t(3));
        QVERIFY(pixels(QColor(Qt::red)) > 0);
        QVERIFY(pixels(QColor(0, 191, 191)) > 0);
    }

    void addsRenamesAndRemovesPlots()
    {
        TwoEvolutions program;
        program.press("AddPlot");
        program.press("AddPlot");
        QCOMPARE(program.children("Plots"), (QStringList{"Plot1", "Plot2", "Plot3"}));
        QVERIFY(!program.node("Plot2")->font(0).bold());

        // A name in use anywhere in the tree is refused.
        program.node("Plot2")->setText(0, QStringLiteral("Airplane"));
        QCOMPARE(program.ui.messages.back().text, QStringLiteral("This name already exist. Please, select another one."));
        QCOMPARE(program.node("Plot2")->text(0), QStringLiteral("Plot2"));
        program.node("Plot2")->setText(0, QStringLiteral("Wing"));
        QCOMPARE(program.active().Caption(), QStringLiteral("Wing"));
        QCOMPARE(program.plots().windowTitle(), QStringLiteral("Wing"));
        QVERIFY(program.node("Wing")->font(0).bold());

        // Removing the active plot activates the first one; the first stays.
        program.tree().setCurrentItem(program.node("Wing"));
        program.press("RemovePlot");
        QCOMPARE(program.children("Plots"), (QStringList{"Plot1", "Plot3"}));
        QCOMPARE(program.active().Caption(), QStringLiteral("Plot1"));
        program.tree().setCurrentItem(program.node("Plot1"));
        program.press("RemovePlot");
        QCOMPARE(program.plots().evpVgf().size(), std::size_t(2));
    }

    void editsParametersInTheTree()
    {
        TwoEvolutions program;
        program.node("current.ev2_mach")->child(0)->setText(0, QStringLiteral("0,85"));
        QCOMPARE(program.evolution(1)->Param.Mach, 0.85f);
        program.node("current.ev2_mach")->child(0)->setText(0, QStringLiteral("fast"));
        QCOMPARE(program.evolution(1)->Param.Mach, 0.85f);
        QCOMPARE(program.node("current.ev2_mach")->child(0)->text(0), QStringLiteral("0.85"));
        program.node("current.ev2_airplane")->child(0)->setText(0, QStringLiteral("VNT170"));
        QCOMPARE(program.evolution(1)->Param.Airplane, std::string("VNT170"));
    }

    // Files already loaded or unreadable are refused, in one message; every
    // other one gets a tree branch and a grid row.
    void addsEvolutionsThroughTheFileMenu()
    {
        TwoEvolutions program;
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("copy.evm"));
        QVERIFY(QFile::copy(QString::fromStdString(fixture("three_modes.evm")), copy));
        const QString bad = folder.filePath(QStringLiteral("bad.evm"));
        QVERIFY(QFile::copy(QString::fromStdString(fixture("current.ev2")), bad));
        const QString after = folder.filePath(QStringLiteral("after.ev2"));
        QVERIFY(QFile::copy(QString::fromStdString(fixture("current.ev2")), after));
        program.ui.files.push_back(QStringList{QString::fromStdString(fixture("current.ev2")), bad, copy, after}.join(
            QLatin1Char('\n')));
        program.trigger("AddMenu");
        QCOMPARE(program.ui.messages.size(), std::size_t(1));
        const QString& text = program.ui.messages.back().text;
        QVERIFY2(text.startsWith(QStringLiteral("Modal Evolution [current.ev2] Already Loaded.\n\n"
                                                "Modal evolution file not read:\n") +
                                 bad),
                 qPrintable(text));
        QCOMPARE(program.children("Evols"), (QStringList{"three_modes.evm", "current.ev2", "copy.evm", "after.ev2"}));
        QCOMPARE(program.grid().Rows(), 3);
        QCOMPARE(program.grid().TextMatrix(1, 1), QStringLiteral("copy.evm"));
        QCOMPARE(program.grid().TextMatrix(1, 3), QStringLiteral("7"));
        QCOMPARE(program.grid().TextMatrix(2, 1), QStringLiteral("after.ev2"));
        program.ui.files.push_back(QString());
        program.trigger("AddMenu");
        QCOMPARE(program.window.state().EvolCollection.size(), std::size_t(4));
    }

    void opensDroppedFilesInTheirOrder()
    {
        Program program;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(fixture("current.ev2"))),
                      QUrl::fromLocalFile(QString::fromStdString(fixture("three_modes.evm")))});
        QWidget* viewport = program.window.explorerWindow().tvwEvolExplorer().viewport();
        const auto dropData = [viewport](QMimeData& dropped) {
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &enter);
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &drop);
        };
        dropData(data);
        const auto& items = program.window.state().EvolCollection.items();
        QCOMPARE(items.size(), std::size_t(2));
        QCOMPARE(items[0]->Name, std::string("current.ev2"));
        QCOMPARE(items[1]->Name, std::string("three_modes.evm"));
        QCOMPARE(program.window.explorerWindow().node(QStringLiteral("Evols"))->childCount(), 2);

        // Files dropped together that are refused are told together.
        QMimeData again;
        again.setUrls({QUrl::fromLocalFile(QString::fromStdString(fixture("current.ev2"))),
                       QUrl::fromLocalFile(QString::fromStdString(fixture("three_modes.evm")))});
        dropData(again);
        QCOMPARE(program.ui.messages.size(), std::size_t(1));
        QCOMPARE(program.ui.messages[0].text, QStringLiteral("Modal Evolution [current.ev2] Already Loaded.\n\n"
                                                             "Modal Evolution [three_modes.evm] Already Loaded."));
    }

    // Without an aircraft information file the header and the reference
    // speeds say so, before blaming the mass configuration.
    void autoTextsWithoutAircraftInformationSaySo()
    {
        for (const char* button : {"btnMakHead", "btnAutoRef"}) {
            TwoEvolutions program;
            program.tree().setCurrentItem(program.node("current.ev2"));
            program.window.explorerWindow().SetAsRef();
            const QString before = program.active().Header()->Text();
            program.click(button);
            QCOMPARE(program.ui.messages.size(), 1u);
            QCOMPARE(program.ui.messages[0].text,
                     QStringLiteral("No aircraft information file is set: Tools > Options ..."));
            QCOMPARE(program.active().Header()->Text(), before);
        }
    }

    void fillsHeaderReferenceSpeedsAndLegend()
    {
        TwoEvolutions program;
        program.find<QLineEdit>("txtAcInfo")->setText(QString::fromStdString(fixture("aircraft.inp")));
        program.window.optionsDialog().LoadAcInfo();
        auto* mechanisms = program.find<QComboBox>("cmbFlutMech");
        QCOMPARE(mechanisms->count(), 2);

        program.click("btnMakHead");
        QCOMPARE(program.ui.messages.back().text, QStringLiteral("Please select a reference modal evolution."));
        program.tree().setCurrentItem(program.node("current.ev2"));
        program.window.explorerWindow().SetAsRef();
        // The file's mass configuration is not in the aircraft information.
        const QString before = program.active().Header()->Text();
        program.click("btnMakHead");
        QCOMPARE(program.ui.messages.back().text,
                 QStringLiteral("Please type a valid mass configurarion in ref. modal evolution."));
        QCOMPARE(program.active().Header()->Text(), before);
        program.node("current.ev2_mass")->child(0)->setText(0, QStringLiteral("A"));
        program.find<QTextEdit>("txtTitle")->setPlainText(QStringLiteral("Wing flutter"));
        program.click("btnMakHead");
        QCOMPARE(program.active().Header()->Text(),
                 QStringLiteral("TP-100 - Configuration A\r\nPK Method - Mach No. 0.80\r\nWing flutter"));

        const std::size_t told = program.ui.messages.size();
        program.click("btnAutoRef");
        QCOMPARE(program.ui.messages.size(), told);  // 350, 420 and 470.5 lie on the speed axis
        // Speeds beyond the axis are put on it all the same, and told.
        const vibrascan::PlotScale scale = program.active().GetScale();
        program.active().SetScale(100, 400, scale.fmin, scale.fmax, scale.gmin, scale.gmax);
        program.click("btnAutoRef");
        QCOMPARE(program.active().velAxis()->refs().size(), 3u);
        QCOMPARE(program.ui.messages.size(), told + 1);
        QCOMPARE(program.ui.messages.back().text,
                 QStringLiteral("The reference speeds 420 (VD), 470.5 (VL) lie outside the speed axis (100 to 400) "
                                "and are not drawn: Set Scale can take them in."));
        mechanisms->setCurrentIndex(1);
        program.find<QRadioButton>("optFlutMecShort")->click();
        QCOMPARE(program.active().Mechanism()->Text(), QStringLiteral("AIL"));
        QCOMPARE(program.active().fthicks(), std::int16_t(4));
        QCOMPARE(program.active().GetScale().fmax, 25.0f);

        // The legend column from the legend entries, then the coloured box.
        program.addSeries({program.evolution(1)->Modes.front()});
        program.addSeries({program.evolution(0)->Modes.front()});
        program.plots().ActivatePlot(&program.active());
        program.find<QLineEdit>("txtLegIdx")->setText(QStringLiteral("1"));
        program.click("btnFilltLeg");
        QCOMPARE(program.ui.messages.back().text, QStringLiteral("There is not 1\u00aa legend entry"));
        QCOMPARE(program.grid().TextMatrix(1, 5), QStringLiteral("Nominal"));
        QCOMPARE(program.grid().TextMatrix(2, 5), QString());
        program.click("btnPlotLeg");
        QCOMPARE(program.active().Legend()->Text(), QStringLiteral("[1] Nominal\r\n"));
        QCOMPARE(program.active().Legend()->Font().pointSize(), 14);
        program.active().Legend()->setSelStart(1);
        program.active().Legend()->setSelLength(5);
        QCOMPARE(program.active().Legend()->SelColor(), std::optional<std::int32_t>(vibrascan::ModeColorTable[0]));
    }

    // The loaded modes keep their own numbers.
    void exportsTheMixedEvolution()
    {
        TwoEvolutions program;
        program.addSeries({program.evolution(0)->Modes[2]});
        program.addSeries({program.evolution(1)->Modes[1]});
        program.plots().ActivatePlot(&program.active());
        program.grid().setTextMatrix(1, 2, QStringLiteral("12"));
        program.grid().setTextMatrix(1, 3, QStringLiteral("3"));
        program.grid().setTextMatrix(2, 2, QStringLiteral("14"));
        program.grid().setTextMatrix(2, 3, QStringLiteral("2"));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("both.mix"));
        program.ui.files.push_back(file);
        program.trigger("ExportMenu");
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(program.evolution(0)->Modes[2]->Id, std::int16_t(3));
        QCOMPARE(program.evolution(1)->Modes[1]->Id, std::int16_t(2));
        QCOMPARE(program.status(), QStringLiteral("Ready"));

        // A name typed without suffix gets ".mix", as in the other save dialogs.
        program.ui.files.push_back(folder.filePath(QStringLiteral("mix1")));
        program.trigger("ExportMenu");
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("mix1.mix"))));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("mix1"))));

        // A mode the evolution lacks is told as the row's choice against what
        // the evolution holds, before the dialog.
        program.grid().setTextMatrix(2, 3, QStringLiteral("9"));
        program.trigger("ExportMenu");
        QCOMPARE(program.ui.messages.back().text, QStringLiteral("Row 2 names mode 9; current.ev2 holds modes 1 to 2."));
        QCOMPARE(program.ui.messages.back().caption, QStringLiteral("Vibrascan"));
        QCOMPARE(program.ui.fileFilters.size(), std::size_t(2));
        program.grid().setTextMatrix(2, 3, QStringLiteral("2"));

        // A row naming another evolution is refused before the dialog.
        program.grid().setTextMatrix(1, 1, QStringLiteral("current.ev2"));
        program.trigger("ExportMenu");
        QVERIFY(program.ui.messages.back().text.startsWith(QStringLiteral("Error #")));
        QCOMPARE(program.ui.fileFilters.size(), std::size_t(2));
    }

    void writesTheFlutterTableAndOpensIt()
    {
        TwoEvolutions program;
        QStringList opened;
        bool desktopOpens = true;
        program.window.setDocumentOpener([&](const QString& file) {
            opened << file;
            return desktopOpens;
        });
        program.addSeries({program.evolution(1)->Modes.front()});
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("flutter.xlsx"));

        // Cancelling a question ends the command before anything is asked for.
        program.ui.texts = {QStringLiteral("0")};
        program.trigger("mnuFlutCalc");
        QCOMPARE(program.ui.textPrompts.size(), std::size_t(2));
        QVERIFY(program.ui.fileFilters.empty());
        program.ui.texts = {QStringLiteral("zero")};
        program.trigger("mnuFlutCalc");
        QVERIFY(program.ui.messages.back().text.contains(QStringLiteral("Type mismatch")));

        program.ui.texts = {QStringLiteral("0"), QStringLiteral("700")};
        program.ui.files.push_back(file);
        program.trigger("popFlutCalc");
        QVERIFY(QFileInfo(file).size() > 0);
        QCOMPARE(opened, QStringList{file});
        QVERIFY(program.ui.messages.back().text.contains(QStringLiteral("Type mismatch")));

        // A desktop without a program for the workbook: the user learns where it is.
        desktopOpens = false;
        QFile::remove(file);
        program.ui.texts = {QStringLiteral("0"), QStringLiteral("700")};
        program.ui.files.push_back(file);
        program.trigger("mnuFlutCalc");
        QVERIFY(QFileInfo(file).size() > 0);
        QCOMPARE(program.ui.messages.back().text,
                 QStringLiteral("The flutter table was written to\n%1\nbut no program of the desktop opened it.")
                     .arg(file));
        QCOMPARE(program.ui.messages.back().caption, QStringLiteral("Vibrascan"));

        // A workbook made read-only, its replacement confirmed in the dialog:
        // the error says so, nothing is written or opened.
        const QStringList openedBefore = opened;
        QFile::remove(file);
        QFile(file).open(QIODevice::WriteOnly);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        program.ui.texts = {QStringLiteral("0"), QStringLiteral("700")};
        program.ui.files.push_back(file);
        program.trigger("mnuFlutCalc");
        QVERIFY2(program.ui.messages.back().text.endsWith(
                     QStringLiteral("Cannot write \"%1\": the file is read-only.").arg(file)),
                 qPrintable(program.ui.messages.back().text));
        QCOMPARE(QFileInfo(file).size(), 0);
        QCOMPARE(opened, openedBefore);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // An .evm has no Mach number: the question says so, naming the file, Cancel
    // on it ends the command with nothing written and nothing said, a Mach
    // number not above 0 is refused with its error, a number typed writes it.
    void aCancelledMachQuestionEndsTheTableSilently()
    {
        TwoEvolutions program;
        program.window.setDocumentOpener([](const QString&) { return true; });
        program.addSeries({program.evolution(0)->Modes.front()});
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("flutter.xlsx"));
        program.ui.texts = {QStringLiteral("0"), QStringLiteral("700")};
        program.ui.files.push_back(file);
        program.trigger("mnuFlutCalc");
        QCOMPARE(program.ui.textPrompts.size(), std::size_t(3));
        QCOMPARE(program.ui.textPrompts[2],
                 QStringLiteral("Vibrascan does not know the Mach No. of three_modes.evm.\n"
                                "Please enter manually or use EV2 files."));
        QVERIFY(program.ui.messages.empty());
        QVERIFY(program.ui.fileFilters.empty());
        QVERIFY(!QFileInfo::exists(file));

        program.ui.texts = {QStringLiteral("0"), QStringLiteral("700"), QStringLiteral("-0.8")};
        program.trigger("mnuFlutCalc");
        QCOMPARE(program.ui.messages.size(), std::size_t(1));
        QVERIFY2(program.ui.messages[0].text.contains(
                     QStringLiteral("the Mach number typed for three_modes.evm is not above 0 (-0.8)")),
                 qPrintable(program.ui.messages[0].text));
        QVERIFY(program.ui.fileFilters.empty());
        QVERIFY(!QFileInfo::exists(file));
        program.ui.messages.clear();

        program.ui.texts = {QStringLiteral("0"), QStringLiteral("700"), QStringLiteral("0.8")};
        program.trigger("mnuFlutCalc");
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY(program.ui.messages.empty());
    }

    // A workspace that cannot be written leaves the tree naming the workspace
    // it named, with its date of change; at exit the session stays open.
    void aWorkspaceThatIsNotWrittenKeepsItsNameAndDate()
    {
        QTemporaryDir folder;
        TwoEvolutions program;
        program.addSeries({program.evolution(0)->Modes[1]});
        const QString name = program.tree().topLevelItem(0)->text(0);
        const QString modified = program.node("Date_Modified")->child(0)->text(0);
        const QString lost = folder.filePath(QStringLiteral("no_such_folder/lost.vsw"));
        program.ui.files.push_back(lost);
        program.press("Save");
        QCOMPARE(program.ui.messages.size(), std::size_t(1));
        QCOMPARE(program.tree().topLevelItem(0)->text(0), name);
        QCOMPARE(program.node("Date_Modified")->child(0)->text(0), modified);

        program.ui.answers = {common::Answer::Save};
        program.ui.files.push_back(lost);
        QVERIFY(!program.window.close());
        QCOMPARE(program.ui.messages.size(), std::size_t(2));
        QCOMPARE(program.tree().topLevelItem(0)->text(0), name);
        QCOMPARE(program.node("Date_Modified")->child(0)->text(0), modified);
    }

    void aSavedWorkspaceComesBackInAFreshProgram()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("flutter.vsw"));
        {
            TwoEvolutions program;
            program.node("AnaDesc")->child(0)->setText(0, QStringLiteral("wing study"));
            program.addSeries({program.evolution(0)->Modes[1]});
            program.active().Header()->setText(QStringLiteral("first\r\nsecond"));
            program.active().setVLabel(QStringLiteral("EAS"));
            program.active().SetScale(100, 600, 0, 20, 0, 0.2f);
            program.press("AddPlot");
            program.plots().ActivatePlot(program.plots().evpVgf()[1]);
            program.addSeries({program.evolution(1)->Modes[0]});
            program.active().SeriesCollection().front()->LegendText = QStringLiteral("nominal; run 2");
            program.ui.files.push_back(file);
            program.press("Save");
            QCOMPARE(program.tree().topLevelItem(0)->text(0), QStringLiteral("flutter"));
            QVERIFY(!program.node("Date_Modified")->child(0)->text(0).isEmpty());
        }
        Program program;
        program.ui.files.push_back(file);
        program.window.explorerWindow().findChild<QAction*>(QStringLiteral("Open"))->trigger();
        QCOMPARE(program.window.state().EvolCollection.size(), std::size_t(2));
        QCOMPARE(program.window.explorerWindow().valueOf(QStringLiteral("AnaDesc")), QStringLiteral("wing study"));
        const auto& plots = program.plots().evpVgf();
        QCOMPARE(plots.size(), std::size_t(2));
        QCOMPARE(plots[0]->Caption(), QStringLiteral("Plot1"));
        QCOMPARE(plots[0]->Header()->Text(), QStringLiteral("first\r\nsecond"));
        QCOMPARE(plots[0]->vLabel(), QStringLiteral("EAS"));
        QCOMPARE(plots[0]->GetScale().vmax, 600.0f);
        QCOMPARE(plots[0]->SeriesCollection().size(), std::size_t(1));
        QCOMPARE(plots[0]->SeriesCollection().front()->AeMode->Id, std::int16_t(2));
        QCOMPARE(plots[1]->Caption(), QStringLiteral("Plot2"));
        QCOMPARE(plots[1]->SeriesCollection().front()->LegendText, QStringLiteral("nominal; run 2"));
        QCOMPARE(plots[1]->SeriesCollection().front()->IthMpf, 1);
        QVERIFY(program.window.explorerWindow().node(QStringLiteral("Plot2")));
        QCOMPARE(program.grid().Rows(), 2);
    }

    // The Windows program leaves its texts in its code page ("Höhenruder",
    // "5°" a byte a character): the explorer, the grid and the legend show
    // their characters, and a workspace saved keeps them, shown again when it
    // is opened in a fresh program. A file copied from Windows whose name
    // holds such a byte is saved in the workspace by the name's characters,
    // and opened again.
    void windowsTextIsShownAndKeptThroughAWorkspace()
    {
        QTemporaryDir folder;
        const std::string ev2 = folder.filePath(QStringLiteral("windows.ev2")).toStdString();
        // Qt cannot remove a name that is no UTF-8 with its folder.
        const struct RemovedAtEnd {
            std::string path;
            ~RemovedAtEnd() { std::filesystem::remove(path); }
        } byteNamed{folder.path().toStdString() + "/H\xF6he.evm"};
        std::filesystem::copy_file(fixture("three_modes.evm"), byteNamed.path);
        std::ifstream fixtureFile(fixture("current.ev2"), std::ios::binary);
        std::ofstream(ev2, std::ios::binary) << vibrascan_test::replacedEverywhere(
            std::string(std::istreambuf_iterator<char>(fixtureFile), {}),
            {{"Legend(A)=Nominal", "Legend(A)=H\xF6henruder 5\xB0, \xB5-Werte"},
             {"Airplane=TP-100", "Airplane=TP-100 \x96 H\xF6he"}});
        const QString legend = QString::fromUtf8("H\xC3\xB6henruder 5\xC2\xB0, \xC2\xB5-Werte");
        const QString file = folder.filePath(QStringLiteral("windows.vsw"));
        {
            Program program({ev2, byteNamed.path});
            vibrascan::ExplorerWindow& explorer = program.window.explorerWindow();
            QCOMPARE(explorer.node(QStringLiteral("windows.ev2_legend"))->child(0)->text(0), legend);
            QCOMPARE(explorer.node(QStringLiteral("windows.ev2_airplane"))->child(0)->text(0),
                     QString::fromUtf8("TP-100 \xE2\x80\x93 H\xC3\xB6he"));
            // The file named in the code page's bytes is shown, and found from the grid, by its characters.
            const QString byteName = QString::fromUtf8("H\xC3\xB6he.evm");
            QVERIFY(explorer.node(byteName));
            const auto& evolutions = program.window.state().EvolCollection.items();
            program.addSeries({evolutions.front()->Modes.front(), evolutions.back()->Modes.front()});
            program.plots().ActivatePlot(&program.active());
            QCOMPARE(program.grid().TextMatrix(2, 1), byteName);
            program.find<QLineEdit>("txtLegIdx")->setText(QStringLiteral("1"));
            program.click("btnFilltLeg");
            QCOMPARE(program.grid().TextMatrix(1, 5), legend);
            // The .evm file has no legend to fill its row with.
            program.ui.messages.clear();
            program.grid().setTextMatrix(2, 5, QStringLiteral("evm"));
            program.click("btnPlotLeg");
            QVERIFY2(program.ui.messages.empty(), program.ui.messages.empty() ? "" : qPrintable(program.ui.messages.front().text));
            QVERIFY(program.active().Legend()->Text().startsWith(QStringLiteral("[1] ") + legend + QStringLiteral("\r\n")));
            program.ui.files.push_back(file);
            program.trigger("mnuSaveWorkspace");
        }
        std::ifstream savedFile(file.toStdString(), std::ios::binary);
        const std::string saved(std::istreambuf_iterator<char>(savedFile), {});
        QVERIFY2(saved.find("\xEF\xBF\xBD") == std::string::npos, "no character replaced");
        QVERIFY(saved.find("H\xC3\xB6henruder 5\xC2\xB0, \xC2\xB5-Werte") != std::string::npos);
        QVERIFY(saved.find("/H\xC3\xB6he.evm\r\n") != std::string::npos);

        Program program;
        program.window.openWorkspace(file);
        QVERIFY(program.ui.messages.empty());
        QCOMPARE(program.window.state().EvolCollection.size(), std::size_t(2));
        QCOMPARE(program.active().SeriesCollection().size(), std::size_t(2));
        QCOMPARE(program.active().SeriesCollection().front()->LegendText, legend);
        QVERIFY(program.active().Legend()->Text().startsWith(QStringLiteral("[1] ") + legend + QStringLiteral("\r\n")));
        QCOMPARE(program.window.explorerWindow().node(QStringLiteral("windows.ev2_legend"))->child(0)->text(0),
                 legend);
    }

    // A damaged file, or series that name no loaded mode, change no plot.
    void aWorkspaceThatDoesNotFitIsRefused()
    {
        QTemporaryDir folder;
        const std::string truncated = folder.filePath(QStringLiteral("cut.vsw")).toStdString();
        std::ofstream(truncated, std::ios::binary) << "[GENERAL INFORMATION]\r\n[PLOTS]\r\nNoOfPlots=2\r\n";
        const std::string stranger = folder.filePath(QStringLiteral("stranger.vsw")).toStdString();
        std::ofstream(stranger, std::ios::binary)
            << "[MODAL EVOLUTION FILES]\r\nNoOfFiles=0\r\n\r\n[PLOTS]\r\nNoOfPlots=1\r\n\r\n[PLOT1]\r\n"
               "Caption=Far\r\nvelAxis=V\0" "0\0" "700\0" "7\r\ngAxis=g\0" "0\0" "0.1\0" "4\r\nfreqAxis=f\0" "0\0" "20\0" "5\r\n"
               "NoOfSeries=1\r\nSerie(1)=5\0" "1\0" "1\0" "8\0" "1\0" "0\0" "\0" "255\0" "0\r\n"s;
        TwoEvolutions program;
        for (const std::string& file : {truncated, stranger}) {
            program.window.openWorkspace(QString::fromStdString(file));
            QCOMPARE(program.plots().evpVgf().size(), std::size_t(1));
            QCOMPARE(program.active().Caption(), QStringLiteral("Plot1"));
            QVERIFY(program.active().SeriesCollection().empty());
        }
        QVERIFY(program.ui.messages[0].text.contains(QStringLiteral("NoOfFiles")) ||
                program.ui.messages[0].text.contains(QStringLiteral("PLOT1")));
        QVERIFY(program.ui.messages[1].text.contains(QStringLiteral("Serie(1)")));
    }

    // The example workspace names its files without a folder: they are taken
    // from the workspace's own folder, wherever the program runs.
    void aWorkspaceFindsItsFilesBesideIt()
    {
        const ExampleCopies examples;
        Program program;
        program.window.openWorkspace(examples.folder.filePath(QStringLiteral("tp100_flutter.vsw")));
        QVERIFY(program.ui.messages.empty());
        QCOMPARE(curvesOf(program.active()), (QStringList{"tp100_sym_hf.evm:1", "tp100_sym_lf_old.ev2:1",
                                                          "tp100_sym_hf_soft_aileron.ev2:4"}));
        for (std::size_t i = 0; i < 3; ++i)
            QCOMPARE(program.active().SeriesCollection()[i]->ColorIndex, vibrascan::ModeColorTable[i]);
        QCOMPARE(program.window.state().EvolCollection.items().at(0)->Path, examples.folder.path().toStdString());
    }

    // Each series finds the evolution its workspace lists, wherever that
    // evolution stands among the loaded ones; a missing file leaves out only
    // the series that name it.
    void aWorkspaceKeepsItsCurvesWhateverIsLoadedBefore()
    {
        const ExampleCopies examples;
        const std::string hf = examples.path("tp100_sym_hf.evm");
        const std::string lf = examples.path("tp100_sym_lf_old.ev2");
        const QString file = examples.folder.filePath(QStringLiteral("hf_lf.vsw"));
        const QStringList saved{"tp100_sym_hf.evm:1", "tp100_sym_lf_old.ev2:1", "tp100_sym_hf.evm:2"};
        {
            Program program({hf, lf});
            const auto& loaded = program.window.state().EvolCollection.items();
            for (const auto& mode : {loaded[0]->Modes[0], loaded[1]->Modes[0], loaded[0]->Modes[1]})
                program.addSeries({mode});
            QCOMPARE(curvesOf(program.active()), saved);
            program.ui.files.push_back(file);
            program.trigger("mnuSaveWorkspace");
        }
        const struct {
            std::vector<std::string> before;
            int messages;  // one "Already Loaded" for the evolutions of the workspace loaded before
        } starts[] = {
            {{}, 0},
            {{lf}, 1},
            {{examples.path("tp100_sym_hf_soft_aileron.ev2"), lf}, 1},
            {{hf, lf}, 1},
        };
        for (const auto& start : starts) {
            Program program(start.before);
            program.window.openWorkspace(file);
            QCOMPARE(curvesOf(program.active()), saved);
            QCOMPARE(int(program.ui.messages.size()), start.messages);
            QCOMPARE(program.grid().Rows(), 4);
        }

        std::filesystem::remove(hf);
        Program program({lf});
        program.window.openWorkspace(file);
        QCOMPARE(curvesOf(program.active()), QStringList{"tp100_sym_lf_old.ev2:1"});
        const QString leftOut = program.ui.messages.back().text;
        QVERIFY2(leftOut.contains(QStringLiteral("PLOT1, Serie(1): File(1) \"%1\" is not loaded.")
                                      .arg(QString::fromStdString(hf))),
                 qPrintable(leftOut));
        QVERIFY(leftOut.contains(QStringLiteral("PLOT1, Serie(3): File(1)")));
        QVERIFY(!leftOut.contains(QStringLiteral("Serie(2)")));
    }

    // A workspace of thirty files that do not read: the files refused and the
    // series left out are told in a box each, the first few named and the
    // others summed up, and the program's own message boxes keep within the
    // screen.
    void aWorkspaceOfThirtyUnreadableFilesIsToldInBoxesWithinTheScreen()
    {
        QTemporaryDir folder;
        std::ifstream in(FIXTURES_DIR "/cfd/picture.png", std::ios::binary);
        const std::string picture(std::istreambuf_iterator<char>(in), {});
        vibrascan::Workspace workspace;
        vibrascan::WorkspacePlot& plot = workspace.plots.emplace_back();
        plot.caption = "Plot1";
        plot.velocity = {"V", 100.0f, 700.0f, 6};
        plot.frequency = {"f", 0.0f, 8.0f, 4};
        plot.damping = {"g", -0.1f, 0.06f, 4};
        for (int k = 1; k <= 30; ++k) {
            const std::string name = "run_" + std::to_string(k) + ".evm";
            std::ofstream(folder.filePath(QString::fromStdString(name)).toStdString(), std::ios::binary) << picture;
            workspace.files.push_back(name);
            plot.series.push_back({k, 1, "", 4, 1, 0, name, 0, 0});
        }
        const QString file = folder.filePath(QStringLiteral("thirty.vsw"));
        QVERIFY(!vibrascan::writeWorkspace(workspace, file.toStdString()));

        Program program;
        gui::QtUiServices shownByTheProgram;
        std::vector<QRect> frames;
        std::vector<QString> shownTexts;
        program.ui.onMessage = [&](const testing_support::ShownBox& message) {
            QTimer::singleShot(0, [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                        frames.push_back(box->frameGeometry());
                        shownTexts.push_back(box->text());
                        box->accept();
                    }
            });
            shownByTheProgram.message(&program.window, message.text, message.caption, common::MessageIcon::Error);
        };
        program.window.openWorkspace(file);

        QCOMPARE(program.ui.messages.size(), 2u);
        const QString& refused = program.ui.messages[0].text;
        QCOMPARE(refused.count(QStringLiteral("Modal evolution file not read:")), 2);
        QVERIFY2(refused.contains(QStringLiteral("\n\nAnd 28 more files were not loaded:\n") +
                                  folder.filePath(QStringLiteral("run_3.evm")) +
                                  QStringLiteral(" (Invalid procedure call or argument)\n")),
                 qPrintable(refused));
        const QString& leftOut = program.ui.messages[1].text;
        QCOMPARE(leftOut.count(QLatin1Char('\n')), 6);
        QVERIFY2(leftOut.endsWith(QStringLiteral("\nand 25 more.")), qPrintable(leftOut));

        QCOMPARE(frames.size(), 2u);
        const QRect screen = program.window.screen()->availableGeometry();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            QVERIFY2(frames[i].height() <= screen.height() && frames[i].width() <= screen.width(),
                     qPrintable(QStringLiteral("%1 x %2").arg(frames[i].width()).arg(frames[i].height())));
            QVERIFY2(shownTexts[i].count(QLatin1Char('\n')) < 24, qPrintable(shownTexts[i]));
        }
    }

    // Written only when asked for, to the path given.
    void screenshot()
    {
        const QString out = qEnvironmentVariable("VIBRASCAN_SCREENSHOT");
        if (out.isEmpty())
            QSKIP("no screenshot asked for");
        TwoEvolutions program;
        program.window.resize(1280, 1000);
        QTest::qWait(50);
        program.window.wndDefLayout();
        program.tree().setCurrentItem(program.node("current.ev2"));
        program.window.explorerWindow().SetAsRef();
        program.node("Evols")->setExpanded(true);
        program.node("current.ev2")->setExpanded(true);
        program.find<QLineEdit>("txtAcInfo")->setText(QString::fromStdString(fixture("aircraft.inp")));
        program.window.optionsDialog().LoadAcInfo();
        program.node("current.ev2_mass")->child(0)->setText(0, QStringLiteral("A"));
        program.click("btnMakHead");
        program.click("btnAutoRef");
        program.trigger("mnuAddDamp");
        program.click("sdampBtn");
        program.find<QDialog>("dlgDampLine")->close();
        for (const auto& evolution : program.window.state().EvolCollection.items())
            program.addSeries({evolution->Modes.front()});
        program.plots().ActivatePlot(&program.active());
        QTest::qWait(100);
        QVERIFY(program.window.grab().save(out));
    }

    // The README's picture of the example workspace, written only when asked
    // for, to the path given.
    void exampleWorkspaceScreenshot()
    {
        const QString out = qEnvironmentVariable("VIBRASCAN_WORKSPACE_SCREENSHOT");
        if (out.isEmpty())
            QSKIP("no screenshot asked for");
        const ExampleCopies examples;
        Program program;
        program.window.resize(1200, 768);
        QTest::qWait(50);
        program.window.wndDefLayout();
        program.window.openWorkspace(QString::fromStdString(examples.path("tp100_flutter.vsw")));
        program.window.explorerWindow().node(QStringLiteral("Evols"))->setExpanded(true);
        program.plots().ActivatePlot(&program.active());
        QTest::qWait(100);
        QVERIFY(program.window.grab().save(out));
    }

    // The README's picture of an exported plot: the metafile that "Save Pic"
    // writes of the soft-aileron example with its texts, two reference speeds
    // and a damping line, written only when asked for, to the path given.
    void exportedPlotPicture()
    {
        const QString out = qEnvironmentVariable("VIBRASCAN_EMF_PICTURE");
        if (out.isEmpty())
            QSKIP("no picture asked for");
        const ExampleCopies examples;
        Program program({examples.path("tp100_sym_hf_soft_aileron.ev2")});
        program.window.resize(1520, 1000);
        QTest::qWait(50);
        program.window.wndDefLayout();
        vibrascan::ExplorerWindow& explorer = program.window.explorerWindow();
        explorer.tvwEvolExplorer().setCurrentItem(explorer.node(QStringLiteral("tp100_sym_hf_soft_aileron.ev2")));
        explorer.SetAsRef();
        program.addSeries(program.window.state().EvolCollection.items().front()->Modes);
        program.plots().ActivatePlot(&program.active());
        const std::filesystem::path aircraft =
            std::filesystem::path(FIXTURES_DIR).parent_path().parent_path() / "examples" / "vibrascan" / "Vibrascan.inp";
        program.find<QLineEdit>("txtAcInfo")->setText(QString::fromStdString(aircraft.string()));
        QVERIFY(program.window.optionsDialog().LoadAcInfo());
        program.find<QTextEdit>("txtTitle")->setPlainText(QStringLiteral("Flutter analysis"));
        program.click("btnMakHead");
        program.find<QComboBox>("cmbFlutMech")->setCurrentIndex(0);
        program.find<QRadioButton>("optFlutMecLong")->click();
        program.active().SetScale(100, 700, 0, 16, 0, 0.06f);
        program.active().setFthicks(8);
        program.trigger("mnuAddRef");
        for (const auto& [speed, caption] : {std::pair("280", "Ceiling"), std::pair("420", "VD")}) {
            program.find<QLineEdit>("posInp")->setText(QString::fromLatin1(speed));
            program.find<QLineEdit>("capInp")->setText(QString::fromLatin1(caption));
            program.click("AddRefBtn");
        }
        program.find<QDialog>("dlgRefSpeed")->close();
        program.trigger("mnuAddDamp");
        program.find<QLineEdit>("sdampInp")->setText(QStringLiteral("0.03"));
        program.find<QLineEdit>("captionInp")->setText(QStringLiteral("g = 3.00 %"));
        program.click("sdampBtn");
        program.find<QDialog>("dlgDampLine")->close();
        program.grid().setTextMatrix(1, 5, QStringLiteral("Nominal + soft aileron"));
        program.click("btnPlotLeg");
        QVERIFY(program.ui.messages.empty());
        QVERIFY(!program.active().ExportPic(out));
    }

private:
    std::unique_ptr<ConfigHome> home;
};

QTEST_MAIN(ExplorerTest)
#include "test_vibrascan_explorer.moc"
