// The Non Stationary tab driven through its controls with the example
// aircraft and its unsteady example set: reduced frequencies, the AJJ folder,
// the mode shapes, the trim tree, "Compute", the display of a strip with its
// bars and mode lines, an edit of the corrected pressures, and the unsteady
// curve panel with its DCP export.
//
// With SCREENSHOT_DIR set, the test saves the view and the curve panel there.

#include <functional>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "aero/strip_lists.h"
#include "common/text_format.h"
#include "gui/curve_panel.h"
#include "model/components.h"
#include "model/strips.h"
#include "tests/gui/command_watch.h"
#include "tests/gui/program_fixture.h"
#include "tests/gui/shown_strip.h"
#include "tests/gui/unsteady_example.h"

using gui::tab::AeroModel;
using gui::tab::NonStationary;
using testing_support::choose;
using testing_support::PixelCensus;
using testing_support::Program;
using testing_support::rightClick;
using testing_support::saveScreenshot;

namespace {

const QString examples = QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev");
// The unsteady example set; the cases take its AJJ folder, PITCH_k0100.dat, MODE folder and
// modes.pch from here.
const QString unsteadySet = testing_support::unsteadyExampleFolder();

}  // namespace

// Each private slot is a QtTest case, with init run before it and cleanup after it, so every case
// starts from a freshly read model shown on the Non Stationary tab.
class NonStationaryPanelTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Dropping the Program after each case means no list, tree, queued answer or model state
    // carries over into the next case.
    void cleanup() { program.reset(); }

    void activationShowsTheListedStripInTheView();
    void frequenciesAndFilesEnableCompute();
    void frequenciesAreNewAndAboveZero();
    void ajjFilesAreListedOnceAndStayCorrectable();
    void computeWithTheExampleSet();
    void computeReportsATrimWithoutFile();
    void listAndCurvesFollowEveryChoice();
    void commandsWithNothingToActOnSaySo();
    void wrongFilesGiveWayToTheRightOnes();
    void computesWordComesWithTheListComputed();
    void aModelReadAgainDropsTheModes();
    void hingeMomentsUseTheHingeMomentTabsFields();
    void theRadiosFollowWhatIsShown();
    void cancelledComputeKeepsTheResultsAndTheList();

private:
    // Finds a control of the Non Stationary tab by its numeric id, cast to the widget type the
    // caller names (QWidget when none is given).
    template <class Widget = QWidget>
    Widget* control(int id) { return program->control<Widget>(NonStationary, id); }
    void click(int id) { program->click(NonStationary, id); }
    void addFrequency(const QString& text);
    void chooseAjjFiles();
    void readModeShapes();
    void buildTrimTree();
    void prepareCompute();
    void expectListFollowsTheCombos();

    // Created in init and released in cleanup; the helpers dereference it unchecked, so they only
    // work inside a running case.
    std::unique_ptr<Program> program;
};

void NonStationaryPanelTest::init()
{
    program = std::make_unique<Program>();
    // Paths pushed onto ui.files answer the next file dialogs, one each, in order; this one is
    // taken by the AeroModel tab's read.
    program->ui.files.push_back(examples + QStringLiteral("/aero_model.dat"));
    program->click(AeroModel, 1003);
    program->click(AeroModel, 1014);
    // Without boxes no strip, list or view check in any case would mean anything, so init stops
    // here.
    QVERIFY(!program->model.boxes.empty());
    // Shown last so that the tab's activation runs on the model just read, which the first case
    // inspects.
    program->showTab(NonStationary);
}

// Before any "Compute", a visit lists the wing's first strip, and the view
// picks out and turns about that strip, not the one chosen on Pressure Adjust.
void NonStationaryPanelTest::activationShowsTheListedStripInTheView()
{
    // A reference, so that later reads see what the tab's commands change in the model.
    aero::AeroModelData& model = program->model;
    program->showTab(gui::tab::PressureAdjust);
    // Strip 5 is chosen on Pressure Adjust first, so the checks below can tell whether the Non
    // Stationary view followed that choice or its own list.
    choose(program->control<QComboBox>(gui::tab::PressureAdjust, 1113), 5);
    program->showTab(NonStationary);

    auto* list = control<QTreeWidget>(1266);
    QVERIFY(list->topLevelItemCount() > 0);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        // Column 0 holds a box id; findBoxIndex maps it to the box, whose centre coordinate 1 must
        // lie within 0.001 of station 0.
        const std::size_t b = aero::findBoxIndex(model, list->topLevelItem(row)->text(0).toUInt());
        QVERIFY(qAbs(model.boxes[b].centre[1] - aero::stripStation(model, 0)) < 0.001);
    }
    const testing_support::ShownStrip shown = testing_support::shownStrip(model, list);
    QCOMPARE(shown.pickedOut, shown.listed);
    // The view's pivot is wrapped in an optional so it compares directly with listedCentroid's
    // result.
    QCOMPARE(std::optional(testing_support::pivotOf(program->glView)), testing_support::listedCentroid(model, list));
}

void NonStationaryPanelTest::addFrequency(const QString& text)
{
    // The small helpers forward to shared test-support routines so other tests drive the tab the
    // same way.
    testing_support::addReducedFrequency(*program, text);
}

void NonStationaryPanelTest::chooseAjjFiles()
{
    testing_support::chooseExampleAjjFiles(*program);
    // The example AJJ folder holds two files, so the folder list must show exactly two entries
    // once it is picked.
    QCOMPARE(control<QListWidget>(1337)->count(), 2);
}

void NonStationaryPanelTest::readModeShapes()
{
    testing_support::readExampleModeShapes(*program);
}

