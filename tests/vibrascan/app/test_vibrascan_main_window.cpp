// The main window of vibrascan: start-up from the command line, the default
// layout, the status bar and the options kept between runs.

#include <filesystem>
#include <fstream>
#include <functional>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidgetItem>

#include "tests/support/processor_time.h"
#include "tests/vibrascan/app/vibrascan_program.h"
#include "vibrascan/app/data/workspace_file.h"
#include "vibrascan/app/explorer_window.h"
#include "vibrascan/app/workspace_io.h"
#include "vibrascan/controls/emf_rich_text_box.h"
#include "vibrascan/controls/plot_pane.h"

using namespace vibrascan_test;
namespace fs = std::filesystem;

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    ConfigHome home;

    // A copy of a fixture under a folder name with a blank in it.
    std::string copied(const char* name, const char* folder)
    {
        const fs::path target = fs::path(home.path().toStdString()) / folder / name;
        fs::create_directories(target.parent_path());
        fs::copy_file(fixture(name), target, fs::copy_options::overwrite_existing);
        return target.string();
    }

    static void storeTicks(const QString& ticks)
    {
        const auto store = vibrascan::optionsStore();
        store->setValue(QStringLiteral("Options/vgfThicks"), ticks);
        store->sync();
    }

private slots:
    void init() { vibrascan::optionsStore()->clear(); }

    void opensTheEvolutionsOfTheCommandLineFromTheirOwnFolders()
    {
        const std::string evm = copied("three_modes.evm", "run one");
        const std::string ev2 = copied("current.ev2", "run two");
        Program program({evm, ev2});

        const auto& loaded = program.window.state().EvolCollection.items();
        QCOMPARE(loaded.size(), 2u);
        QCOMPARE(loaded[0]->Name, std::string("three_modes.evm"));
        QCOMPARE(loaded[0]->Path, fs::path(evm).parent_path().string());
        QCOMPARE(loaded[1]->Name, std::string("current.ev2"));
        QCOMPARE(loaded[1]->Id, 2);
        QVERIFY(program.ui.messages.empty());
        QCOMPARE(program.status(), QStringLiteral("Ready"));

        // The first plot is active, fitted and shown; its series grid is empty.
        QCOMPARE(program.plots().evpVgf().size(), 1u);
        QCOMPARE(&program.active(), program.plots().evpVgf().front());
        QVERIFY(program.active().isVisible());
        QCOMPARE(program.active().geometry(), program.plots().rect());
        QCOMPARE(program.plots().windowTitle(), QStringLiteral("Plot1"));
        QCOMPARE(program.grid().Rows(), 1);
    }

    // Every file that reads is loaded; the missing and the unreadable ones are
    // told in one message.
    void loadsTheFilesThatReadAndNamesTheOthersOnce()
    {
        const std::string missing = (fs::path(copied("three_modes.evm", "run one")).parent_path() / "absent.ev2").string();
        const fs::path bad = fs::path(home.path().toStdString()) / "bad.evm";
        {
            std::ofstream out(bad);
            out << "T\n\nR\nNUMBER OF POINTS AND MODES\n";
        }
        const std::string ev2 = copied("current.ev2", "run two");
        Program program({missing, bad.string(), ev2, copied("three_modes.evm", "run one")});

        const auto& loaded = program.window.state().EvolCollection.items();
        QCOMPARE(loaded.size(), 2u);
        QCOMPARE(loaded[0]->Name, std::string("current.ev2"));
        QCOMPARE(loaded[1]->Name, std::string("three_modes.evm"));
        QCOMPARE(program.window.explorerWindow().node(QStringLiteral("Evols"))->childCount(), 2);
        QCOMPARE(program.ui.messages.size(), 1u);
        const QString& text = program.ui.messages[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("Modal evolution file not found:\n") + QString::fromStdString(missing) +
                                 QStringLiteral("\n\nModal evolution file not read:\n") +
                                 QString::fromStdString(bad.string())),
                 qPrintable(text));
        QCOMPARE(program.status(), QStringLiteral("Ready"));
    }

    // A workspace opens alone and files of no kind the command line opens are
    // not opened: what was named and left is told, once, with why.
    void namesWhatTheCommandLineNamedAndLeft()
    {
        const fs::path examples = fs::path(FIXTURES_DIR).parent_path().parent_path() / "examples" / "vibrascan";
        const std::string evm = copied("three_modes.evm", "run one");
        {
            Program program({evm, (examples / "tp100_flutter.vsw").string()});
            QCOMPARE(program.window.explorerWindow().tvwEvolExplorer().topLevelItem(0)->text(0), QStringLiteral("tp100_flutter"));
            const auto& loaded = program.window.state().EvolCollection.items();
            QCOMPARE(loaded.size(), 3u);
            for (const auto& evolution : loaded)
                QVERIFY2(evolution->Name != "three_modes.evm", evolution->Name.c_str());
            QCOMPARE(program.ui.messages.size(), 1u);
            const QString& text = program.ui.messages[0].text;
            QVERIFY2(text.startsWith(QStringLiteral("A workspace on the command line opens alone")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("\n\"") + QString::fromStdString(evm) + QStringLiteral("\"\n")),
                     qPrintable(text));
            QCOMPARE(program.ui.messages[0].caption, QStringLiteral("Vibrascan"));
        }
        {
            Program program({"missing.dat", fixture("../cfd/picture.png"), (examples / "Vibrascan.inp").string()});
            QVERIFY(program.window.state().EvolCollection.items().empty());
            QCOMPARE(program.ui.messages.size(), 1u);
            const QString& text = program.ui.messages[0].text;
            QVERIFY2(text.startsWith(QStringLiteral("Nothing was opened")), qPrintable(text));
            for (const char* name : {"\"missing.dat\"", "picture.png\"", "Vibrascan.inp\""})
                QVERIFY2(text.contains(QLatin1String(name)), qPrintable(text));
            QCOMPARE(program.status(), QStringLiteral("Ready"));
        }
    }

    void laysTheChildWindowsOutAgainOnRequest()
    {
        Program program;
        QMdiArea& area = program.window.mdiArea();
        const int w = area.viewport()->width();
        const int h = area.viewport()->height();
        QMdiSubWindow* data = qobject_cast<QMdiSubWindow*>(program.window.dataWindow().parentWidget());
        QMdiSubWindow* plots = qobject_cast<QMdiSubWindow*>(program.plots().parentWidget());
        const QRect dataPlace(0, int(h * 0.25), w / 2, h - int(h * 0.25));
        const QRect plotPlace(w / 2, 0, w / 2, h);
        QCOMPARE(data->geometry(), dataPlace);
        QCOMPARE(plots->geometry(), plotPlace);

        data->setGeometry(40, 30, 200, 150);
        plots->setGeometry(10, 10, 300, 200);
        program.trigger("mnuDefLayout");
        QCOMPARE(data->geometry(), dataPlace);
        QCOMPARE(plots->geometry(), plotPlace);
        // The plot follows its window.
        QCOMPARE(program.active().size(), program.plots().size());

        program.trigger("TileVertMenu");
        QCOMPARE(data->geometry().top(), plots->geometry().top());
        QVERIFY(data->geometry().right() < plots->geometry().left());
        program.trigger("TileHorizMenu");
        QCOMPARE(data->geometry().left(), plots->geometry().left());
        QVERIFY(data->geometry().bottom() < plots->geometry().top());

        // A closed child comes back as it was.
        program.grid().setRows(3);
        data->close();
        QVERIFY(!data->isVisible());
        program.trigger("mnuDataControl");
        QVERIFY(data->isVisible());
        QCOMPARE(program.grid().Rows(), 3);
    }

    // A paste from a clipboard whose owner has ended hands the box data without
    // any format: the title box and the plot's text boxes ignore it and keep
    // their text; data holding text is pasted as ever.
    void textBoxesIgnoreAPasteWithoutAFormat()
    {
        Program program;
        QTextEdit* boxes[] = {program.find<QTextEdit>("txtTitle"), program.active().Header()->ucRichTextBox(),
                              program.active().Legend()->ucRichTextBox(),
                              program.active().Mechanism()->ucRichTextBox()};
        for (QTextEdit* box : boxes) {
            box->setPlainText(QStringLiteral("kept"));
            box->moveCursor(QTextCursor::End);
            QGuiApplication::clipboard()->setMimeData(new QMimeData);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            box->paste();
            QCOMPARE(box->toPlainText(), QStringLiteral("kept"));

            auto* text = new QMimeData;
            text->setText(QStringLiteral(" and pasted"));
            QGuiApplication::clipboard()->setMimeData(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(box->toPlainText(), QStringLiteral("kept and pasted"));
        }
    }

    // A box lays out its text whole at every change, at a cost that grows with
    // the square of a line's length: a paste of a megabyte held the window for
    // minutes. Every paste and every text the program puts in a box is cut to
    // what a box lays out at once, and the user is told what was left out.
    void aLongTextIsCutToWhatABoxLaysOutAtOnceAndTold()
    {
        constexpr int longest = vibrascan::PasteGuardedTextEdit::longestText;
        // 100,000 ranges on one line, as pasted from a list: 1.4 MB.
        const QString ranges = QStringLiteral("100000-100001,").repeated(100000);
        Program program;
        const struct {
            QTextEdit* box;
            const char* name;
            bool html;
        } boxes[] = {
            {program.find<QTextEdit>("txtTitle"), "The title", false},
            {program.active().Header()->ucRichTextBox(), "The plot's header", false},
            {program.active().Legend()->ucRichTextBox(), "The plot's legend", true},
            {program.active().Mechanism()->ucRichTextBox(), "The plot's subtitle", false},
        };
        for (const auto& b : boxes) {
            b.box->setPlainText(QStringLiteral("kept "));
            b.box->moveCursor(QTextCursor::End);
            auto* data = new QMimeData;
            if (b.html)
                data->setHtml(QStringLiteral("<b>") + ranges + QStringLiteral("</b>"));
            else
                data->setText(ranges);
            QGuiApplication::clipboard()->setMimeData(data);
            program.ui.messages.clear();
            const double pasting = testing_support::processSeconds();
            QTest::keyClick(b.box, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::processEvents();
            const double pastingMs = (testing_support::processSeconds() - pasting) * 1e3;
            QVERIFY2(pastingMs < 5000, qPrintable(QString::number(pastingMs)));
            QCOMPARE(b.box->toPlainText(), QStringLiteral("kept ") + ranges.left(longest - 5));
            QCOMPARE(program.ui.messages.size(), std::size_t(1));
            QCOMPARE(program.ui.messages[0].text,
                     QString::fromLatin1(b.name) +
                         QStringLiteral(" holds at most 5,000 characters: of the 1,400,000 pasted, the last "
                                        "1,395,005 were left out."));
        }

        // Texts the program sets: a legend built from long legend texts, and
        // a workspace's rich text.
        program.ui.messages.clear();
        program.active().Legend()->setText(ranges);
        QCoreApplication::processEvents();
        QCOMPARE(program.active().Legend()->Text().size(), longest);
        QCOMPARE(program.ui.messages.size(), std::size_t(1));
        QVERIFY(program.ui.messages[0].text.startsWith(QStringLiteral("The plot's legend holds at most 5,000")));

        vibrascan::Workspace workspace;
        vibrascan::WorkspacePlot plot;
        plot.caption = "Long header";
        plot.header.rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n\\pard\\f0\\fs40 " +
                          ranges.toStdString() + "\\par\r\n}";
        plot.velocity = {"V", 0.0f, 700.0f, 7};
        plot.frequency = {"f", 0.0f, 20.0f, 4};
        plot.damping = {"g", 0.0f, 0.1f, 5};
        workspace.plots = {plot};
        const QString file = home.path() + QStringLiteral("/long_header.vsw");
        QVERIFY(!vibrascan::writeWorkspace(workspace, file.toStdString()));
        program.ui.messages.clear();
        const double opening = testing_support::processSeconds();
        program.window.openWorkspace(file);
        QCoreApplication::processEvents();
        const double openingMs = (testing_support::processSeconds() - opening) * 1e3;
        QVERIFY2(openingMs < 5000, qPrintable(QString::number(openingMs)));
        QCOMPARE(program.active().Header()->Text(), ranges.left(longest));
        QCOMPARE(program.ui.messages.size(), std::size_t(1));
        QCOMPARE(program.ui.messages[0].text,
                 QStringLiteral("The plot's header holds at most 5,000 characters: of the 1,400,000 it was given, the "
                                "last 1,395,000 were left out."));
    }

    // A workspace's rich text that cannot be read leaves the box's text, and
    // the user hears which box and why instead of nothing.
    void aWorkspaceTextThatCannotBeReadIsTold()
    {
        vibrascan::Workspace workspace;
        vibrascan::WorkspacePlot plot;
        plot.caption = "Broken legend";
        plot.legend.rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0 Wing {\\b bending\\par\r\n}";
        plot.velocity = {"V", 0.0f, 700.0f, 7};
        plot.frequency = {"f", 0.0f, 20.0f, 4};
        plot.damping = {"g", 0.0f, 0.1f, 5};
        workspace.plots = {plot};
        const QString file = home.path() + QStringLiteral("/broken_legend.vsw");
        QVERIFY(!vibrascan::writeWorkspace(workspace, file.toStdString()));
        Program program;
        const QString before = program.active().Legend()->Text();
        program.window.openWorkspace(file);
        QCOMPARE(program.active().Legend()->Text(), before);
        QCOMPARE(program.ui.messages.size(), std::size_t(1));
        const QString& told = program.ui.messages[0].text;
        QVERIFY2(told.startsWith(QStringLiteral("Text boxes of the workspace that could not be read:\nPLOT1, Legend: ")),
                 qPrintable(told));
        QVERIFY2(told.endsWith(QStringLiteral("the rich text ends inside a group (a \"}\" is missing); the box keeps "
                                              "its text.")),
                 qPrintable(told));
    }

    // A workspace whose plots cannot stand beside those shown, or beside one
    // another, for a caption they share is refused before anything of it is
    // loaded: the evolutions, the plots and the explorer stay as they were.
    void aWorkspaceRefusedForItsCaptionsChangesNothing()
    {
        const std::string evm = copied("three_modes.evm", "run one");
        vibrascan::WorkspacePlot plot;
        plot.velocity = {"V", 0.0f, 700.0f, 7};
        plot.frequency = {"f", 0.0f, 20.0f, 4};
        plot.damping = {"g", 0.0f, 0.1f, 5};
        const struct {
            const char* what;
            std::vector<std::string> captions;
            const char* told;
        } cases[] = {
            {"a caption given twice", {"Gust", "Wing", "Wing"}, "PLOT3: the caption \"Wing\" is already in use."},
            {"a caption of a plot shown", {"Gust", "Shown"}, "PLOT2: the caption \"Shown\" is already in use."},
        };
        for (const auto& c : cases) {
            vibrascan::Workspace workspace;
            workspace.description = "refused";
            workspace.files = {evm};
            for (const std::string& caption : c.captions) {
                plot.caption = caption;
                workspace.plots.push_back(plot);
            }
            const QString file = home.path() + QStringLiteral("/refused.vsw");
            QVERIFY(!vibrascan::writeWorkspace(workspace, file.toStdString()));
            Program program;
            program.plots().AddPlot(QStringLiteral("Shown"));
            vibrascan::ExplorerWindow& explorer = program.window.explorerWindow();
            const auto session = [&] {
                return vibrascan::sessionContent(program.window.state().EvolCollection, program.plots(), explorer) +
                       explorer.tvwEvolExplorer().topLevelItem(0)->text(0).toStdString();
            };
            const std::string before = session();
            program.window.openWorkspace(file);
            QCOMPARE(program.ui.messages.size(), std::size_t(1));
            QCOMPARE(program.ui.messages[0].text, QStringLiteral("The workspace \"%1\" was not opened: %2 Give each "
                                                                 "plot a caption of its own.")
                                                      .arg(file, QString::fromUtf8(c.told)));
            QVERIFY2(program.window.state().EvolCollection.items().empty(), c.what);
            QCOMPARE(program.plots().evpVgf().size(), std::size_t(2));
            QVERIFY2(session() == before, c.what);
        }
    }

    // Work the session would lose makes closing ask; what it started with, the
    // options' plot defaults, the window's layout and a change undone do not.
    void closingAsksOnlyWhenThereIsWorkToKeep()
    {
        const std::string evm = copied("three_modes.evm", "run one");
        const QString ev2 = QString::fromStdString(copied("current.ev2", "run two"));
        const auto firstMode = [](Program& program) {
            return program.window.state().EvolCollection.items().front()->Modes.front();
        };
        const struct {
            const char* name;
            std::function<void(Program&)> work;
            bool asks;
        } cases[] = {
            {"nothing done", [](Program&) {}, false},
            {"options applied",
             [](Program& program) {
                 program.trigger("mnuOptions");
                 program.find<QLineEdit>("txtVgfScale")->setText(QStringLiteral("0|400|0|0.1|0|30"));
                 program.find<QLineEdit>("txtVgfThicks")->setText(QStringLiteral("8|4|6"));
                 program.click("btnOK");
             },
             false},
            {"window resized and laid out",
             [](Program& program) {
                 program.window.resize(program.window.width() - 150, program.window.height() - 100);
                 QApplication::processEvents();
                 program.trigger("mnuDefLayout");
             },
             false},
            {"a curve plotted and removed",
             [&](Program& program) {
                 program.addSeries({firstMode(program)});
                 program.grid().setCurrentGridCell(1, 1);
                 program.click("cmdRemove");
             },
             false},
            {"a curve plotted", [&](Program& program) { program.addSeries({firstMode(program)}); }, true},
            {"a reference speed", [](Program& program) { program.active().AddRef(300.0f, QStringLiteral("VD")); },
             true},
            {"a damping line", [](Program& program) { program.active().AddDampLine(0.03f, QStringLiteral("3%")); },
             true},
            {"a file added",
             [&](Program& program) {
                 program.ui.files.push_back(ev2);
                 program.trigger("AddMenu");
             },
             true},
            {"the header typed into",
             [](Program& program) { QTest::keyClicks(program.active().Header()->ucRichTextBox(), QStringLiteral("x")); },
             true},
            {"a text box moved",
             [](Program& program) { program.active().Legend()->setTop(program.active().Legend()->Top() + 300); },
             true},
            {"the scale set",
             [](Program& program) {
                 program.trigger("mnuSetScale");
                 QLineEdit* vmax = program.find<QLineEdit>("inpVmax");
                 vmax->setText(QStringLiteral("600"));
                 QTest::keyClick(vmax, Qt::Key_Return);
             },
             true},
            {"a plot added", [](Program& program) { program.plots().AddPlot(QString()); }, true},
        };
        for (const auto& c : cases) {
            Program program({evm});
            c.work(program);
            program.ui.answers = {common::Answer::Cancel};
            QVERIFY2(program.window.close() != c.asks, c.name);
            QVERIFY2(program.ui.questions.size() == (c.asks ? 1u : 0u), c.name);
        }
    }

    // File > Quit on a changed session: Cancel keeps it, a cancelled save
    // keeps it, Save writes the workspace (asking for a file when it has none
    // yet) and ends it, Discard ends it without writing.
    void closingAChangedSessionSavesDiscardsOrStays()
    {
        const std::string evm = copied("three_modes.evm", "run one");
        const QString file = home.path() + QStringLiteral("/closing.vsw");
        QFile::remove(file);
        {
            Program program({evm});
            program.addSeries({program.window.state().EvolCollection.items().front()->Modes.front()});

            program.ui.answers = {common::Answer::Cancel};
            program.trigger("QuitMenu");
            QVERIFY(program.window.isVisible());
            QCOMPARE(program.ui.questions.size(), std::size_t(1));
            QCOMPARE(program.ui.questions[0].text,
                     QStringLiteral("The workspace has changed since it was opened or saved. Save it?"));
            QCOMPARE(program.ui.questions[0].caption, QStringLiteral("Vibrascan"));
            QVERIFY(program.ui.fileFilters.empty());

            program.ui.answers = {common::Answer::Save};
            program.ui.files.push_back(QString());
            program.trigger("QuitMenu");
            QVERIFY(program.window.isVisible());
            QCOMPARE(program.ui.fileFilters.size(), std::size_t(1));

            program.ui.answers = {common::Answer::Save};
            program.ui.files.push_back(file);
            program.trigger("QuitMenu");
            QVERIFY(!program.window.isVisible());
            const vibrascan::Result<vibrascan::Workspace> saved = vibrascan::readWorkspace(file.toStdString());
            QVERIFY(saved.ok());
            QCOMPARE(saved.value().plots.at(0).series.size(), std::size_t(1));
        }
        {
            // Opened from its file, the workspace is saved there without a dialog.
            Program program;
            program.window.openWorkspace(file);
            QVERIFY(program.window.close());
            QVERIFY(program.ui.questions.empty());
        }
        {
            Program program;
            program.window.openWorkspace(file);
            program.active().AddDampLine(0.03f, QStringLiteral("3%"));
            program.active().SeriesCollection().clear();
            program.ui.answers = {common::Answer::Save};
            QVERIFY(program.window.close());
            QVERIFY(program.ui.fileFilters.empty());
            QCOMPARE(vibrascan::readWorkspace(file.toStdString()).value().plots.at(0).series.size(), std::size_t(0));
        }
        {
            Program program({evm});
            program.active().AddRef(300.0f, QStringLiteral("VD"));
            const QDateTime written = QFileInfo(file).lastModified();
            program.ui.answers = {common::Answer::Discard};
            QVERIFY(program.window.close());
            QVERIFY(program.ui.fileFilters.empty());
            QCOMPARE(QFileInfo(file).lastModified(), written);
        }
    }

    void statusPanelThreeSwitchesTheEditModeOfTheActivePlot()
    {
        Program program;
        QLabel* panel = program.find<QLabel>("stBarPanel3");
        QVERIFY(!panel->isEnabled());
        QTest::mouseDClick(panel, Qt::LeftButton);
        QVERIFY(panel->isEnabled());
        QVERIFY(program.active().EditMode());
        QTest::mouseDClick(panel, Qt::LeftButton);
        QVERIFY(!program.active().EditMode());
        QTest::mouseDClick(program.find<QLabel>("stBarPanel1"), Qt::LeftButton);
        QVERIFY(!program.active().EditMode());
    }

    void aRightClickOnThePlotOpensItsPopupMenu()
    {
        Program program;
        program.active().AddDampLine(0.03f, QStringLiteral("3%"));
        QTest::mousePress(&program.active(), Qt::RightButton, {}, QPoint(5, 5));
        QMenu& popup = program.window.popEvmPlot();
        QTRY_VERIFY(popup.isVisible());
        popup.close();
        QVERIFY(!program.active().vgPlot()->RefLines().empty());
        program.trigger("popClearDamp");
        QVERIFY(program.active().vgPlot()->RefLines().empty());

        QTest::mousePress(&program.active(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!popup.isVisible());
    }

    // Over the panes, where the curves are, as over the plot's margins.
    void aRightClickOrDoubleClickOverAPaneReachesThePlot()
    {
        Program program;
        vibrascan::EvmPlot& plot = program.active();
        QDialog* properties = program.find<QDialog>("dlgPlotProp");
        // In the frequency half and in the damping half, where no text box lies.
        const QPoint points[] = {plot.vfPlot()->geometry().bottomRight() - QPoint(5, 5),
                                 plot.vgPlot()->geometry().bottomLeft() + QPoint(5, -5)};
        for (const QPoint& at : points) {
            QWidget* hit = plot.childAt(at);
            QVERIFY(hit == plot.vfPlot() || hit == plot.vgPlot());
            const QPoint local = hit->mapFrom(&plot, at);

            QTest::mousePress(hit, Qt::RightButton, {}, local);
            QMenu& popup = program.window.popEvmPlot();
            QTRY_VERIFY(popup.isVisible());
            popup.close();

            QVERIFY(!properties->isVisible());
            QTest::mouseDClick(hit, Qt::LeftButton, {}, local);
            QTRY_VERIFY(properties->isVisible());
            properties->close();
        }
    }

    void optionsAreStoredAtExitAndAppliedAtTheNextStart()
    {
        const QString acInfo = QString::fromStdString(fixture("aircraft.inp"));
        {
            Program program;
            // First run: empty fields, nothing loaded, the plot's own ticks.
            QCOMPARE(program.find<QLineEdit>("txtAcInfo")->text(), QString());
            QCOMPARE(program.active().vthicks(), 7);
            program.trigger("mnuOptions");
            program.find<QLineEdit>("txtAcInfo")->setText(acInfo);
            program.find<QLineEdit>("txtVgfScale")->setText(QStringLiteral("0|400|0|0.1|0|30"));
            program.find<QLineEdit>("txtVgfThicks")->setText(QStringLiteral("8|4|6"));
            program.click("btnOK");
            QVERIFY(!program.window.optionsDialog().isVisible());
            QCOMPARE(program.window.optionsDialog().ACinfo().FlutterMechs.size(), 2u);
            QCOMPARE(program.active().vthicks(), 8);
            program.window.close();
        }
        Program next;
        QCOMPARE(next.find<QLineEdit>("txtVgfThicks")->text(), QStringLiteral("8|4|6"));
        QCOMPARE(next.window.optionsDialog().ACinfo().Filename, acInfo.toStdString());
        QCOMPARE(next.window.optionsDialog().ACinfo().FlutterMechs.size(), 2u);
        const vibrascan::PlotScale scale = next.active().GetScale();
        QCOMPARE(scale.vmax, 400.0f);
        QCOMPARE(scale.gmax, 0.1f);
        QCOMPARE(scale.fmax, 30.0f);
        QCOMPARE(next.active().vthicks(), 8);
        QCOMPARE(next.active().gthicks(), 4);
        QCOMPARE(next.active().fthicks(), 6);
        QVERIFY(next.ui.messages.empty());
    }

    void malformedStoredTickCountsLeaveThePlotsOwn()
    {
        storeTicks(QStringLiteral("0|4"));
        Program next;
        QCOMPARE(next.active().vthicks(), 7);
        QCOMPARE(next.active().gthicks(), 5);
        QCOMPARE(next.ui.messages.size(), 1u);
        QVERIFY(next.ui.messages[0].text.startsWith(QStringLiteral("V-g-f Thicks: \"0|4\"")));

        storeTicks(QStringLiteral("8|x|6"));
        Program reported;
        QCOMPARE(reported.active().vthicks(), 7);
        QCOMPARE(reported.ui.messages.size(), 1u);
    }

    // Tools > Options: the fields say the order of their numbers where they are
    // typed; texts that are not six (three) numbers are refused with the field
    // and that order; the plot keeps what it had.
    void scaleAndTickTextsThatDoNotReadAreRefused()
    {
        Program program;
        program.trigger("mnuOptions");
        const auto* scaleField = program.find<QLineEdit>("txtVgfScale");
        const auto* ticksField = program.find<QLineEdit>("txtVgfThicks");
        QCOMPARE(scaleField->placeholderText(), QStringLiteral("Vmin|Vmax|gmin|gmax|fmin|fmax"));
        QCOMPARE(ticksField->placeholderText(), QStringLiteral("Vticks|gticks|fticks"));
        QVERIFY2(scaleField->toolTip().startsWith(QStringLiteral("Six numbers separated by \"|\"")),
                 qPrintable(scaleField->toolTip()));
        QVERIFY2(ticksField->toolTip().startsWith(QStringLiteral("Three whole numbers separated by \"|\"")),
                 qPrintable(ticksField->toolTip()));
        program.find<QLineEdit>("txtVgfScale")->setText(QStringLiteral("0|400|0.1"));
        program.find<QLineEdit>("txtVgfThicks")->setText(QStringLiteral("8;4;6"));
        const vibrascan::PlotScale before = program.active().GetScale();
        program.click("btnApply");
        QCOMPARE(program.ui.messages.size(), 1u);
        QCOMPARE(program.ui.messages[0].text,
                 QStringLiteral("V-g-f Scale: \"0|400|0.1\" is not six \"|\"-separated numbers in the order "
                                "Vmin|Vmax|gmin|gmax|fmin|fmax.\nV-g-f Thicks: \"8;4;6\" is not three \"|\"-separated "
                                "numbers in the order Vticks|gticks|fticks."));
        QCOMPARE(program.active().GetScale().vmax, before.vmax);
        QCOMPARE(program.active().vthicks(), 7);

        program.find<QLineEdit>("txtVgfScale")->setText(QStringLiteral("0|400|0|0,1|0|30"));
        program.find<QLineEdit>("txtVgfThicks")->setText(QStringLiteral("8|4|6"));
        program.click("btnOK");
        QCOMPARE(program.ui.messages.size(), 1u);
        QCOMPARE(program.active().GetScale().vmax, 400.0f);
        QCOMPARE(program.active().vthicks(), 8);
    }

    // An "Apply" that refuses any field takes none: the plot keeps the scale
    // and ticks it has (the user's own too, not the options' earlier ones), and
    // the aircraft information and the options stay.
    void aRefusedApplyChangesNothing()
    {
        const QString aircraft = QString::fromStdString(fixture("aircraft.inp"));
        const QString otherAircraft = QStringLiteral(FIXTURES_DIR "/../../examples/vibrascan/Vibrascan.inp");
        const struct {
            const char* what;
            QString scale, ticks, aircraft;
        } refused[] = {
            {"scale", QStringLiteral("0|300"), QStringLiteral("6|3|5"), otherAircraft},
            {"ticks", QStringLiteral("0|500|0|0.2|0|40"), QStringLiteral("6|x|5"), otherAircraft},
            {"aircraft", QStringLiteral("0|500|0|0.2|0|40"), QStringLiteral("6|3|5"), QStringLiteral("/nowhere/else.inp")},
        };
        for (const auto& r : refused) {
            Program program;
            program.trigger("mnuOptions");
            program.find<QLineEdit>("txtAcInfo")->setText(aircraft);
            program.find<QLineEdit>("txtVgfScale")->setText(QStringLiteral("0|400|0|0.1|0|30"));
            program.find<QLineEdit>("txtVgfThicks")->setText(QStringLiteral("8|4|6"));
            program.click("btnApply");
            QVERIFY(program.ui.messages.empty());
            program.active().SetScale(0, 900, 0, 20, 0, 0.2f);  // the user's "Set Scale"
            program.active().setVthicks(7);

            program.find<QLineEdit>("txtAcInfo")->setText(r.aircraft);
            program.find<QLineEdit>("txtVgfScale")->setText(r.scale);
            program.find<QLineEdit>("txtVgfThicks")->setText(r.ticks);
            program.click("btnApply");
            QVERIFY2(program.ui.messages.size() == 1, r.what);
            const vibrascan::PlotScale scale = program.active().GetScale();
            QVERIFY2(scale.vmax == 900.0f && scale.fmax == 20.0f && scale.gmax == 0.2f, r.what);
            QVERIFY2(program.active().vthicks() == 7 && program.active().gthicks() == 4 &&
                         program.active().fthicks() == 6,
                     r.what);
            QCOMPARE(program.window.optionsDialog().ACinfo().Filename, aircraft.toStdString());
        }
    }

    // One rule with "Set Scale": a reversed speed axis, a damping axis of
    // nothing and a reversed frequency axis are refused, the dialog stays open
    // with the text typed, and the stored text is refused the same way.
    void rangesThePlotCannotTakeAreRefused()
    {
        const QString reversed = QStringLiteral("800|100|0.1|0|8|0");
        {
            Program program;
            const vibrascan::PlotScale before = program.active().GetScale();
            program.trigger("mnuOptions");
            program.find<QLineEdit>("txtVgfScale")->setText(reversed);
            program.click("btnOK");
            QVERIFY(program.window.optionsDialog().isVisible());
            QCOMPARE(program.find<QLineEdit>("txtVgfScale")->text(), reversed);
            QCOMPARE(program.ui.messages.size(), 1u);
            QVERIFY(program.ui.messages[0].text.startsWith(
                QStringLiteral("V-g-f Scale, speed axis: the minimum 800 is not below the maximum 100.")));
            QCOMPARE(program.active().GetScale().vmin, before.vmin);
            QCOMPARE(program.active().GetScale().gmax, before.gmax);
        }
        {
            const auto store = vibrascan::optionsStore();
            store->setValue(QStringLiteral("Options/vgfScale"), reversed);
            store->sync();
        }
        Program next;
        QCOMPARE(next.ui.messages.size(), 1u);
        QVERIFY(next.ui.messages[0].text.startsWith(QStringLiteral("V-g-f Scale, speed axis")));
        QVERIFY(next.active().GetScale().vmin < next.active().GetScale().vmax);
    }

    // A refused "Apply" takes nothing, and "Cancel" or the window's close
    // button drops what was typed: the dialog opened again shows the settings
    // in force, and those are what is stored at exit.
    void theOptionsOpenedAgainShowTheSettingsInForce()
    {
        const QString aircraft = QString::fromStdString(fixture("aircraft.inp"));
        const QString scale = QStringLiteral("0|400|0|0.1|0|30");
        const QString ticks = QStringLiteral("8|4|6");
        const auto fields = [](Program& program) {
            return QStringList{program.find<QLineEdit>("txtAcInfo")->text(),
                               program.find<QLineEdit>("txtVgfScale")->text(),
                               program.find<QLineEdit>("txtVgfThicks")->text()};
        };
        const auto type = [](Program& program, const QString& a, const QString& s, const QString& t) {
            program.find<QLineEdit>("txtAcInfo")->setText(a);
            program.find<QLineEdit>("txtVgfScale")->setText(s);
            program.find<QLineEdit>("txtVgfThicks")->setText(t);
        };
        const struct {
            const char* what;
            QString aircraft, scale, ticks;
            bool apply;      // pressed before leaving, and refused
            bool closeButton;  // left by the window's close button, not "Cancel"
        } edits[] = {
            {"scale refused", aircraft, QStringLiteral("0|300"), ticks, true, false},
            {"ticks refused", aircraft, scale, QStringLiteral("6|x|5"), true, false},
            {"aircraft refused", QStringLiteral("/nowhere/else.inp"), QStringLiteral("0|500|0|0.2|0|40"),
             QStringLiteral("6|3|5"), true, false},
            {"refused, closed", QString(), QStringLiteral("0|300"), QStringLiteral("6|x|5"), true, true},
            {"cancelled", QString(), QStringLiteral("0|500|0|0.2|0|40"), QStringLiteral("6|3|5"), false, false},
        };
        Program program;
        QWidget& dialog = program.window.optionsDialog();
        program.trigger("mnuOptions");
        type(program, aircraft, scale, ticks);
        program.click("btnApply");
        QVERIFY(program.ui.messages.empty());
        for (const auto& e : edits) {
            program.ui.messages.clear();
            type(program, e.aircraft, e.scale, e.ticks);
            if (e.apply) {
                program.click("btnApply");
                QVERIFY2(program.ui.messages.size() == 1, e.what);
            }
            if (e.closeButton)
                dialog.close();
            else
                program.click("btnCancel");
            QVERIFY2(!dialog.isVisible(), e.what);
            program.trigger("mnuOptions");
            QVERIFY2(dialog.isVisible(), e.what);
            QCOMPARE(fields(program), (QStringList{aircraft, scale, ticks}));
            QCOMPARE(program.active().GetScale().vmax, 400.0f);
            QCOMPARE(program.active().vthicks(), 8);
        }
        type(program, aircraft, QStringLiteral("0|300"), ticks);
        program.window.close();
        QCOMPARE(program.store->value(QStringLiteral("Options/AcInfoDataFile")).toString(), aircraft);
        QCOMPARE(program.store->value(QStringLiteral("Options/vgfScale")).toString(), scale);
        QCOMPARE(program.store->value(QStringLiteral("Options/vgfThicks")).toString(), ticks);
    }

    // Stored texts that a start-up cannot apply (here for a file that has gone)
    // stay in the dialog to be mended, and in the store.
    void storedTextsAStartUpRefusesAreKeptToBeMended()
    {
        {
            const auto store = vibrascan::optionsStore();
            store->setValue(QStringLiteral("Options/AcInfoDataFile"), QStringLiteral("/nowhere/gone.inp"));
            store->setValue(QStringLiteral("Options/vgfScale"), QStringLiteral("0|400|0|0.1|0|30"));
            store->sync();
        }
        Program program;
        QCOMPARE(program.ui.messages.size(), 1u);
        program.trigger("mnuOptions");
        QCOMPARE(program.find<QLineEdit>("txtVgfScale")->text(), QStringLiteral("0|400|0|0.1|0|30"));
        program.click("btnCancel");
        program.window.close();
        QCOMPARE(program.store->value(QStringLiteral("Options/vgfScale")).toString(),
                 QStringLiteral("0|400|0|0.1|0|30"));
    }

    // The open dialog itself offers "All files (*)": no open dialog of the
    // program lists an entry for every file of its own.
    void openDialogsListEveryFileOnce()
    {
        Program program;
        program.trigger("AddMenu");
        program.trigger("Add");
        program.trigger("OpenMenu");
        program.click("btnAcInfo");
        QCOMPARE(program.ui.fileFilters.size(), std::size_t(4));
        for (const QString& filter : program.ui.fileFilters)
            for (const QString& entry : filter.split(QStringLiteral(";;")))
                QVERIFY2(!entry.contains(QStringLiteral("(*.*)")) && !entry.contains(QStringLiteral("(*)")),
                         qPrintable(filter));
    }

    // Each caption of the options shows whole beside its field, at the font in
    // use and at a larger one.
    void optionCaptionsShowWhole()
    {
        const QFont font = QApplication::font();
        for (const double scale : {1.0, 1.5}) {
            QFont larger = font;
            larger.setPointSizeF(font.pointSizeF() * scale);
            QApplication::setFont(larger);
            Program program;
            program.trigger("mnuOptions");
            const std::pair<const char*, const char*> rows[] = {
                {"Label2", "txtAcInfo"}, {"Label1", "txtVgfScale"}, {"Label3", "txtVgfThicks"}};
            for (const auto& [caption, field] : rows) {
                const QLabel* label = program.find<QLabel>(caption);
                const QLineEdit* edit = program.find<QLineEdit>(field);
                QVERIFY2(label->width() >= label->sizeHint().width(), caption);
                QVERIFY2(label->height() >= label->sizeHint().height(), caption);
                QVERIFY2(label->geometry().right() < edit->x(), caption);
                QVERIFY2(edit->geometry().right() < program.find<QPushButton>("btnAcInfo")->x(), field);
            }
        }
        QApplication::setFont(font);
    }

    // A mechanism's plot ranges follow the axis rule: the file is refused
    // naming the mechanism and its fields, the dialog stays open with the path
    // typed, and the aircraft information and its mechanisms stay in use.
    void anAircraftFileWhoseMechanismBreaksTheAxisRuleIsRefused()
    {
        const fs::path bad = fs::path(home.path().toStdString()) / "reversed.inp";
        {
            std::ofstream out(bad);
            out << "[FLUTTER MECHANISM]\nWBT|Wing|0|12|6|-0.1|0.05|3|750|100|6\n\n";
        }
        Program program;
        program.trigger("mnuOptions");
        program.find<QLineEdit>("txtAcInfo")->setText(QString::fromStdString(fixture("aircraft.inp")));
        program.click("btnApply");
        const QString path = QString::fromStdString(bad.string());
        program.find<QLineEdit>("txtAcInfo")->setText(path);
        program.click("btnOK");
        QVERIFY(program.window.optionsDialog().isVisible());
        QCOMPARE(program.find<QLineEdit>("txtAcInfo")->text(), path);
        QCOMPARE(program.ui.messages.size(), 1u);
        QVERIFY2(program.ui.messages[0].text.contains(
                     QStringLiteral("flutter mechanism \"WBT\", vmin and vmax (fields 9 and 10): the minimum 750 is "
                                    "not below the maximum 100")),
                 qPrintable(program.ui.messages[0].text));
        QCOMPARE(program.window.optionsDialog().ACinfo().Filename, fixture("aircraft.inp"));
        QCOMPARE(program.find<QComboBox>("cmbFlutMech")->count(), 2);
    }

    // A file that is missing, no text or gives no mass configuration is
    // refused at "Ok", naming it and why, as a bad mechanism is: the dialog
    // stays open with the path typed and the information in use stays.
    // A stored file that has gone since the last run is told at start-up, not
    // skipped: none is loaded, and none is stored at exit.
    void aStoredAircraftFileThatIsGoneIsToldAtStartUp()
    {
        {
            const auto store = vibrascan::optionsStore();
            store->setValue(QStringLiteral("Options/AcInfoDataFile"), QStringLiteral("/nowhere/gone.inp"));
            store->sync();
        }
        Program program;
        QCOMPARE(program.ui.messages.size(), 1u);
        QVERIFY2(program.ui.messages[0].text.contains(QStringLiteral("File not found: \"/nowhere/gone.inp\"")),
                 qPrintable(program.ui.messages[0].text));
        QCOMPARE(program.window.optionsDialog().ACinfo().Filename, std::string());
        program.window.close();
        QCOMPARE(program.store->value(QStringLiteral("Options/AcInfoDataFile")).toString(), QString());
    }

    void aCancelledOrRefusedAircraftFileKeepsTheOneInUse()
    {
        const fs::path noMass = fs::path(home.path().toStdString()) / "no mass.inp";
        {
            std::ofstream out(noMass);
            out << "[FLUTTER ENVELOPE]\nTAG=C|D|L\n0.80=280|420|483\n";
        }
        const struct {
            QString path;
            QString why;
        } refused[] = {
            {QStringLiteral("/nowhere/else.inp"), QStringLiteral("File not found: \"/nowhere/else.inp\"")},
            {QStringLiteral(FIXTURES_DIR "/cfd/picture.png"),
             QStringLiteral("is not a text file: line 2 holds the byte 0x1A")},
            {QString::fromStdString(noMass.string()), QStringLiteral("holds no mass configuration")},
        };
        Program program;
        program.trigger("mnuOptions");
        program.find<QLineEdit>("txtAcInfo")->setText(QString::fromStdString(fixture("aircraft.inp")));
        program.click("btnApply");
        QVERIFY(program.ui.messages.empty());
        for (const auto& r : refused) {
            program.ui.messages.clear();
            program.find<QLineEdit>("txtAcInfo")->setText(r.path);
            program.click("btnOK");
            QVERIFY2(program.window.optionsDialog().isVisible(), qPrintable(r.path));
            QCOMPARE(program.find<QLineEdit>("txtAcInfo")->text(), r.path);
            QCOMPARE(program.ui.messages.size(), 1u);
            const QString& text = program.ui.messages[0].text;
            QVERIFY2(text.contains(r.path) && text.contains(r.why), qPrintable(text));
            QCOMPARE(program.window.optionsDialog().ACinfo().Filename, fixture("aircraft.inp"));
            QCOMPARE(program.find<QComboBox>("cmbFlutMech")->count(), 2);
        }
        program.find<QLineEdit>("txtAcInfo")->setText(QStringLiteral("/nowhere/else.inp"));
        program.ui.files.push_back(QString());
        program.click("btnAcInfo");
        QCOMPARE(program.find<QLineEdit>("txtAcInfo")->text(), QStringLiteral("/nowhere/else.inp"));
        program.window.close();
        QCOMPARE(program.store->value(QStringLiteral("Options/AcInfoDataFile")).toString(),
                 QString::fromStdString(fixture("aircraft.inp")));
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_vibrascan_main_window.moc"
