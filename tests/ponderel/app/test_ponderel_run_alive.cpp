// RUN on a bay of several hundred GRIDs: the window repaints while the fit
// works and its bar starts at zero; the progress window's "Cancel" stops the
// fit and leaves the bay, the lists, the fields, the bar and the files as they were;
// and the fit's own question boxes take the user's answer meanwhile. A
// "Genetic" fit of a large bay moves its bar, shows its progress window and
// stops on "Cancel" from the start, and one that the memory cannot hold is
// refused before it starts. SELECTION and PREVIOUS of a large bay keep the
// window painting the same way.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "common/text_format.h"
#include "tests/ponderel/app/ponderel_program.h"
#include "tests/support/ponderel_bay_generator.h"
#include "tests/support/processor_time.h"
#include "tests/gui/command_watch.h"
#include "views/command_run.h"
#include "views/ui_services.h"

using gui::CommandRun;
using ponderel_test::Program;
using ponderel_test::slurp;
using namespace std::chrono_literals;
namespace control = ponderel_app::control;

namespace {

enum class MeshOrder { Ascending, Descending };

// The mesh ("mesh.dat") and the bay table ("bays.dat") of a generated wing bay
// of `gridCount` GRIDs, its box around them all; a CG z of `cgZ` when given.
void writeGeneratedBay(const QTemporaryDir& folder, std::size_t gridCount,
                       std::optional<float> cgZ = std::nullopt, MeshOrder order = MeshOrder::Ascending)
{
    const testing_support::GeneratedBay generated = testing_support::generatedWingBay(gridCount);
    std::vector<ponderel::FemGrid> grids = generated.model.grids();
    if (order == MeshOrder::Descending)
        std::reverse(grids.begin(), grids.end());
    std::string mesh;
    for (const ponderel::FemGrid& g : grids)
        common::appendFormat(mesh, "GRID    %8d        %8.4f%8.4f%8.4f\n", g.id, double(g.x),
                             double(g.y), double(g.z));
    const ponderel::Bay& bay = generated.model.bays[0];
    std::string table = common::cformat("%5d%-50s", 1, "WING BAY 1 - GENERATED");
    for (float value : {bay.mass, bay.cg[0], bay.cg[1], cgZ.value_or(bay.cg[2]), bay.ixx, bay.iyy,
                        bay.izz, -1.0f, 3.0f, -1.0f, 4.0f, -1.0f, 1.0f, 0.0f})
        common::appendFormat(table, "%10.3f", double(value));
    std::ofstream(folder.filePath("mesh.dat").toStdString(), std::ios::binary) << mesh;
    std::ofstream(folder.filePath("bays.dat").toStdString(), std::ios::binary) << table << "\n";
}

// A second bay in "bays.dat", the first one's values under id 2.
void repeatFirstBay(const QTemporaryDir& folder)
{
    std::string second = slurp(folder.filePath("bays.dat"));
    second.replace(0, 5, common::cformat("%5d", 2));
    std::ofstream(folder.filePath("bays.dat").toStdString(), std::ios::binary | std::ios::app) << second;
}

using testing_support::PaintsDuringRun;

QWidget* shownProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("commandProgress") && w->isVisible())
            return w;
    }
    return nullptr;
}

// What a file holds and when it was written.
struct FileState {
    std::string bytes;
    QDateTime modified;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const QString& path)
{
    return {slurp(path), QFileInfo(path).lastModified()};
}

}  // namespace

class RunAliveTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        CommandRun::setProgressWindowDelay(500ms);
        QVERIFY(folder.isValid());
    }

    void theWindowRepaintsWhileTheFitWorksAndTheBarStartsAtZero();
    void cancelLeavesTheBayListsFieldsAndFilesAsTheyWere();
    void theFitsQuestionBoxTakesTheAnswerWhileTheFitRuns();
    void aGeneticFitOfALargeBayStopsOnCancelFromTheStart();
    void aGeneticFitTheMemoryCannotHoldIsRefusedBeforeItStarts();
    void selectionOfALargeBayRepaintsTheWindowAndListsInOrder();
    void previousOfALargeBayRepaintsTheWindowAndAddsItsGridsInOrder();
    void aLargeBayChosenRepaintsTheWindowAndListsItsGridsInOrder();

