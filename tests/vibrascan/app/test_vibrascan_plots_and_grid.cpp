// The plot window's plots and the data window's series grid: plots added,
// copied, removed and activated; grid rows edited and turned into series and
// back; the colour cycle; mode steps and series moves; the picture saved or
// its saving cancelled; a plot's drawings, cancelled, and one for each
// maximising or restoring of its window.

#include <chrono>
#include <filesystem>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "tests/vibrascan/app/plot_drawings.h"
#include "tests/vibrascan/app/vibrascan_program.h"
#include "vibrascan/app/data/program_state.h"
#include "vibrascan/app/explorer_window.h"
#include "vibrascan/controls/evm_plot.h"
#include "vibrascan/controls/gdi_drawing.h"
#include "vibrascan/controls/plot_pane.h"
#include "views/command_run.h"

using namespace vibrascan_test;
using vibrascan::EvmPlot;
using vibrascan::ModeColorTable;

namespace {

// Started with the .evm (three modes, Id 1) and the .ev2 (two modes, Id 2).
struct TwoEvolutions : Program {
    TwoEvolutions() : Program({fixture("three_modes.evm"), fixture("current.ev2")}) {}

    std::shared_ptr<vibrascan::EVM> evolution(int position)
    {
        return window.state().EvolCollection.items().at(static_cast<std::size_t>(position));
    }
    // A series per mode (evm 1..3, ev2 1..2) on the active plot, shown in the grid.
    void addAllModes()
    {
        for (int e = 0; e < 2; ++e)
            for (const auto& mode : evolution(e)->Modes)
                addSeries({mode});
        plots().ActivatePlot(&active());
    }
    // The open cell editor.
    QLineEdit* editor()
    {
        for (QLineEdit* edit : grid().viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        qFatal("no cell editor is open");
    }
    QString cell(int row, int col) { return grid().TextMatrix(row, col); }
    // Which mode Ids the active plot's series draw, in order.
    QList<int> seriesModes()
    {
        QList<int> ids;
        for (const auto& series : active().SeriesCollection())
            ids.append(series->AeMode->Id);
        return ids;
    }
    void typeInto(int row, int col, const QString& text, Qt::Key closing)
    {
        grid().setCurrentGridCell(row, col);
        grid().setFocus();
        QTest::keyClicks(&grid(), text);
        QTest::keyClick(editor(), closing);
    }
};

void pressCancel(QWidget& progress)
{
    QTest::mouseClick(progress.findChild<QPushButton*>(QStringLiteral("commandCancel")), Qt::LeftButton);
}

}  // namespace

class PlotsAndGridTest : public QObject {
    Q_OBJECT

private:
    ConfigHome home;

private slots:
    void addsCopiesAndRemovesPlotsWithUniqueCaptions()
    {
        TwoEvolutions program;
        program.addAllModes();
        EvmPlot* first = &program.active();

        EvmPlot* second = program.plots().AddPlot(QString());
        QCOMPARE(second->Caption(), QStringLiteral("Plot2"));
        QVERIFY(!second->isVisible());
        QVERIFY(second->SeriesCollection().empty());
        QCOMPARE(second->geometry(), first->geometry());
        QCOMPARE(program.plots().AddPlot(QStringLiteral("Wing"))->Caption(), QStringLiteral("Wing"));

        EvmPlot* copy = program.plots().CopyPlot(QString());
        QCOMPARE(copy->Caption(), QStringLiteral("Plot1(4)"));
        QCOMPARE(copy->SeriesCollection().size(), 5u);
        QCOMPARE(copy->SeriesCollection()[4]->AeMode, first->SeriesCollection()[4]->AeMode);
        QVERIFY(copy->SeriesCollection()[4] != first->SeriesCollection()[4]);
        QCOMPARE(&program.active(), first);

        // After a removal no number or default caption comes round again.
        program.plots().RemovePlot(second);
        QCOMPARE(program.plots().evpVgf().size(), 3u);
        EvmPlot* fifth = program.plots().AddPlot(QString());
        QCOMPARE(fifth->Caption(), QStringLiteral("Plot5"));
        fifth->setCaption(QStringLiteral("Plot6"));  // as the user might rename it
        QCOMPARE(program.plots().AddPlot(QString())->Caption(), QStringLiteral("Plot7"));

        // The first plot stays; removing the active plot activates the first.
        program.plots().RemovePlot(first);
        QCOMPARE(program.plots().evpVgf().front(), first);
        program.plots().ActivatePlot(copy);
        program.plots().RemovePlot(copy);
        QCOMPARE(&program.active(), first);
        QVERIFY(first->isVisible());
    }