// PITCH with its file and a MODE SHAPE with the CFD folder under the first
// frequency's wing.
void NonStationaryPanelTest::buildTrimTree()
{
    // Item 0 of the tree is the first frequency's branch; its child 0 is the first component, the
    // wing.
    auto* tree = control<QTreeWidget>(1373);
    QTreeWidgetItem* wing = tree->topLevelItem(0)->child(0);
    // Menu choice 0 adds the PITCH trim, a dismissed menu adds nothing, and choice 15 adds the
    // mode-shape trim; the child count of 2 proves the dismissed menu added nothing.
    rightClick(*program, wing, 0);
    rightClick(*program, wing, std::nullopt);  // dismissed: nothing added
    rightClick(*program, wing, 15);
    QCOMPARE(wing->childCount(), 2);
    // The recorded menu position shows where the first context menu was placed.
    QCOMPARE(program->ui.menus.front().position, QPoint(900, 600));
    // Choice 1 on a trim, with a path queued, gives that trim its file.
    rightClick(*program, wing->child(0), 1, unsteadySet + QStringLiteral("/PITCH_k0100.dat"));
    // Choice 2 on the mode-shape trim adds the "Input CFD - folder" node checked next.
    rightClick(*program, wing->child(1), 2);
    QCOMPARE(wing->child(1)->child(0)->text(0), QStringLiteral("Input CFD - folder"));
    // Picking one file inside MODE gives the folder node the folder's absolute path, and it then
    // lists both mode files found there.
    rightClick(*program, wing->child(1)->child(0), 1, unsteadySet + QStringLiteral("/MODE/WING_MODE_001.dat"));
    QTreeWidgetItem* folder = wing->child(1)->child(0)->child(0);
    QCOMPARE(folder->text(0), QFileInfo(unsteadySet + QStringLiteral("/MODE")).absoluteFilePath());
    QCOMPARE(folder->childCount(), 2);
    QCOMPARE(folder->child(1)->text(0), QStringLiteral("WING_MODE_002.dat"));
}

void NonStationaryPanelTest::prepareCompute()
{
    testing_support::prepareUnsteadyCompute(*program);
}

void NonStationaryPanelTest::frequenciesAndFilesEnableCompute()
{
    // Text that is not a number is refused with one message and lists nothing.
    addFrequency(QStringLiteral("abc"));
    QCOMPARE(control<QListWidget>(1331)->count(), 0);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    addFrequency(QStringLiteral("0.1"));
    addFrequency(QStringLiteral("0.3"));
    addFrequency(QStringLiteral("0.5"));
    // Three frequencies fill the frequency combo, enable it, and give the tree three branches;
    // each branch lists the components, the third being VTAIL.
    QCOMPARE(control<QComboBox>(1128)->count(), 3);
    QVERIFY(control<QComboBox>(1128)->isEnabled());
    QCOMPARE(control<QTreeWidget>(1373)->topLevelItemCount(), 3);
    QCOMPARE(control<QTreeWidget>(1373)->topLevelItem(2)->child(2)->text(0), QStringLiteral("VTAIL"));

    // A cancelled folder pick changes nothing.
    click(1042);
    QCOMPARE(control<QLineEdit>(1023)->text(), QStringLiteral("Input Unsteady AIC - File Path"));
    chooseAjjFiles();
    QCOMPARE(control<QLineEdit>(1023)->text(), QFileInfo(unsteadySet + QStringLiteral("/AJJ")).absoluteFilePath());
    // The greyed buttons say why.
    for (int id : {1104, 1043}) {
        QVERIFY(!control(id)->isEnabled());
        QCOMPARE(control(id)->toolTip(), QStringLiteral("2 AJJ files for 3 reduced frequencies"));
    }

    auto* frequencies = control<QListWidget>(1331);
    // Removing the third frequency also drops its tree branch; with 2 files for 2 frequencies both
    // buttons are enabled and the tooltip is cleared.
    frequencies->setCurrentRow(2);
    click(1345);
    QCOMPARE(frequencies->count(), 2);
    QCOMPARE(control<QTreeWidget>(1373)->topLevelItemCount(), 2);
    for (int id : {1104, 1043}) {
        QVERIFY(control(id)->isEnabled());
        QVERIFY(control(id)->toolTip().isEmpty());
    }
    auto* files = control<QListWidget>(1350);
    // Removing one AJJ file breaks the match again; the tooltip uses the singular "file" for a
    // count of 1.
    files->setCurrentRow(0);
    click(1369);
    QCOMPARE(control(1104)->toolTip(), QStringLiteral("1 AJJ file for 2 reduced frequencies"));
}

// Each reduced frequency names a block, an AJJ file and a branch of the tree:
// a repeated value (compared as a number), zero and negative ones are refused.
void NonStationaryPanelTest::frequenciesAreNewAndAboveZero()
{
    // One value is accepted first, so each refusal below can be checked by list, combo and tree
    // all staying at one entry.
    addFrequency(QStringLiteral("0.1"));
    const struct {
        QString typed;
        QString message;
    } refused[] = {
        {QStringLiteral("0.1"), QStringLiteral("\"Kr\" holds \"0.1\", which is in the list of reduced frequencies already.")},
        {QStringLiteral("0,1"), QStringLiteral("\"Kr\" holds \"0,1\", which is in the list of reduced frequencies already.")},
        {QStringLiteral("0.10"), QStringLiteral("\"Kr\" holds \"0.10\", which is in the list of reduced frequencies already.")},
        {QStringLiteral("0"), QStringLiteral("\"Kr\" holds \"0\", but a reduced frequency must be greater than 0.")},
        {QStringLiteral("-0.2"), QStringLiteral("\"Kr\" holds \"-0.2\", but a reduced frequency must be greater than 0.")},
    };
    // "0,1" and "0.10" are refused as repeats of 0.1, so the comparison is on the parsed number,
    // with a comma read as a decimal point; the message still quotes the text as typed.
    for (const auto& r : refused) {
        // Messages are cleared for each entry so that exactly one message is counted per refusal.
        program->ui.messages.clear();
        addFrequency(r.typed);
        QCOMPARE(program->ui.messages.size(), std::size_t(1));
        QCOMPARE(program->ui.messages[0].text, r.message);
        QCOMPARE(control<QListWidget>(1331)->count(), 1);
        QCOMPARE(control<QComboBox>(1128)->count(), 1);
        QCOMPARE(control<QTreeWidget>(1373)->topLevelItemCount(), 1);
    }
    // An accepted comma value is listed just as typed, "0,3", and not rewritten with a dot.
    addFrequency(QStringLiteral("0,3"));
    QCOMPARE(testing_support::itemTexts(control<QListWidget>(1331)), (QStringList{"0.1", "0,3"}));
}