private:
    // The generated bay read and shown.
    void showGeneratedBay(Program& p)
    {
        p.readWing(folder.filePath("bays.dat"), folder.filePath("mesh.dat"));
        p.chooseBay(0);
    }

    // The generated bay shown, its GRIDs selected and "Genetic" chosen.
    void prepareGeneticRun(Program& p)
    {
        showGeneratedBay(p);
        p.click(control::Selection);
        for (int id : {control::ToleranceIxx, control::ToleranceIyy, control::ToleranceIzz})
            p.type(id, QStringLiteral("10"));
        p.click(control::Genetic);
    }

    // Two generated bays of 20,000 GRIDs. The first is shown and holds its
    // GRIDs in descending order, every tenth left out; then the second is
    // shown, with none. The first bay's GRIDs.
    const std::vector<ponderel::GridMass>& showSecondBayAfterAScatteredFirst(Program& p)
    {
        writeGeneratedBay(folder, 20000);
        repeatFirstBay(folder);
        showGeneratedBay(p);
        p.click(control::Selection);
        std::vector<ponderel::GridMass>& first = p.model().bays[0].gridMasses;
        std::erase_if(first, [](const ponderel::GridMass& g) { return g.gridId % 10 == 0; });
        std::reverse(first.begin(), first.end());
        p.chooseBay(1);
        return first;
    }

    QTemporaryDir folder;
};

void RunAliveTest::theWindowRepaintsWhileTheFitWorksAndTheBarStartsAtZero()
{
    writeGeneratedBay(folder, 1200);
    Program p;
    prepareGeneticRun(p);
    QProgressBar* bar = p.panel().progressBar();
    bar->setRange(0, 6);
    bar->setValue(6);  // full from the RUN before
    QList<int> barValues;
    connect(bar, &QProgressBar::valueChanged, bar, [&](int value) { barValues << value; });
    PaintsDuringRun paints;
    p.panel().installEventFilter(&paints);
    const testing_support::SlowUntilPainted slow([&paints] { return paints.count > 0; }, bar);
    int firedDuringRun = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, &p.panel(), [&] {
        if (!CommandRun::current())
            return;
        ++firedDuringRun;
        p.panel().update();
    });
    timer.start(1);

    p.click(control::Run);
    timer.stop();
    QVERIFY2(firedDuringRun > 0, "a timer fires while the fit works");
    QVERIFY2(paints.count > 0, "the panel repaints while the fit works");
    QVERIFY(!barValues.isEmpty());
    QCOMPARE(barValues.first(), 0);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(p.listed(control::ResultList).size(), 8);
}

void RunAliveTest::cancelLeavesTheBayListsFieldsAndFilesAsTheyWere()
{
    writeGeneratedBay(folder, 300);
    Program p;
    prepareGeneticRun(p);
    p.click(control::Run);
    const QString distribution = folder.filePath("distribution.dat");
    p.chooseFile(control::WriteDistribution, distribution);
    QVERIFY(QFileInfo::exists(distribution));

    const ponderel::Bay before = p.model().bays[0];
    const QStringList resultsBefore = p.listed(control::ResultList);
    const QStringList gridsBefore = p.listed(control::GridList);
    const int massEdits[] = {control::SmallerMass, control::SmallerMassGrid, control::BiggerMass,
                             control::BiggerMassGrid, control::DistributionPath};
    QStringList editsBefore;
    for (int id : massEdits)
        editsBefore << p.edit(id)->text();
    const QString files[] = {distribution, folder.filePath("mesh.dat"), folder.filePath("bays.dat")};
    std::vector<FileState> filesBefore;
    for (const QString& path : files)
        filesBefore.push_back(stateOf(path));
    // The user asks for tighter tolerances, then stops the RUN.
    for (int id : {control::ToleranceIxx, control::ToleranceIyy, control::ToleranceIzz})
        p.type(id, QStringLiteral("0.5"));
    p.ui.messages.clear();

    CommandRun::setProgressWindowDelay(0ms);
    bool cancelled = false;
    QTimer timer;
    connect(&timer, &QTimer::timeout, &p.panel(), [&] {
        QWidget* window = shownProgressWindow();
        auto* cancel = window ? window->findChild<QPushButton*>(QStringLiteral("commandCancel")) : nullptr;
        if (!cancel || cancelled)
            return;
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("commandTitle"))->text(),
                 QStringLiteral("RUN Genetic"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        cancelled = true;
    });
    timer.start(0);
    testing_support::BarBeforeCommand bar(p.panel().progressBar());  // full from the RUN before
    p.click(control::Run);
    timer.stop();
    QVERIFY(cancelled);
    QVERIFY2(bar.standsAsBefore(), qPrintable(bar.shown()));

    const ponderel::Bay& bay = p.model().bays[0];
    QCOMPARE(bay.tolerance, before.tolerance);
    QCOMPARE(bay.unconverged, before.unconverged);
    QCOMPARE(bay.modelCg, before.modelCg);
    QCOMPARE(bay.modelIxx, before.modelIxx);
    QCOMPARE(bay.gridMasses.size(), before.gridMasses.size());
    for (std::size_t r = 0; r < bay.gridMasses.size(); ++r)
        QCOMPARE(bay.gridMasses[r].mass, before.gridMasses[r].mass);
    QCOMPARE(p.listed(control::ResultList), resultsBefore);
    QCOMPARE(p.listed(control::GridList), gridsBefore);
    QStringList editsAfter;
    for (int id : massEdits)
        editsAfter << p.edit(id)->text();
    QCOMPARE(editsAfter, editsBefore);
    for (int id : {control::ToleranceIxx, control::ToleranceIyy, control::ToleranceIzz})
        QCOMPARE(p.edit(id)->text(), QStringLiteral("0.5"));  // as the user typed them
    for (std::size_t f = 0; f < std::size(files); ++f)
        QVERIFY2(stateOf(files[f]) == filesBefore[f], qPrintable(files[f]));
    QVERIFY(p.ui.messages.empty());
    QVERIFY(!shownProgressWindow());
}