    void activatingAPlotShowsItAndRefillsTheGrid()
    {
        TwoEvolutions program;
        program.addAllModes();
        EvmPlot* first = &program.active();
        EvmPlot* other = program.plots().AddPlot(QStringLiteral("Tail"));
        other->resize(100, 80);
        program.addSeries({program.evolution(1)->Modes[0]});  // still on the first plot

        program.plots().ActivatePlot(other);
        QVERIFY(!first->isVisible());
        QVERIFY(other->isVisible());
        QCOMPARE(other->size(), QSize(100, 80));
        QCOMPARE(program.plots().windowTitle(), QStringLiteral("Tail"));
        QCOMPARE(program.grid().Rows(), 1);

        program.plots().ActivatePlot(first);
        QCOMPARE(program.grid().Rows(), 7);
        QCOMPARE(program.cell(6, 1), QStringLiteral("current.ev2"));
        QCOMPARE(program.cell(6, 3), QStringLiteral("1"));
        QCOMPARE(program.grid().current().row, 6);
        QCOMPARE(program.grid().current().col, 4);
    }

    // Curves put into the plot by the explorer's arrow or by "Select multiple
    // modes" are told apart as grid rows are: each its own colour of the table
    // in turn, and its row number drawn as a tag marker.
    void modesChosenInTheExplorerGetTheirOwnColourAndTag()
    {
        TwoEvolutions program;
        vibrascan::ExplorerWindow& explorer = program.window.explorerWindow();
        explorer.tvwEvolExplorer().setCurrentItem(explorer.node(QStringLiteral("current.ev2")));
        program.trigger("Select");
        program.ui.popupChoices.push_back(1);
        explorer.tvwEvolExplorer().setCurrentItem(explorer.node(QStringLiteral("three_modes.evm")));
        explorer.tvwEvolExplorer().customContextMenuRequested(QPoint(5, 5));
        program.find<QListWidget>("lst_AllModes")->selectAll();
        program.click("cmd_Add");
        program.click("cmd_Ok");

        const auto& series = program.active().SeriesCollection();
        QCOMPARE(series.size(), std::size_t(4));
        for (std::size_t i = 0; i < series.size(); ++i) {
            const int row = int(i) + 1;
            QCOMPARE(series[i]->ColorIndex, ModeColorTable[i]);
            QCOMPARE(series[i]->MarkerForegroundColor, ModeColorTable[i]);
            QCOMPARE(series[i]->MarkerTag, QString::number(row));
            QCOMPARE(series[i]->MarkerStyle, 2);
            QCOMPARE(series[i]->MarkerSize, 12);
            QCOMPARE(series[i]->MarkerSpacing, 4);
            QCOMPARE(program.cell(row, 2), QString::number(row));
            QCOMPARE(program.cell(row, 4), QString::number(ModeColorTable[i]));
        }
        QCOMPARE(program.seriesModes(), (QList<int>{1, 1, 2, 3}));
    }

    void gridEditsTurnIntoSeriesAndBack()
    {
        TwoEvolutions program;
        program.addAllModes();

        // A typed character replaces the cell; Enter commits and goes down.
        program.typeInto(1, 3, QStringLiteral("2"), Qt::Key_Return);
        QCOMPARE(program.cell(1, 3), QStringLiteral("2"));
        QCOMPARE(program.grid().current().row, 2);
        // Escape keeps the old text.
        program.typeInto(2, 5, QStringLiteral("dropped"), Qt::Key_Escape);
        QCOMPARE(program.cell(2, 5), QString());
        // Up commits and goes up; a double click keeps the text and adds to it.
        program.grid().setTextMatrix(3, 5, QStringLiteral("Fin "));
        program.grid().scrollToItem(program.grid().item(2, 5));
        const QRect legend = program.grid().visualItemRect(program.grid().item(2, 5));
        QTest::mouseClick(program.grid().viewport(), Qt::LeftButton, {}, legend.center());
        QTest::mouseDClick(program.grid().viewport(), Qt::LeftButton, {}, legend.center());
        QCOMPARE(program.editor()->cursorPosition(), 4);
        QVERIFY(!program.editor()->hasSelectedText());
        QTest::keyClicks(program.editor(), QStringLiteral("Wing"));
        QTest::keyClick(program.editor(), Qt::Key_Up);
        QCOMPARE(program.cell(3, 5), QStringLiteral("Fin Wing"));
        QCOMPARE(program.grid().current().row, 2);

        program.click("cmdDrawPlot");
        QCOMPARE(program.seriesModes(), (QList<int>{2, 2, 3, 1, 2}));
        const auto& third = *program.active().SeriesCollection()[2];
        QCOMPARE(third.LegendText, QStringLiteral("Fin Wing"));
        QCOMPARE(third.MarkerStyle, 2);
        QCOMPARE(third.MarkerSize, 12);
        QCOMPARE(third.MarkerSpacing, 4);
        QCOMPARE(third.MarkerForegroundColor, third.ColorIndex);

        // Back to the grid: the same rows.
        program.plots().ActivatePlot(&program.active());
        QCOMPARE(program.cell(1, 3), QStringLiteral("2"));
        QCOMPARE(program.cell(3, 5), QStringLiteral("Fin Wing"));
        QCOMPARE(program.cell(5, 4), QString::number(ModeColorTable[4]));
    }