// The same AJJ file for two frequencies would compute the second with the
// first one's matrix: it is refused, named. Once the modes are read, the list
// can still be corrected.
void NonStationaryPanelTest::ajjFilesAreListedOnceAndStayCorrectable()
{
    addFrequency(QStringLiteral("0.1"));
    addFrequency(QStringLiteral("0.3"));
    // The queued file makes the folder pick settle on the AJJ folder that holds it.
    program->ui.files.push_back(unsteadySet + QStringLiteral("/AJJ/ajj_k0100.op4"));
    click(1042);
    auto* folderFiles = control<QListWidget>(1337);
    auto* files = control<QListWidget>(1350);
    folderFiles->item(0)->setSelected(true);
    // The second add of the same selected file is refused with a message naming it; the list keeps
    // one entry, and with 1 file for 2 frequencies 1104 stays disabled.
    click(1367);
    click(1367);
    QCOMPARE(testing_support::itemTexts(files), QStringList{"ajj_k0100.op4"});
    QCOMPARE(testing_support::lastMessage(*program),
             QStringLiteral("\"ajj_k0100.op4\" is in the AJJ list already: each reduced frequency takes its own AJJ "
                            "file."));
    QVERIFY(!control(1104)->isEnabled());

    // With both files selected and one already listed, nothing is added: the count stays at 1.
    folderFiles->item(1)->setSelected(true);  // both selected: one is listed already
    click(1367);
    QCOMPARE(files->count(), 1);
    // Once the listed file is deselected, the other one is added after it, keeping the order.
    folderFiles->item(0)->setSelected(false);
    click(1367);
    QCOMPARE(testing_support::itemTexts(files), (QStringList{"ajj_k0100.op4", "ajj_k0300.op4"}));

    // Reading the modes disables 1343 and 1345 (1345 removes a frequency) but leaves the AJJ list
    // open to edits.
    readModeShapes();
    QCOMPARE(control<QListWidget>(1330)->count(), 3);
    for (int id : {1343, 1345})
        QVERIFY(!control(id)->isEnabled());
    // Removing the second AJJ file after the modes are read disables 1104; adding it back from the
    // folder restores the pair and enables 1104 again.
    files->setCurrentRow(1);
    click(1369);
    QVERIFY(!control(1104)->isEnabled());
    // Only the removed file may be selected: a selection that also held the listed file would be
    // refused, as shown above.
    folderFiles->clearSelection();
    folderFiles->item(1)->setSelected(true);
    click(1367);
    QCOMPARE(testing_support::itemTexts(files), (QStringList{"ajj_k0100.op4", "ajj_k0300.op4"}));
    QVERIFY(control(1104)->isEnabled());
}