// With the program's own dialogs: "CG in Z does not converge!" (the target
// lies beyond the GRIDs) comes up while RUN goes on under its progress window,
// and a click on its button answers it.
void RunAliveTest::theFitsQuestionBoxTakesTheAnswerWhileTheFitRuns()
{
    writeGeneratedBay(folder, 100, 5.0f);  // far above every GRID
    ponderel_app::ProgramObjects objects;
    gui::QtUiServices dialogs;
    ponderel_app::MainWindow window(objects.glView, objects.massModel, dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ponderel_app::ControlPanel& panel = *window.controlPanel();
    const auto click = [&panel](int id) {
        qobject_cast<QAbstractButton*>(panel.control(id))->click();
        Program::settle();
    };
    const auto type = [&panel](int id, const QString& text) {
        qobject_cast<QLineEdit*>(panel.control(id))->setText(text);
    };
    click(control::Wing);
    type(control::BayTablePath, folder.filePath("bays.dat"));
    click(control::ReadBayTable);
    type(control::FemPath, folder.filePath("mesh.dat"));
    click(control::ReadFem);
    auto* bays = qobject_cast<QComboBox*>(panel.control(control::BayCombo));
    bays->setCurrentIndex(0);
    emit bays->activated(0);
    Program::settle();
    click(control::Selection);
    for (int id : {control::ToleranceIxx, control::ToleranceIyy, control::ToleranceIzz})
        type(id, QStringLiteral("10"));
    click(control::Genetic);

    CommandRun::setProgressWindowDelay(0ms);
    QStringList answered;
    int clicksOnTheBoxShown = 0;
    bool stuck = false;
    QTimer timer;
    connect(&timer, &QTimer::timeout, &window, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            clicksOnTheBoxShown = 0;
            return;
        }
        if (clicksOnTheBoxShown == 0)
            answered << box->text();
        if (++clicksOnTheBoxShown > 20) {
            stuck = true;
            box->done(QMessageBox::Cancel);  // the clicks never came through
            return;
        }
        QAbstractButton* answer = box->button(QMessageBox::Cancel);
        QTest::mouseClick(answer ? answer : box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    timer.start(10);
    click(control::Run);
    timer.stop();

    QVERIFY2(!stuck, "a click on the box's button reaches it");
    QVERIFY(!answered.isEmpty());
    QVERIFY2(answered[0].startsWith(QStringLiteral(
                 "CG in Z does not converge!\nThe target CG Z 5.0000 lies outside the picked GRIDs")),
             qPrintable(answered[0]));
    auto* results = qobject_cast<QListWidget*>(panel.control(control::ResultList));
    QCOMPARE(results->count(), 9);
    QVERIFY2(results->item(8)->text().startsWith(QStringLiteral("Not converged: CG in Z")),
             qPrintable(results->item(8)->text()));
}

// Its population alone (20,000 candidates of 20,000 masses) takes seconds to
// build and each step minutes: the bar moves at once, the progress window
// shows after half a second, and "Cancel" ends the fit within a moment.
void RunAliveTest::aGeneticFitOfALargeBayStopsOnCancelFromTheStart()
{
    writeGeneratedBay(folder, 20000);
    Program p;
    prepareGeneticRun(p);
    p.model().availableMemory = [] { return std::optional<std::uint64_t>(); };  // whatever the machine has
    const ponderel::Bay before = p.model().bays[0];
    const QStringList gridsBefore = p.listed(control::GridList);
    QProgressBar* bar = p.panel().progressBar();
    testing_support::CommandWatch watch(bar);

    // Work counted in processor time, which a loaded machine does not stretch.
    const double runStart = testing_support::processSeconds();
    const auto sinceRunMs = [runStart] { return (testing_support::processSeconds() - runStart) * 1e3; };
    double firstStepMs = -1;
    double cancelMs = -1;
    connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        if (value > 0 && firstStepMs < 0 && CommandRun::current())
            firstStepMs = sinceRunMs();
    });
    // The user presses "Cancel" once the bar has moved.
    QTimer timer;
    connect(&timer, &QTimer::timeout, &p.panel(), [&] {
        QWidget* window = shownProgressWindow();
        auto* cancel = window ? window->findChild<QPushButton*>(QStringLiteral("commandCancel")) : nullptr;
        if (!cancel || firstStepMs < 0 || cancelMs >= 0)
            return;
        cancelMs = sinceRunMs();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    timer.start(10);
    watch.run([&p] { p.click(control::Run); });
    const double endMs = sinceRunMs();
    timer.stop();

    QCOMPARE(watch.firstBarValue, 0);
    QVERIFY2(watch.paints > 0, "the window repaints while the fit works");
    // The work between two looks takes a fraction of a second.
    QVERIFY2(firstStepMs >= 0 && firstStepMs < 5000, qPrintable(QString::number(firstStepMs)));
    QVERIFY2(cancelMs >= 0 && cancelMs < 6000, "the progress window shows with \"Cancel\"");
    QVERIFY2(endMs - cancelMs < 5000, qPrintable(QStringLiteral("stopped %1 ms after Cancel").arg(endMs - cancelMs)));

    const ponderel::Bay& bay = p.model().bays[0];
    QCOMPARE(bay.gridMasses.size(), before.gridMasses.size());
    QCOMPARE(bay.modelIxx, before.modelIxx);
    QCOMPARE(bay.unconverged, before.unconverged);
    QVERIFY(p.listed(control::ResultList).isEmpty());
    QCOMPARE(p.listed(control::GridList), gridsBefore);
    QVERIFY(p.ui.messages.empty());
    QVERIFY(!shownProgressWindow());
}

// 20,000 candidates of 20,000 masses in single precision take 1.6 GB. The
// bar stays full from the SELECTION before: the fit never began.
void RunAliveTest::aGeneticFitTheMemoryCannotHoldIsRefusedBeforeItStarts()
{
    writeGeneratedBay(folder, 20000);
    Program p;
    prepareGeneticRun(p);
    p.model().availableMemory = [] { return std::optional<std::uint64_t>(500'000'000); };
    const ponderel::Bay before = p.model().bays[0];
    const QProgressBar* bar = p.panel().progressBar();
    const int barMaximum = bar->maximum();
    QVERIFY(barMaximum > 0);
    QCOMPARE(bar->value(), barMaximum);
    bool progressShown = false;
    QTimer timer;
    connect(&timer, &QTimer::timeout, &p.panel(), [&] { progressShown = progressShown || shownProgressWindow(); });
    timer.start(1);
    p.click(control::Run);
    timer.stop();

    QCOMPARE(p.ui.messages.size(), std::size_t(1));
    const QString text = p.messageTexts().first();
    for (const char* part : {"A \"Genetic\" fit of 20000 GRIDs needs about 1.", " GB of memory, but only 500.0 MB are available.",
                             "Select at most about ", "\"Gradient\""})
        QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(text));
    QVERIFY(!progressShown);
    QVERIFY(p.listed(control::ResultList).isEmpty());
    QCOMPARE(p.model().bays[0].gridMasses.size(), before.gridMasses.size());
    QCOMPARE(bar->maximum(), barMaximum);
    QCOMPARE(bar->value(), barMaximum);
}

// The list takes its GRIDs in id order whatever the mesh's order, and a GRID
// added later still goes to its place.
void RunAliveTest::selectionOfALargeBayRepaintsTheWindowAndListsInOrder()
{
    constexpr int gridCount = 20000;
    writeGeneratedBay(folder, gridCount, std::nullopt, MeshOrder::Descending);
    Program p;
    showGeneratedBay(p);
    testing_support::CommandWatch watch(p.panel().progressBar());
    watch.run([&p] { p.click(control::Selection); });
    QCOMPARE(watch.firstBarValue, 0);
    QVERIFY2(watch.timerFired > 0, "timers fire while the GRIDs are listed");
    QVERIFY2(watch.paints > 0, "the window repaints while the GRIDs are listed");

    const QStringList listed = p.listed(control::GridList);
    QCOMPARE(listed.size(), gridCount);
    QCOMPARE(listed.first(), QStringLiteral("    1001"));
    QCOMPARE(listed.last(), QStringLiteral("   21000"));
    QVERIFY(std::is_sorted(listed.begin(), listed.end()));
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("   20000"));
    QCOMPARE(p.model().bays[0].gridMasses.size(), std::size_t(gridCount));

    p.type(control::GridNumber, QStringLiteral("1500"));
    p.click(control::Remove);
    p.click(control::Add);
    QCOMPARE(p.listed(control::GridList), listed);
}