    void badRowsAreReported()
    {
        TwoEvolutions program;
        program.addAllModes();
        program.grid().setTextMatrix(3, 3, QStringLiteral("0"));
        program.click("cmdDrawPlot");
        QCOMPARE(program.ui.messages.back().text,
                 QStringLiteral("There is no mode 0 in modal evolution three_modes.evm"));
        QCOMPARE(program.seriesModes(), (QList<int>{1, 2}));

        program.addAllModes();  // five more series: seven rows
        program.grid().setTextMatrix(4, 1, QStringLiteral("gone.evm"));
        program.click("cmdDrawPlot");
        QCOMPARE(program.ui.messages.back().text,
                 QStringLiteral("Row 4: no modal evolution \"gone.evm\" is loaded."));
        QCOMPARE(program.active().SeriesCollection().size(), 7u);

        program.find<QLineEdit>("mksizeInp")->setText(QStringLiteral("big"));
        const std::size_t shown = program.ui.messages.size();
        program.click("cmdDrawPlot");
        QCOMPARE(program.ui.messages.size(), shown + 1);
        QCOMPARE(program.active().SeriesCollection().size(), 7u);
    }

    void modeStepsStayWithinTheEvolution()
    {
        TwoEvolutions program;
        program.addAllModes();
        // Selected from the bottom row upwards: rows 5 to 2.
        program.grid().selectGridCells({5, 3}, {2, 3});
        program.click("cmdIncMode");
        QCOMPARE(program.seriesModes(), (QList<int>{1, 3, 3, 2, 2}));
        program.grid().selectGridCells({1, 3}, {5, 3});
        program.click("cmdDecMode");
        program.click("cmdDecMode");
        QCOMPARE(program.seriesModes(), (QList<int>{1, 1, 1, 1, 1}));
        QVERIFY(program.ui.messages.empty());

        program.grid().selectGridCells({1, 2}, {1, 2});
        program.click("cmdIncMode");
        program.click("cmdDecMode");
        QCOMPARE(program.ui.messages.size(), 2u);
        QCOMPARE(program.ui.messages[0].text, QStringLiteral("Please select cells in \"Mode\" column."));
        QCOMPARE(program.ui.messages[1].text, QStringLiteral("You must first select cells in mode column!"));
    }

    void removeAndMoveSeries()
    {
        TwoEvolutions program;
        program.addAllModes();
        program.grid().setCurrentGridCell(2, 1);
        program.click("btnSerieMove_1");
        QCOMPARE(program.seriesModes(), (QList<int>{1, 3, 2, 1, 2}));
        QCOMPARE(program.grid().current().row, 3);
        QCOMPARE(program.grid().selectionEnd().col, 5);
        program.grid().setCurrentGridCell(1, 1);
        program.click("btnSerieMove_0");
        QCOMPARE(program.seriesModes(), (QList<int>{1, 3, 2, 1, 2}));

        program.grid().setCurrentGridCell(2, 1);
        program.click("cmdRemove");
        QCOMPARE(program.seriesModes(), (QList<int>{1, 2, 1, 2}));
        QCOMPARE(program.cell(2, 0), QStringLiteral("3"));  // not renumbered
        for (int left = 4; left > 0; --left)
            program.click("cmdRemove");
        QCOMPARE(program.grid().Rows(), 1);
        QVERIFY(program.active().SeriesCollection().empty());
        program.click("cmdRemove");
        QCOMPARE(program.grid().Rows(), 1);
    }