void NonStationaryPanelTest::computeWithTheExampleSet()
{
    aero::AeroModelData& model = program->model;
    addFrequency(QStringLiteral("0.1"));
    addFrequency(QStringLiteral("0.3"));
    chooseAjjFiles();

    // No modes yet (answered OK), then no matrix format.
    click(1104);
    QCOMPARE(program->ui.questions.back().text, QStringLiteral("Mode Selection List is EMPTY."));
    QCOMPARE(program->ui.messages.back().text,
             QStringLiteral("Select type of matrix to read\n\n       ASCII or Binary        \n\n"));
    QCOMPARE(program->ui.messages.back().caption, QStringLiteral("Attention!!!"));

    readModeShapes();
    auto* modes = control<QListWidget>(1330);
    QCOMPARE(modes->count(), 3);
    QCOMPARE(modes->item(0)->text(), QStringLiteral("  1"));
    for (int id : {1343, 1345})
        QVERIFY(!control(id)->isEnabled());
    // 15 fixed cases plus 3 modes make 18 columns per frequency; for 2 frequencies that is 2 × 18
    // = 36 downwash columns.
    QCOMPARE(model.unsteadyDownwash.cols(), alglib::ae_int_t(2 * 18));
    buildTrimTree();

    // 1380 is clicked before every successful run in these cases; without it the run above stopped
    // at the matrix-format message.
    control<QRadioButton>(1380)->click();
    click(1104);
    // The list shows the new pressures of the shown strip at once, ids whole.
    auto* list = control<QTreeWidget>(1266);
    QVERIFY(list->topLevelItemCount() > 0);
    // The tab's rows are copied, rebuilt by fillUnsteadyStripList from the model, and must come
    // out the same, so the list was refreshed from the final pressures.
    const common::ListRows shownRows = model.unsteadyStripListRows;
    aero::fillUnsteadyStripList(model);
    QCOMPARE(shownRows, model.unsteadyStripListRows);
    int nonZero = 0;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        // All nine columns of every row must equal the rebuilt strings.
        for (int c = 0; c < 9; ++c)
            QCOMPARE(list->topLevelItem(row)->text(c), QString::fromStdString(shownRows[std::size_t(row)][std::size_t(c)]));
        // Counting real parts other than 0.000 proves the run filled the list with pressures and
        // not with zeros.
        nonZero += list->topLevelItem(row)->text(1).trimmed() != QStringLiteral("0.000") ? 1 : 0;
        // The id column must be at least as wide as the delegate's size hint for its cell, so ids
        // show whole and are never elided.
        QStyleOptionViewItem option;
        option.initFrom(list);
        const QModelIndex id = list->model()->index(row, 0);
        QVERIFY(list->columnWidth(0) >= list->itemDelegate()->sizeHint(option, id).width());
    }
    QVERIFY(nonZero > 0);
    // 15 fixed cases are followed by one entry per mode, so the last entry is "Mode   3".
    QCOMPARE(model.unsteadyCaseList.size(), std::size_t(15 + 3));
    QCOMPARE(model.unsteadyCaseList.back(), std::string("Mode   3"));
    // Each of the eight hinge-moment fields holds one number with four decimals, optionally signed
    // and padded with leading spaces; 1222 stays empty.
    for (int id : {1280, 1281, 1215, 1217, 1218, 1219, 1220, 1221}) {
        const QString text = control<QLineEdit>(id)->text();
        QVERIFY2(QRegularExpression(QStringLiteral("^ *-?\\d+\\.\\d{4}$")).match(text).hasMatch(), qPrintable(text));
    }
    QVERIFY(control<QLineEdit>(1222)->text().isEmpty());
    // The PITCH file and the mode files replaced the left wing's reference pressures.
    std::size_t changedPitch = 0, changedMode2 = 0;
    // Column 0 is the first frequency's first case, which the PITCH trim feeds; column 16 = 15 + 1
    // is its second mode, fed by the mode folder. Rows where the reference differs from the
    // computed value are counted.
    for (alglib::ae_int_t i = 0; i < model.unsteadyCp.rows(); ++i) {
        changedPitch += model.unsteadyTunnelCp[i][0] != model.unsteadyCp[i][0] ? 1 : 0;
        changedMode2 += model.unsteadyTunnelCp[i][16] != model.unsteadyCp[i][16] ? 1 : 0;
    }
    QVERIFY(changedPitch > 10);
    QVERIFY(changedMode2 > 10);

    // A rerun gives the same pressures.
    const alglib::complex_2d_array cp = model.unsteadyCp, tunnel = model.unsteadyTunnelCp;
    click(1104);
    for (alglib::ae_int_t i = 0; i < cp.rows(); ++i)
        for (alglib::ae_int_t c = 0; c < cp.cols(); ++c) {
            QVERIFY(model.unsteadyCp[i][c] == cp[i][c]);
            QVERIFY(model.unsteadyTunnelCp[i][c] == tunnel[i][c]);
        }

    // Mode 2 of the first frequency on a wing strip, with both mode lines.
    control<QLineEdit>(1284)->setText(QStringLiteral("2,5"));
    // Frequency 0, then case 15, the mode case, which enables the mode combo with one entry per
    // mode.
    choose(control<QComboBox>(1128), 0);
    choose(control<QComboBox>(1242), 15);
    auto* mode = control<QComboBox>(1127);
    QVERIFY(mode->isEnabled());
    QCOMPARE(mode->count(), 3);
    // Both mode-line checkboxes are ticked, and the display toggles checked below must then show
    // both lines.
    control<QCheckBox>(1353)->click();
    control<QCheckBox>(1372)->click();
    // Mode index 1 is the second mode; strip 3 is then chosen on the wing.
    choose(mode, 1);
    choose(control<QComboBox>(1113), 3);
    QCOMPARE(model.currentFrequency, 0u);
    QVERIFY(list->topLevelItemCount() > 0);
    // Non-zero vertex counts prove that the real-part bars and the modified mode line were built
    // for the chosen strip.
    QVERIFY(model.unsteadyDcpRealVertices.count > 0);
    QVERIFY(model.modifiedModeVertices.count > 0);
    QVERIFY(program->window.displayToggles().showModifiedMode);
    QVERIFY(program->window.displayToggles().showOriginalMode);
    // A fixed rotation gives a reproducible frame; refresh and processEvents make sure it is drawn
    // before the framebuffer is grabbed.
    program->glView.rotX = -55.0f;
    program->glView.rotY = 25.0f;
    program->window.refreshViews();
    QCoreApplication::processEvents();
    auto* view = program->window.view(NonStationary);
    const QImage frame = view->grabFramebuffer();
    QVERIFY(PixelCensus(frame).white > 0);
    saveScreenshot(view, frame, "non_stationary.png");

    // The curve panel in place of the view, and its export.
    click(1329);
    gui::CurvePanel* curves = program->window.unsteadyCurvePanel();
    QVERIFY(curves->isVisible());
    QVERIFY(!view->isVisible());
    QCoreApplication::processEvents();
    const QImage plotted = curves->image();
    // Every other pixel in each direction is sampled, and exact (200, 0, 0) pixels are counted; at
    // least one proves a red curve was drawn.
    int red = 0;
    for (int y = 0; y < plotted.height(); y += 2)
        for (int x = 0; x < plotted.width(); x += 2)
            red += QColor(plotted.pixel(x, y)) == QColor(200, 0, 0) ? 1 : 0;
    QVERIFY(red > 0);
    saveScreenshot(curves, QImage(), "unsteady_curves.png");

    // The strip takes the reference real parts; the list shows it.
    click(1368);
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        QCOMPARE(list->topLevelItem(row)->text(3), list->topLevelItem(row)->text(5));
    // setCurrentItem does not emit itemClicked, so the signal is emitted by hand; the click puts
    // the row's box id into field 1030.
    list->setCurrentItem(list->topLevelItem(0));
    emit list->itemClicked(list->topLevelItem(0), 0);
    QCOMPARE(control<QLineEdit>(1030)->text(), list->topLevelItem(0)->text(0));

    // The temporary folder is removed when it goes out of scope; the queued path answers the
    // export's save dialog.
    QTemporaryDir folder;
    const QString exported = folder.filePath(QStringLiteral("dcp.dat"));
    program->ui.files.push_back(exported);
    // The export button is found inside the curve panel by its object name "c1103".
    curves->findChild<QAbstractButton*>(QStringLiteral("c1103"))->click();
    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // SkipEmptyParts drops the empty piece after the last newline, so lines holds the header plus
    // one line per box.
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), int(model.boxes.size()) + 1);
    QCOMPARE(lines[0], QStringLiteral("     EID       X       Y       Z  CPIn-R  CPIn-I CPout-R CPout-I   CFD-R   CFD-I"
                                      "    DW-R    DW-I    AREA "));
    // Each data line must hold 13 fields, as many as the header names: EID, X, Y, Z, eight
    // pressure parts and AREA.
    for (const QString& line : lines.mid(1))
        QCOMPARE(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 13);

    // 1328 brings the view back and hides the curve panel.
    click(1328);
    QVERIFY(view->isVisible());
    QVERIFY(!curves->isVisible());
}