// The bay before holds its GRIDs in descending order, not every one of them;
// the bay shown lists one of them and one of its own. Each GRID is listed
// once, in id order, and the GRID the user stands on stays current.
void RunAliveTest::previousOfALargeBayRepaintsTheWindowAndAddsItsGridsInOrder()
{
    Program p;
    const std::vector<ponderel::GridMass>& before = showSecondBayAfterAScatteredFirst(p);
    for (const char* id : {"1501", "2000"}) {
        p.type(control::GridNumber, QString::fromUtf8(id));
        p.click(control::Add);
    }
    QListWidget* list = p.control<QListWidget>(control::GridList);
    list->setCurrentRow(1);
    QStringList expected = p.listed(control::GridList);
    for (const ponderel::GridMass& g : before)
        expected << QString::fromStdString(common::cformat("%8d", g.gridId));
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());

    testing_support::CommandWatch watch(p.panel().progressBar());
    watch.run([&p] { p.click(control::Previous); });
    QCOMPARE(watch.firstBarValue, 0);
    QVERIFY2(watch.timerFired > 0, "timers fire while the GRIDs are listed");
    QVERIFY2(watch.paints > 0, "the window repaints while the GRIDs are listed");

    QCOMPARE(p.listed(control::GridList), expected);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("    2000"));
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("   18000"));
    const std::vector<ponderel::GridMass>& shown = p.model().bays[1].gridMasses;
    QCOMPARE(shown.size(), std::size_t(2));
    QCOMPARE(shown[0].gridId, 1501);
    QCOMPARE(shown[1].gridId, 2000);
}

// The bay chosen again holds its GRIDs in descending order, not every one of
// them; the list shows exactly those, in id order, in place of the other
// bay's.
void RunAliveTest::aLargeBayChosenRepaintsTheWindowAndListsItsGridsInOrder()
{
    Program p;
    QStringList expected;
    for (const ponderel::GridMass& g : showSecondBayAfterAScatteredFirst(p))
        expected << QString::fromStdString(common::cformat("%8d", g.gridId));
    std::sort(expected.begin(), expected.end());
    p.type(control::GridNumber, QStringLiteral("1500"));
    p.click(control::Add);

    testing_support::CommandWatch watch(p.panel().progressBar());
    watch.run([&p] { p.chooseBay(0); });
    QCOMPARE(watch.firstBarValue, 0);
    QVERIFY2(watch.timerFired > 0, "timers fire while the GRIDs are listed");
    QVERIFY2(watch.paints > 0, "the window repaints while the GRIDs are listed");

    QCOMPARE(p.listed(control::GridList), expected);
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("   18000"));
    QCOMPARE(p.model().bays[0].gridMasses.size(), std::size_t(18000));
}

QTEST_MAIN(RunAliveTest)
#include "test_ponderel_run_alive.moc"