    // The grid is narrower than its columns in the default layout. Rows added
    // by the explorer, by File > Add Modal Evolution or by a series move are
    // brought into view without scrolling sideways: "Idx" and "Modal
    // Evolution" stay in sight.
    void newRowsAreShownFromTheirFirstColumn()
    {
        TwoEvolutions program;
        vibrascan::SeriesGrid& grid = program.grid();
        const QRect sight = grid.viewport()->rect();
        QVERIFY(grid.columnViewportPosition(4) + grid.columnWidth(4) > sight.width());  // the colour column
        // The whole "Idx" cell and the start of the "Modal Evolution" cell.
        const auto shown = [&](int row) {
            const auto place = [&](int col) { return grid.visualRect(grid.model()->index(row - 1, col)); };
            return sight.contains(place(0)) && sight.contains(place(1).topLeft());
        };
        vibrascan::ExplorerWindow& explorer = program.window.explorerWindow();
        explorer.tvwEvolExplorer().setCurrentItem(explorer.node(QStringLiteral("three_modes.evm")));
        for (int added = 0; added < 14; ++added)
            program.trigger("Select");
        QCOMPARE(grid.Rows(), 15);
        QVERIFY(shown(14));

        program.ui.files.push_back(QString::fromStdString(fixture("old_layout.ev2")));
        program.trigger("AddMenu");
        QCOMPARE(grid.Rows(), 16);
        QVERIFY(shown(15));

        grid.setCurrentGridCell(1, 1);
        program.click("btnSerieMove_1");
        QCOMPARE(grid.current().row, 2);
        QVERIFY(shown(2));
    }