// The list holds the boxes of the strip of the component that the combos
// show, with the pressures of the case, mode and frequency they show; the
// curve panel draws them.
void NonStationaryPanelTest::expectListFollowsTheCombos()
{
    aero::AeroModelData& model = program->model;
    // The model's selected component must follow the component combo's index.
    QCOMPARE(int(model.selectedComponent), control<QComboBox>(1006)->currentIndex());
    const int caseIndex = control<QComboBox>(1242)->currentIndex();
    // Only case 15 is the mode case, so the mode combo adds its offset only then. For example,
    // frequency 1, case 15 and mode 2 with 3 modes give 1 × (3 + 15) + 15 + 2 = 35, the last of 36
    // columns.
    const int mode = caseIndex == 15 ? control<QComboBox>(1127)->currentIndex() : 0;
    const auto column = alglib::ae_int_t(control<QComboBox>(1128)->currentIndex() * int(model.modeCount + 15) +
                                         caseIndex + mode);
    // The station of the chosen strip; vertical components lie along coordinate 2, all others
    // along coordinate 1.
    const double station = aero::stripStation(model, std::uint32_t(control<QComboBox>(1113)->currentIndex()));
    const int axis = aero::isVerticalComponent(model.selectedComponent) ? 2 : 1;
    auto* list = control<QTreeWidget>(1266);
    QVERIFY(list->topLevelItemCount() > 0);
    // selectedBoxIds must match the list row by row, in the same order.
    QCOMPARE(model.selectedBoxIds.size(), std::size_t(list->topLevelItemCount()));
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const auto id = std::uint32_t(list->topLevelItem(row)->text(0).toUInt());
        const std::size_t b = aero::findBoxIndex(model, id);
        QVERIFY(b < model.boxes.size());
        QCOMPARE(model.selectedBoxIds[std::size_t(row)], std::int32_t(id));
        QVERIFY(qAbs(model.boxes[b].centre[axis] - station) < 0.001);
        const alglib::complex cp = model.unsteadyCp[alglib::ae_int_t(b)][column];
        // Column 1 shows the real part and column 2 the imaginary part, each formatted with
        // "%8.3f".
        QCOMPARE(list->topLevelItem(row)->text(1), QString::fromStdString(common::cformat("%8.3f", cp.x)));
        QCOMPARE(list->topLevelItem(row)->text(2), QString::fromStdString(common::cformat("%8.3f", cp.y)));
    }
    // Events are processed so the curve panel redraws for the current choice before its image is
    // sampled for (0, 0, 200) blue.
    QCoreApplication::processEvents();
    const QImage plotted = program->window.unsteadyCurvePanel()->image();
    int blue = 0;
    for (int y = 0; y < plotted.height(); y += 2)
        for (int x = 0; x < plotted.width(); x += 2)
            blue += QColor(plotted.pixel(x, y)) == QColor(0, 0, 200) ? 1 : 0;
    QVERIFY(blue > 0);
}

// After "Compute", whichever component, case, mode, frequency or strip is
// chosen, the list and the curves show it at once.
void NonStationaryPanelTest::listAndCurvesFollowEveryChoice()
{
    // The run happens and the curve panel is shown before the first check, so every step's check
    // looks at the panel's redraw.
    prepareCompute();
    click(1104);
    click(1329);
    expectListFollowsTheCombos();
    auto* component = control<QComboBox>(1006);
    auto* caseCombo = control<QComboBox>(1242);
    // The steps run in this order, and each one starts from the state the previous one left; "a
    // component after a mode", for instance, begins with case 15 still chosen.
    const struct {
        const char* what;
        std::function<void()> choose;
    } steps[] = {
        {"another component", [&] { choose(component, 2); }},
        {"the wing again", [&] { choose(component, 1); }},
        {"the second reduced frequency", [&] { choose(control<QComboBox>(1128), 1); }},
        {"a case", [&] { choose(caseCombo, 8); }},
        {"a mode", [&] {
             choose(caseCombo, 15);
             choose(control<QComboBox>(1127), 2);
         }},
        {"a component after a mode", [&] { choose(component, 1); }},
        {"the aileron tab", [&] { choose(component, 13); }},
        {"the aileron tab's second strip", [&] { choose(control<QComboBox>(1113), 1); }},
        {"the vertical tail", [&] { choose(component, 3); }},
    };
    for (const auto& step : steps) {
        step.choose();
        expectListFollowsTheCombos();
        // A failing QCOMPARE inside the helper only returns from the helper, so the failure flag
        // is checked after each step to stop the loop and name the step.
        if (QTest::currentTestFailed())
            QFAIL(step.what);
    }
    QCOMPARE(caseCombo->currentIndex(), 1);  // "4.VERTICAL TAIL" preselects "2.YAW"
}

// Before "Compute" the edits, "Sym", "Asy", "Export DCP" and the removals
// from the frequency and AJJ lists say what is missing; after it a factor that
// cannot be meant is refused, naming its field. Nothing changes.
void NonStationaryPanelTest::commandsWithNothingToActOnSaySo()
{
    // Before any run, each of these buttons must give exactly one message, and nothing else
    // happens.
    const QString noPressures = QStringLiteral("There are no unsteady pressures to edit: press \"Compute\" first.");
    const struct {
        int id;
        QString message;
    } before[] = {
        {1378, noPressures}, {1377, noPressures}, {1371, noPressures}, {1370, noPressures},
        {1368, noPressures}, {1366, noPressures}, {1354, noPressures}, {1355, noPressures},
        {1356, noPressures}, {1357, noPressures}, {1358, noPressures}, {1359, noPressures},
        {1103, QStringLiteral("There is no unsteady downwash to mirror: read the mode shapes or press \"Compute\" first.")},
        {1105, QStringLiteral("There is no unsteady downwash to mirror: read the mode shapes or press \"Compute\" first.")},
    };
    for (const auto& b : before) {
        program->ui.messages.clear();
        click(b.id);
        QVERIFY2(program->ui.messages.size() == 1, qPrintable(QStringLiteral("button %1").arg(b.id)));
        QCOMPARE(program->ui.messages[0].text, b.message);
    }
    click(1329);
    // The count of file dialogs is recorded, so the test can prove that an export without
    // pressures gives its message and opens no save dialog.
    const std::size_t dialogs = program->ui.fileFilters.size();
    program->window.unsteadyCurvePanel()->findChild<QAbstractButton*>(QStringLiteral("c1103"))->click();
    QCOMPARE(testing_support::lastMessage(*program),
             QStringLiteral("There are no unsteady pressures to export: press \"Compute\" first."));
    QCOMPARE(program->ui.fileFilters.size(), dialogs);

    // "<<" and "-" with nothing listed, then with entries none of which is selected.
    const struct {
        int button, list;
        QString empty, unselected;
    } removals[] = {
        {1369, 1350, QStringLiteral("The AJJ list is empty: nothing to remove."),
         QStringLiteral("Select the AJJ file to remove in the AJJ list first.")},
        {1345, 1331, QStringLiteral("The list of reduced frequencies is empty: nothing to remove."),
         QStringLiteral("Select the reduced frequency to remove in the list of reduced frequencies first.")},
    };
    // The first pass, with both lists empty, expects the "empty" messages; the second lists
    // entries but clears the selection and expects "select first". Both passes keep the items and
    // the tree branches unchanged.
    for (const bool listed : {false, true}) {
        if (listed) {
            addFrequency(QStringLiteral("0.1"));
            addFrequency(QStringLiteral("0.3"));
            chooseAjjFiles();
        }
        for (const auto& r : removals) {
            auto* list = control<QListWidget>(r.list);
            list->clearSelection();
            const QStringList items = testing_support::itemTexts(list);
            const int branches = control<QTreeWidget>(1373)->topLevelItemCount();
            program->ui.messages.clear();
            click(r.button);
            QCOMPARE(program->ui.messages.size(), std::size_t(1));
            QCOMPARE(program->ui.messages[0].text, listed ? r.unselected : r.empty);
            QCOMPARE(testing_support::itemTexts(list), items);
            QCOMPARE(control<QTreeWidget>(1373)->topLevelItemCount(), branches);
        }
    }

    // The modes are read and a run is made so the factor edits below have pressures to act on.
    readModeShapes();
    control<QRadioButton>(1380)->click();
    click(1104);
    // Each refusal must leave the first corrected cell as this copy holds it.
    const alglib::complex_2d_array computed = program->model.correctedUnsteadyCp;
    const struct {
        int edit, button;
        QString typed, message;
    } refused[] = {
        {1362, 1356, QStringLiteral("abc"), QStringLiteral("\"Strip Scale Real\" holds \"abc\", which is not a number.")},
        {1361, 1355, QStringLiteral("0"),
         QStringLiteral("\"Comp Scale Imag\" holds 0, which would delete the pressures it scales: type a factor other "
                        "than 0.")},
        {1364, 1358, QStringLiteral("2"), QStringLiteral("Select the boxes to scale in the list first.")},
    };
    // The three refusals are: a non-number, a zero factor, and a valid factor with no boxes
    // selected.
    for (const auto& r : refused) {
        program->ui.messages.clear();
        control<QLineEdit>(r.edit)->setText(r.typed);
        click(r.button);
        QCOMPARE(testing_support::lastMessage(*program), r.message);
        QCOMPARE(program->model.correctedUnsteadyCp[0][0], computed[0][0]);
    }
}