    void theColourCycleAndTheColourDialog()
    {
        TwoEvolutions program;
        program.addAllModes();
        program.addAllModes();  // ten rows
        program.click("btnResColor");
        for (int row = 1; row <= 8; ++row)
            QCOMPARE(program.cell(row, 4), QString::number(ModeColorTable[std::size_t(row % 7)]));
        QCOMPARE(program.grid().item(7, 4)->background().color(), vibrascan::colorFromRef(ModeColorTable[1]));

        // The right button opens the colour dialog only on the colour column.
        program.ui.colours.push_back(QColor(10, 20, 30));
        program.grid().setCurrentGridCell(2, 1);
        QTest::mousePress(program.grid().viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(program.ui.colourDialogs, 0);
        program.grid().setCurrentGridCell(2, 4);
        QTest::mousePress(program.grid().viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(program.ui.colourDialogs, 1);
        QCOMPARE(program.cell(2, 4), QString::number(10 + 256 * 20 + 65536 * 30));
        // A cancelled dialog changes nothing.
        QTest::mousePress(program.grid().viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(program.cell(2, 4), QString::number(10 + 256 * 20 + 65536 * 30));

        program.click("cmdDrawPlot");
        QCOMPARE(program.active().SeriesCollection()[1]->ColorIndex, 10 + 256 * 20 + 65536 * 30);
        QCOMPARE(program.active().SeriesCollection()[0]->ColorIndex, ModeColorTable[1]);
    }

    // A colour typed by its number shows in its swatch at once, as a picked one does.
    void aColourTypedByNumberRepaintsItsSwatch()
    {
        TwoEvolutions program;
        program.addAllModes();
        program.grid().setCurrentGridCell(2, 4);
        program.grid().setFocus();
        QTest::keyClick(&program.grid(), Qt::Key_2);  // opens the editor with the digit
        QTest::keyClicks(program.editor(), QStringLiteral("55"));
        QTest::keyClick(program.editor(), Qt::Key_Return);
        QCOMPARE(program.cell(2, 4), QStringLiteral("255"));
        QCOMPARE(program.grid().item(1, 4)->background().color(), QColor(Qt::red));
        QCOMPARE(program.grid().item(1, 4)->foreground().color(), QColor(Qt::red));
        // Text that is no colour leaves the swatch as it was.
        program.typeInto(2, 4, QStringLiteral("x"), Qt::Key_Return);
        QCOMPARE(program.cell(2, 4), QStringLiteral("x"));
        QCOMPARE(program.grid().item(1, 4)->background().color(), QColor(Qt::red));
    }

    void markerOptionsAndSavePic()
    {
        TwoEvolutions program;
        program.addAllModes();
        QLineEdit* spacing = program.find<QLineEdit>("mkspaceInp");
        spacing->setText(QStringLiteral("0"));
        emit spacing->editingFinished();
        QCOMPARE(program.ui.messages.back().text, QStringLiteral("The spacing must be greater than zero!"));
        QCOMPARE(spacing->text(), QStringLiteral("1"));
        // A paste of as many digits as the field holds is too large, and
        // said to be; the field takes the largest.
        spacing->setText(QString(spacing->maxLength(), QLatin1Char('9')));
        emit spacing->editingFinished();
        QCOMPARE(program.ui.messages.back().text,
                 QStringLiteral("The spacing is too large: the largest is 2147483647!"));
        QCOMPARE(spacing->text(), QStringLiteral("2147483647"));
        // Plotted before the field was left, it is not cut to 32 bits: the
        // plot waits for the spacing the field then shows.
        spacing->setText(QStringLiteral("4294967297"));
        const std::size_t told = program.ui.messages.size();
        program.click("cmdDrawPlot");
        QCOMPARE(program.ui.messages.size(), told + 1);
        QCOMPARE(program.ui.messages.back().text,
                 QStringLiteral("The spacing is too large: the largest is 2147483647!"));
        QCOMPARE(program.active().SeriesCollection()[0]->MarkerSpacing, 4);
        spacing->setText(QStringLiteral("1"));

        QTest::keyClicks(program.find<QLineEdit>("ithmpfInp"), QStringLiteral("2"));
        QVERIFY(program.find<QRadioButton>("ithmpfBtn")->isChecked());
        program.click("cmdDrawPlot");
        QCOMPARE(program.active().SeriesCollection()[0]->MarkerStyle, 3);
        QCOMPARE(program.active().SeriesCollection()[0]->IthMpf, 12);
        QCOMPARE(program.active().SeriesCollection()[0]->MarkerSpacing, 1);

        QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("vgf plot.emf"));
        program.ui.files.push_back(picture);
        program.click("SavePic");
        QVERIFY(QFileInfo(picture).size() > 100);
        program.ui.files.push_back(QString());
        program.click("SavePic");  // cancelled: nothing happens
    }

    // "Save Pic" shows its progress window with "Cancel" (here at once, as a
    // large plot's does after half a second); a cancelled picture is not
    // written: a new name stays free, an existing file keeps its bytes.
    void savePicCancelledWritesNothing()
    {
        using namespace std::chrono_literals;
        TwoEvolutions program;
        program.addAllModes();
        program.click("cmdDrawPlot");
        QTemporaryDir folder;
        const QString kept = folder.filePath(QStringLiteral("kept.emf"));
        QFile older(kept);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("an older picture");
        older.close();
        const std::size_t messages = program.ui.messages.size();

        gui::CommandRun::setProgressWindowDelay(0ms);
        QStringList cancelled;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&cancelled] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* cancel = window->findChild<QPushButton*>(QStringLiteral("commandCancel"));
                if (!window->isVisible() || !cancel || !cancel->isEnabled())
                    continue;
                cancelled << window->findChild<QLabel*>(QStringLiteral("commandTitle"))->text();
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        timer.start(0);
        for (const QString& file : {folder.filePath(QStringLiteral("new.emf")), kept}) {
            program.ui.files.push_back(file);
            program.click("SavePic");
        }
        timer.stop();
        gui::CommandRun::setProgressWindowDelay(500ms);

        QCOMPARE(cancelled, (QStringList{QStringLiteral("Save Pic"), QStringLiteral("Save Pic")}));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.emf")});
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("an older picture"));
        QCOMPARE(program.ui.messages.size(), messages);
    }