// The box telling of the reference points left out comes up over the strip
// list that shows the pressures computed, not over the list of before.
void NonStationaryPanelTest::computesWordComesWithTheListComputed()
{
    prepareCompute();
    QTemporaryDir folder;
    QFile pitch(unsteadySet + QStringLiteral("/PITCH_k0100.dat"));
    QVERIFY(pitch.open(QIODevice::ReadOnly));
    QByteArray text = pitch.readAll();
    // Takes the text from the first "TUNEL" onward; its first line, newline included, is then
    // appended, so one reference point appears twice.
    const QByteArray first = text.mid(text.indexOf("TUNEL"));
    text += first.left(first.indexOf('\n') + 1);  // the first point once more
    const QString repeated = folder.filePath(QStringLiteral("PITCH_k0100.dat"));
    QFile repeatedFile(repeated);
    QVERIFY(repeatedFile.open(QIODevice::WriteOnly) && repeatedFile.write(text) == text.size());
    repeatedFile.close();
    QTreeWidgetItem* wing = control<QTreeWidget>(1373)->topLevelItem(0)->child(0);
    rightClick(*program, wing, 0);
    // The copy with the repeated point becomes the file of a new PITCH trim on the wing.
    rightClick(*program, wing->child(0), 1, repeated);

    auto* list = control<QTreeWidget>(1266);
    const auto listTexts = [list] { return testing_support::itemTexts(list); };
    const QStringList before = listTexts();
    QStringList shownWhenTold;
    program->ui.messages.clear();
    // The hook runs when the message box is shown and captures the list at that moment; the list
    // must then differ from before and equal its final state, proving it was refreshed before the
    // box came up.
    program->ui.onMessage = [&](const testing_support::ShownBox&) { shownWhenTold = listTexts(); };
    click(1104);
    // Cleared right after the run because the hook captures locals by reference that die when the
    // case returns.
    program->ui.onMessage = nullptr;
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QVERIFY2(program->ui.messages[0].text.contains(QStringLiteral("repeat the")),
             qPrintable(program->ui.messages[0].text));
    QVERIFY(listTexts() != before);
    QCOMPARE(shownWhenTold, listTexts());
}

// A refused mode-shape file leaves the field on the file whose modes are held;
// a wrong reference file refuses "Compute", which leaves the list as it was,
// and "File" puts the right one in its place.
void NonStationaryPanelTest::wrongFilesGiveWayToTheRightOnes()
{
    prepareCompute();
    const QString modesFile = unsteadySet + QStringLiteral("/modes.pch");
    const QString pitchFile = unsteadySet + QStringLiteral("/PITCH_k0100.dat");
    // prepareCompute read modes.pch, so field 1024 names it.
    QCOMPARE(control<QLineEdit>(1024)->text(), modesFile);
    program->ui.messages.clear();
    // A Yes is queued for any question the re-read asks; the PITCH file given as a mode-shape file
    // is refused with one message, and the field and the three modes stay as they were.
    program->ui.answers.push_back(common::Answer::Yes);
    program->ui.files.push_back(pitchFile);
    click(1043);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QCOMPARE(control<QLineEdit>(1024)->text(), modesFile);
    QCOMPARE(control<QListWidget>(1330)->count(), 3);

    QTreeWidgetItem* wing = control<QTreeWidget>(1373)->topLevelItem(0)->child(0);
    rightClick(*program, wing, 0);
    // A PITCH trim is given the modes file; the run refuses it with a message naming that file,
    // empties unsteadyFrequencies and leaves the list unchanged.
    rightClick(*program, wing->child(0), 1, modesFile);
    auto* list = control<QTreeWidget>(1266);
    const auto listTexts = [list] { return testing_support::itemTexts(list); };
    const QStringList before = listTexts();
    program->ui.messages.clear();
    click(1104);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QVERIFY(program->ui.messages[0].text.contains(modesFile));
    QVERIFY(program->model.unsteadyFrequencies.empty());
    QCOMPARE(listTexts(), before);

    // Choice 1 on a trim that already has a file replaces it: the trim still has one child, now
    // the PITCH file.
    rightClick(*program, wing->child(0), 1, pitchFile);
    QCOMPARE(wing->child(0)->childCount(), 1);
    QCOMPARE(wing->child(0)->child(0)->text(0), pitchFile);
    program->ui.messages.clear();
    click(1104);
    QVERIFY2(program->ui.messages.empty(), qPrintable(testing_support::lastMessage(*program)));
    // With the right file the run gives no message, and the reference at box 0, column 0 differs
    // from the computed value.
    QVERIFY(program->model.unsteadyTunnelCp[0][0] != program->model.unsteadyCp[0][0]);
}

// The aerodynamic model read again drops the unsteady pressures and the
// modes' downwash: the tab no longer shows the hinge moments computed, lists
// the modes nor names their file, the frequencies can be changed again, and
// "Compute" does not give the modes pressures of zero.
void NonStationaryPanelTest::aModelReadAgainDropsTheModes()
{
    // The same eight hinge-moment fields that computeWithTheExampleSet checks.
    const int hingeMoments[] = {1280, 1281, 1215, 1217, 1218, 1219, 1220, 1221};
    prepareCompute();
    click(1104);
    QVERIFY2(program->ui.messages.empty(), qPrintable(testing_support::lastMessage(*program)));
    // Column 16 is mode 2 of the first frequency.
    QVERIFY(program->model.unsteadyCp[0][16] != alglib::complex(0.0));  // mode 2
    for (int id : hingeMoments)
        QVERIFY(!control<QLineEdit>(id)->text().isEmpty());
    auto* list = control<QTreeWidget>(1266);
    // filledCells marks each of the first nine cells of a row as filled or not; everyRow repeats
    // one expected pattern once per row.
    const auto everyRow = [list](const char* cells) {
        return QStringList(list->topLevelItemCount(), QString::fromLatin1(cells));
    };
    QVERIFY(list->topLevelItemCount() > 0);
    QCOMPARE(testing_support::filledCells(list, 9), everyRow("xxxxxxxxx"));

    program->showTab(AeroModel);
    program->ui.files.push_back(examples + QStringLiteral("/aero_model.dat"));
    program->click(AeroModel, 1003);
    program->click(AeroModel, 1014);
    program->showTab(NonStationary);
    // The boxes are listed without the pressures that went with the old ones.
    QVERIFY(list->topLevelItemCount() > 0);
    // After the re-read only the id column is filled; the pressures of the old boxes are gone.
    QCOMPARE(testing_support::filledCells(list, 9), everyRow("x--------"));
    QCOMPARE(control<QListWidget>(1330)->count(), 0);
    QCOMPARE(control<QLineEdit>(1024)->text(), QStringLiteral("Input Model Shapes - File"));
    // The frequency buttons and 1043 are enabled again once the modes are dropped.
    for (int id : {1343, 1345, 1043})
        QVERIFY2(control(id)->isEnabled(), qPrintable(QString::number(id)));
    for (int id : hingeMoments)
        QVERIFY(control<QLineEdit>(id)->text().isEmpty());
    // Cancel answers the empty-modes question, so that run stops without computing.
    program->ui.answers.push_back(common::Answer::Cancel);
    click(1104);
    QCOMPARE(program->ui.questions.back().text, QStringLiteral("Mode Selection List is EMPTY."));

    readModeShapes();
    program->ui.messages.clear();
    click(1104);
    QVERIFY2(program->ui.messages.empty(), qPrintable(testing_support::lastMessage(*program)));
    // After the modes are read again, mode 2's column is non-zero, so their downwash was rebuilt
    // and did not stay at zero.
    QVERIFY(program->model.unsteadyCp[0][16] != alglib::complex(0.0));
}