    // A short drawing handles no event; one that lasts shows the progress
    // window "Plot" with "Cancel" (here at once, as a large plot's does after
    // half a second). A resize
    // while a pane draws is drawn when the drawing ends; a cancelled drawing leaves the
    // panes without curves, their damping line drawn; the next "Plot" draws
    // every curve.
    void aLongPlotShowsItsProgressAndCancelLeavesNoCurves()
    {
        using namespace std::chrono_literals;
        TwoEvolutions program;
        program.addAllModes();
        program.click("cmdDrawPlot");
        EvmPlot& plot = program.active();
        plot.AddDampLine(0.05f, QStringLiteral("g = 5.00 %"));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter|QImage|paint")));

        // A drawing shorter than the window's delay handles no event.
        int firedDuringShortPlot = 0;
        {
            QTimer probe;
            connect(&probe, &QTimer::timeout, this, [&firedDuringShortPlot] { ++firedDuringShortPlot; });
            probe.start(0);
            program.click("cmdDrawPlot");
        }
        QCOMPARE(firedDuringShortPlot, 0);

        gui::CommandRun::setProgressWindowDelay(0ms);
        QStringList titles;
        bool cancel = false;
        bool resized = false;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* button = window->findChild<QPushButton*>(QStringLiteral("commandCancel"));
                if (!window->isVisible() || !button || !button->isEnabled() || resized)
                    continue;
                if (cancel) {
                    titles << window->findChild<QLabel*>(QStringLiteral("commandTitle"))->text();
                    QTest::mouseClick(button, Qt::LeftButton);
                    continue;
                }
                // At the last curve's step, its pane in the midst of its drawing.
                const auto* bar = window->findChild<QProgressBar*>(QStringLiteral("commandBar"));
                if (bar->value() < bar->maximum())
                    continue;
                titles << window->findChild<QLabel*>(QStringLiteral("commandTitle"))->text();
                plot.resize(plot.width() - 40, plot.height() - 30);
                resized = true;
            }
        });
        timer.start(0);
        program.click("cmdDrawPlot");
        QVERIFY(resized);
        for (const vibrascan::ucPlot* pane : {plot.vgPlot(), plot.vfPlot()}) {
            QCOMPARE(pane->surface().size(), pane->size());
            QVERIFY(colouredPixels(*pane) > 0);
        }

        cancel = true;
        resized = false;
        program.click("cmdDrawPlot");
        timer.stop();
        gui::CommandRun::setProgressWindowDelay(500ms);
        QCOMPARE(titles, (QStringList{QStringLiteral("Plot"), QStringLiteral("Plot")}));
        QVERIFY(!gui::CommandRun::current());
        QCOMPARE(drawnPixels(*plot.vfPlot()), 0);
        QCOMPARE(colouredPixels(*plot.vgPlot()), 0);
        QVERIFY(drawnPixels(*plot.vgPlot()) > 0);  // the damping line and its caption

        program.click("cmdDrawPlot");
        for (const vibrascan::ucPlot* pane : {plot.vgPlot(), plot.vfPlot()})
            QVERIFY(colouredPixels(*pane) > 0);
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!(window->isVisible() && window->objectName() == QLatin1String("commandProgress")));
    }

    // Maximising or restoring the plot window hides the plot, resizes it and
    // shows it again: one drawing, at the new size. A cancelled one is not
    // followed by another: the panes keep their damping line, no curves.
    void maximisingOrRestoringThePlotWindowDrawsOnce()
    {
        TwoEvolutions program;
        program.addAllModes();
        program.click("cmdDrawPlot");
        EvmPlot& plot = program.active();
        plot.AddDampLine(0.05f, QStringLiteral("g = 5.00 %"));
        auto* child = qobject_cast<QMdiSubWindow*>(program.plots().parentWidget());
        QVERIFY(child);
        const QSize normal = plot.size();
        {
            PlotDrawings drawings;
            child->showMaximized();
            QVERIFY(plot.width() > normal.width());
            QCOMPARE(drawings.titles, QStringList{QStringLiteral("Plot")});
            child->showNormal();
            QCOMPARE(plot.size(), normal);
            QCOMPARE(drawings.titles, (QStringList{QStringLiteral("Plot"), QStringLiteral("Plot")}));
        }
        for (const vibrascan::ucPlot* pane : {plot.vgPlot(), plot.vfPlot()}) {
            QCOMPARE(pane->surface().size(), pane->size());
            QVERIFY(colouredPixels(*pane) > 0);
        }

        PlotDrawings cancelled(pressCancel);
        child->showMaximized();
        QCOMPARE(cancelled.titles, QStringList{QStringLiteral("Plot")});
        QVERIFY(!gui::CommandRun::current());
        QCOMPARE(drawnPixels(*plot.vfPlot()), 0);
        QCOMPARE(colouredPixels(*plot.vgPlot()), 0);
        QVERIFY(drawnPixels(*plot.vgPlot()) > 0);  // the damping line and its caption
    }
};

QTEST_MAIN(PlotsAndGridTest)
#include "test_vibrascan_plots_and_grid.moc"