// A trim of the tree without its file would leave its reference pressures as
// computed: "Compute" names it and computes nothing.
void NonStationaryPanelTest::computeReportsATrimWithoutFile()
{
    prepareCompute();
    QTreeWidgetItem* wing = control<QTreeWidget>(1373)->topLevelItem(0)->child(0);
    // Choice 0 adds a PITCH trim that is never given a file.
    rightClick(*program, wing, 0);
    const alglib::complex_2d_array before = program->model.unsteadyCp;
    program->ui.messages.clear();
    click(1104);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QCOMPARE(program->ui.messages[0].text,
             QStringLiteral("The trim tree gives no file for \"0.1 / WING / PITCH\": give it one (right click, "
                            "\"File\") or remove it (\"Remove TRIM\")."));
    QCOMPARE(program->ui.messages[0].caption, QStringLiteral("Attention!!!"));
    // No pressures are recomputed: the column count is unchanged and the case list stays empty.
    QCOMPARE(program->model.unsteadyCp.cols(), before.cols());
    QVERIFY(program->model.unsteadyCaseList.empty());
}

// The unsteady hinge moments take the cards, areas and chords that the Hinge
// Moment tab's fields hold, as its steady ones do.
void NonStationaryPanelTest::hingeMomentsUseTheHingeMomentTabsFields()
{
    prepareCompute();
    click(1104);
    // The values are parsed straight from the field text; the run fills 1280 and 1215.
    const auto value = [this](int id) { return control<QLineEdit>(id)->text().toDouble(); };
    const double left = value(1280), right = value(1215);
    QVERIFY(left != 0.0);

    // Twice the aileron's area halves its coefficients.
    program->showTab(gui::tab::HingeMoment);
    // The aileron area held in the reference values; field 1106 of the Hinge Moment tab is set to
    // twice it, with four decimals.
    const double area = program->model.referenceValues[aero::refvalue::AileronArea];
    program->control<QLineEdit>(gui::tab::HingeMoment, 1106)->setText(QString::number(2.0 * area, 'f', 4));
    program->showTab(NonStationary);
    click(1104);
    // The coefficients are divided by that area, so doubling it halves them; 1e-4 covers the
    // four-decimal rounding of the fields.
    QVERIFY(qAbs(value(1280) - left / 2) <= 1e-4);
    QVERIFY(qAbs(value(1215) - right / 2) <= 1e-4);
}

// Every visit shows the view, so the radios say "Model".
void NonStationaryPanelTest::theRadiosFollowWhatIsShown()
{
    // The curve panel is shown, the Plot tab is visited, and then this tab is shown again.
    click(1329);
    QVERIFY(program->window.unsteadyCurvePanel()->isVisible());
    program->showTab(gui::tab::Plot);
    program->showTab(NonStationary);
    QVERIFY(program->window.view(NonStationary)->isVisible());
    QVERIFY(!program->window.unsteadyCurvePanel()->isVisible());
    QVERIFY(control<QRadioButton>(1328)->isChecked());
    QVERIFY(!control<QRadioButton>(1329)->isChecked());
}

// "Cancel" pressed while "Compute" runs again: the pressures, the case list
// and the strip list shown stay as the first run left them.
void NonStationaryPanelTest::cancelledComputeKeepsTheResultsAndTheList()
{
    prepareCompute();
    click(1104);
    QVERIFY2(program->ui.messages.empty(), qPrintable(testing_support::lastMessage(*program)));
    const aero::AeroModelData& model = program->model;
    const alglib::complex_2d_array cp = model.unsteadyCp;
    const std::vector<std::string> cases = model.unsteadyCaseList;
    auto* list = control<QTreeWidget>(1266);
    QStringList rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        rows << list->topLevelItem(r)->text(1);

    // The watch follows progress bar 1118 and presses Cancel as soon as the run starts; run
    // performs the click under that watch.
    testing_support::CommandWatch watch(control<QProgressBar>(1118), testing_support::CommandWatch::Cancel::AtOnce);
    watch.run([this] { click(1104); });
    QVERIFY(watch.cancelPressed);
    // A cancelled run gives no message and leaves the case list, every pressure cell and the
    // list's column 1 as the first run left them.
    QVERIFY(program->ui.messages.empty());
    QCOMPARE(model.unsteadyCaseList, cases);
    for (alglib::ae_int_t i = 0; i < cp.rows(); ++i)
        for (alglib::ae_int_t j = 0; j < cp.cols(); ++j)
            QVERIFY(model.unsteadyCp[i][j] == cp[i][j]);
    QStringList shown;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        shown << list->topLevelItem(r)->text(1);
    QCOMPARE(shown, rows);
}

// QTEST_MAIN supplies main, which creates the application and runs the slots; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(NonStationaryPanelTest)
#include "test_non_stationary_panel.moc"
