// The Data Bank tab driven through its controls: the ISA flight condition,
// reading a surface mesh, 3-D and 2-D runs with their result files beside the
// mesh, and the refusals that run nothing.

#include <filesystem>
#include <map>
#include <memory>

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include "common/nastran_cards.h"
#include "gui/tabs.h"
#include "tests/gui/command_watch.h"
#include "tests/gui/other_writer.h"
#include "tests/gui/program_fixture.h"
#include "tests/support/local_systems.h"
#include "tests/support/panel_mesh_generator.h"

using gui::tab::DataBank;
using testing_support::Program;

namespace {

const QString exampleMesh = QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/panel/small_wing.dat");

// A result file as a run left it.
struct Written {
    QByteArray bytes;
    std::filesystem::file_time_type time;
    bool operator==(const Written&) const = default;
};

// The four result files of a 3-D run with "CP" in `results`, by name.
std::map<std::string, Written> resultFiles(const std::filesystem::path& results)
{
    std::map<std::string, Written> files;
    for (const char* name : {"BoundaryLayer.dat", "CP.dat", "Nastran_CP.dat", "WAKE.dat"}) {
        QFile file(QString::fromStdString((results / name).string()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        files[name] = {file.readAll(), std::filesystem::last_write_time(results / name)};
    }
    return files;
}

}  // namespace

class DataBankPanelTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        program = std::make_unique<Program>();
        program->window.tabBar()->setCurrentIndex(DataBank);
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
    }
    void cleanup()
    {
        program.reset();
        folder.reset();
    }

    void isaFillsTheFlightConditionAndUnlocksTheMeshChooser();
    void isaRefusesATextThatIsNoNumber();
    void prescribedThreeDimensionalRunWritesItsFilesBesideTheMesh();
    void twoDimensionalRunWritesCpAndWake();
    void computeBeforeAMeshIsReadIsRefused();
    void verifyShowsTheSampling();
    void isaRefusesAnAltitudeOrMachItDoesNotCover();
    void computeTakesTheStepsTypedAfterOk();
    void verifyRefusesTheFieldsLeftAtZero();
    void logKeepsTheWholeRunAndSaysWhereTheFilesAre();
    void freeFreeRunEndsWithItsTrim();
    void everyComputeStartsFromWhatOkLeft();
    void okFramesTheMeshInTheView();
    void refusedReadLeavesMeshLogAndViewAsTheyWere();
    void okWarnsOfAMeshTooLargeForMetres();
    void computeKeepsTheWindowAlive();
    void cancelledComputeLeavesModelViewLogAndFiles();
    void computeCancelledMidRunLeavesTheBarAsBefore();
    void computeWaitsForAnotherWriterInTheWindow();

private:
    QLineEdit* edit(int id) { return program->control<QLineEdit>(DataBank, id); }
    void type(int id, const QString& text) { edit(id)->setText(text); }
    void check(int id) { program->click(DataBank, id); }
    // ISA at sea level and Mach 0.03 (about 10 m/s), then the mesh, with the
    // motion "Prescribed " (1399) or "Free Free" (1400).
    void readMesh(const QString& path, int method, int steadySteps, int unsteadySteps, int motion = 1399);
    QString copyExample();
    // What a 3-D run with "CP" on the example leaves: its files, the model
    // and the log, which a stopped run must leave as they are.
    struct RunBefore {
        std::filesystem::path results;
        std::map<std::string, Written> files;
        float angleOfAttack;
        std::vector<aero::PanelNode> nodes;
        std::vector<aero::VertexC3F> colours;
        QStringList log;
    };
    RunBefore runOnce();
    void expectAsBefore(const RunBefore& before);

    std::unique_ptr<Program> program;
    std::unique_ptr<QTemporaryDir> folder;
};

void DataBankPanelTest::readMesh(const QString& path, int method, int steadySteps, int unsteadySteps, int motion)
{
    type(1105, QStringLiteral("0"));
    type(1267, QStringLiteral("0,03"));
    program->click(DataBank, 1103);
    program->ui.files.push_back(path);
    program->click(DataBank, 1286);
    check(method);
    check(motion);
    type(1201, QString::number(steadySteps));
    type(1202, QString::number(unsteadySteps));
    program->click(DataBank, 1287);
}

QString DataBankPanelTest::copyExample()
{
    const QString path = folder->filePath(QStringLiteral("small_wing.dat"));
    QFile::remove(path);
    if (!QFile::copy(exampleMesh, path))
        qFatal("cannot copy the example mesh");
    return path;
}

DataBankPanelTest::RunBefore DataBankPanelTest::runOnce()
{
    const QString mesh = copyExample();
    readMesh(mesh, 1324, 3, 0);
    program->control<QCheckBox>(DataBank, 1390)->setChecked(true);
    program->click(DataBank, 1104);
    const aero::AeroModelData& model = program->model;
    const std::filesystem::path results = std::filesystem::path(mesh.toStdString()).parent_path();
    return {results,
            resultFiles(results),
            model.angleOfAttack,
            model.nodes,
            model.panelQuadVertices.vertices,
            testing_support::itemTexts(program->control<QListWidget>(DataBank, 1323))};
}

void DataBankPanelTest::expectAsBefore(const RunBefore& before)
{
    const aero::AeroModelData& model = program->model;
    QVERIFY(resultFiles(before.results) == before.files);
    QCOMPARE(model.angleOfAttack, before.angleOfAttack);
    QCOMPARE(model.nodes.size(), before.nodes.size());
    for (std::size_t k = 0; k < before.nodes.size(); ++k)
        QVERIFY(model.nodes[k].position == before.nodes[k].position &&
                model.nodes[k].velocity == before.nodes[k].velocity);
    QCOMPARE(model.panelQuadVertices.vertices.size(), before.colours.size());
    for (std::size_t k = 0; k < before.colours.size(); ++k)
        QVERIFY(model.panelQuadVertices.vertices[k].r == before.colours[k].r &&
                model.panelQuadVertices.vertices[k].b == before.colours[k].b);
    QCOMPARE(testing_support::itemTexts(program->control<QListWidget>(DataBank, 1323)), before.log);
}

void DataBankPanelTest::isaFillsTheFlightConditionAndUnlocksTheMeshChooser()
{
    QVERIFY(!program->control(DataBank, 1286)->isEnabled());
    // Greyed for a reason the user is told.
    QVERIFY2(program->control(DataBank, 1286)->toolTip().startsWith(QStringLiteral("Press \"ISA\" first")),
             qPrintable(program->control(DataBank, 1286)->toolTip()));
    QVERIFY(!program->control(DataBank, 1287)->isEnabled());
    QCOMPARE(edit(1114)->text(), QStringLiteral("9.81"));
    QCOMPARE(edit(1137)->text(), QStringLiteral("0.010"));
    QCOMPARE(edit(1201)->text(), QStringLiteral("100"));
    type(1105, QStringLiteral("0"));
    type(1267, QStringLiteral("0,5"));  // a decimal comma reads as a point
    program->click(DataBank, 1103);
    QCOMPARE(edit(1112)->text(), QStringLiteral("   15.0000"));
    QCOMPARE(edit(1113)->text(), QStringLiteral("  101325.0"));
    QCOMPARE(edit(1109)->text(), edit(1108)->text());
    QCOMPARE(program->model.mach, 0.5f);
    QVERIFY(program->control(DataBank, 1286)->isEnabled());
    QVERIFY(program->control(DataBank, 1286)->toolTip().isEmpty());
    QVERIFY(program->ui.messages.empty());
}

void DataBankPanelTest::isaRefusesATextThatIsNoNumber()
{
    type(1105, QStringLiteral("10000.12345"));
    type(1267, QStringLiteral("0.7x"));
    program->click(DataBank, 1103);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QVERIFY(program->ui.messages[0].text.contains(QStringLiteral("Mach")));
    QVERIFY(edit(1112)->text().isEmpty());
    QCOMPARE(program->model.mach, 0.0f);
    QVERIFY(!program->control(DataBank, 1286)->isEnabled());
}

void DataBankPanelTest::prescribedThreeDimensionalRunWritesItsFilesBesideTheMesh()
{
    const QString mesh = copyExample();
    readMesh(mesh, 1324, 2, 1);
    QVERIFY2(program->ui.messages.empty(), qPrintable(program->ui.messages.empty() ? QString() : program->ui.messages[0].text));
    QCOMPARE(program->model.panels.size(), std::size_t(56));
    QCOMPARE(program->model.panelQuadVertices.count, std::size_t(4 * 56));
    auto* log = program->control<QListWidget>(DataBank, 1323);
    QVERIFY(log->item(log->count() - 1)->text().endsWith(QStringLiteral(" - Read Model - ENDED")));

    program->control<QCheckBox>(DataBank, 1390)->setChecked(true);
    type(1297, QStringLiteral("0.01"));
    type(1301, QStringLiteral("1"));
    // The wing filling the view, for the picture taken in the second step.
    program->glView.pivotX = 0.5f;
    program->glView.zoom = 30.0f;
    int steps = 0;
    QImage duringRun;
    auto* panel = program->window.controlPanel(DataBank);
    connect(panel, &gui::ControlPanel::viewsChanged, this, [&] { ++steps; });
    connect(log->model(), &QAbstractItemModel::rowsInserted, this, [&] {
        if (steps == 1 && duringRun.isNull() && log->item(log->count() - 1)->text().endsWith(QStringLiteral("Wake rollup - STARTED")))
            duringRun = program->window.grab().toImage();
    });
    program->click(DataBank, 1104);
    QVERIFY(steps >= 3);
    QVERIFY(!duringRun.isNull());
    if (const QByteArray shot = qgetenv("DATA_BANK_SCREENSHOT"); !shot.isEmpty())
        duringRun.save(QString::fromLocal8Bit(shot));
    QVERIFY(program->ui.messages.empty());

    const std::filesystem::path results = std::filesystem::path(mesh.toStdString()).parent_path();
    for (const char* name : {"BoundaryLayer.dat", "Nastran_CP.dat", "WAKE.dat"})
        QVERIFY2(std::filesystem::exists(results / name), name);
    // With unsteady steps CP.dat holds only harmonics, and "Veirfy" was not pressed.
    QVERIFY(!std::filesystem::exists(results / "CP.dat"));
    QCOMPARE(testing_support::itemTexts(log).filter(QStringLiteral(" - CP.dat not written: ")).size(), 1);
    std::vector<common::BulkCard> cards;
    std::string error;
    QVERIFY(common::readBulkCards(results / "Nastran_CP.dat", cards, error));
    QCOMPARE(int(cards.size()), 56);
    for (const common::BulkCard& card : cards) {
        QCOMPARE(QString::fromStdString(card.name), QStringLiteral("PLOAD2"));
        QCOMPARE(card.integer(0).value_or(0), std::int64_t(1));
        QVERIFY(card.real(1).has_value());
        QVERIFY(card.integer(2).has_value());
    }
    QCOMPARE(program->model.panelQuadVertices.count, std::size_t(4 * 56));
}

void DataBankPanelTest::twoDimensionalRunWritesCpAndWake()
{
    const testing_support::WingMeshOptions sheet = testing_support::narrowSheet();
    const QString mesh = folder->filePath(QStringLiteral("sheet.dat"));
    QFile file(mesh);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(testing_support::wingMesh(sheet).text));
    file.close();
    readMesh(mesh, 1325, 2, 0);
    program->control<QCheckBox>(DataBank, 1390)->setChecked(true);
    program->click(DataBank, 1104);
    QVERIFY(program->ui.messages.empty());
    const std::filesystem::path results = std::filesystem::path(mesh.toStdString()).parent_path();
    QVERIFY(std::filesystem::exists(results / "CP.dat"));
    QVERIFY(std::filesystem::exists(results / "WAKE.dat"));
    QVERIFY(!std::filesystem::exists(results / "Nastran_CP.dat"));
    QVERIFY(!std::filesystem::exists(results / "BoundaryLayer.dat"));
    QVERIFY(std::filesystem::file_size(results / "CP.dat") > 0);
}

void DataBankPanelTest::computeBeforeAMeshIsReadIsRefused()
{
    check(1324);
    check(1399);
    // Before "ISA" the flight condition is empty: the user is sent to "ISA".
    program->click(DataBank, 1104);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QVERIFY2(program->ui.messages[0].text.startsWith(QStringLiteral("Press \"ISA\" first")) &&
                 program->ui.messages[0].text.contains(QStringLiteral("\"Temperature[°C]\" is empty")),
             qPrintable(program->ui.messages[0].text));
    program->ui.messages.clear();

    type(1105, QStringLiteral("0"));
    type(1267, QStringLiteral("0.03"));
    program->click(DataBank, 1103);
    const float isaSpeed = program->model.trueAirspeed;
    type(1109, QStringLiteral("10"));
    type(1291, QStringLiteral("abc"));
    program->click(DataBank, 1104);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QVERIFY(program->ui.messages[0].text.contains(QStringLiteral("AoA [ANGLEA]")));
    QCOMPARE(program->model.trueAirspeed, isaSpeed);  // nothing stored

    type(1291, QStringLiteral("0.00"));
    program->click(DataBank, 1104);
    QCOMPARE(int(program->ui.messages.size()), 2);
    QVERIFY(program->ui.messages[1].text.contains(QStringLiteral("before computing")));
    QCOMPARE(program->model.trueAirspeed, 10.0f);
}

void DataBankPanelTest::verifyShowsTheSampling()
{
    type(1301, QStringLiteral("2"));
    type(1138, QStringLiteral("0.01"));
    type(1202, QStringLiteral("150"));
    program->click(DataBank, 1391);
    QCOMPARE(edit(1203)->text(), QStringLiteral("   0.500"));
    QCOMPARE(edit(1205)->text(), QStringLiteral("  50.000"));
    QCOMPARE(edit(1204)->text(), QStringLiteral("   3.000"));
    QCOMPARE(program->model.unsteadySteps, 150u);
}

void DataBankPanelTest::isaRefusesAnAltitudeOrMachItDoesNotCover()
{
    const struct {
        const char *altitude, *mach, *field;
    } cases[] = {{"44000", "0.5", "\"Altitude [m]\""}, {"10000", "1.2", "\"Mach\""}, {"10000", "-0.3", "\"Mach\""}};
    for (const auto& c : cases) {
        program->ui.messages.clear();
        type(1105, QString::fromUtf8(c.altitude));
        type(1267, QString::fromUtf8(c.mach));
        program->click(DataBank, 1103);
        QCOMPARE(int(program->ui.messages.size()), 1);
        QVERIFY2(program->ui.messages[0].text.startsWith(QString::fromUtf8(c.field)),
                 qPrintable(program->ui.messages[0].text));
        QVERIFY(edit(1112)->text().isEmpty());
        QVERIFY(!program->control(DataBank, 1286)->isEnabled());
    }
    // 20 km lies in the layer of constant temperature.
    program->ui.messages.clear();
    type(1105, QStringLiteral("20000"));
    type(1267, QStringLiteral("0.5"));
    program->click(DataBank, 1103);
    QVERIFY(program->ui.messages.empty());
    QCOMPARE(edit(1112)->text(), QStringLiteral("  -56.5000"));
}

// Counts and time steps typed after "OK" are read at "Compute": more steps
// than the wake was laid out for, or a time step of 0, are refused.
void DataBankPanelTest::computeTakesTheStepsTypedAfterOk()
{
    QVERIFY(edit(1291)->toolTip().contains(QStringLiteral("radians")));
    const QString mesh = copyExample();
    readMesh(mesh, 1324, 2, 0);
    QVERIFY(program->ui.messages.empty());
    const std::filesystem::path results = std::filesystem::path(mesh.toStdString()).parent_path();
    type(1201, QStringLiteral("5"));
    program->click(DataBank, 1104);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QVERIFY2(program->ui.messages[0].text.startsWith(
                 QStringLiteral("The run needs 5 time steps, but the wake was laid out for 2")),
             qPrintable(program->ui.messages[0].text));
    QVERIFY(!std::filesystem::exists(results / "WAKE.dat"));

    type(1201, QStringLiteral("1"));
    type(1137, QStringLiteral("0"));
    program->click(DataBank, 1104);
    QCOMPARE(int(program->ui.messages.size()), 2);
    QVERIFY2(program->ui.messages[1].text.contains(QStringLiteral("\"Time step [s]\" of \"TRIM - Steady\"")),
             qPrintable(program->ui.messages[1].text));
    QVERIFY(!std::filesystem::exists(results / "WAKE.dat"));

    type(1137, QStringLiteral("0,02"));
    program->click(DataBank, 1104);
    QCOMPARE(int(program->ui.messages.size()), 2);
    QCOMPARE(program->model.steadySteps, 1u);
    QCOMPARE(program->model.steadyTimeStep, 0.02f);
    const QStringList log = testing_support::itemTexts(program->control<QListWidget>(DataBank, 1323));
    QCOMPARE(log.count(QStringLiteral("0 - STEP")), 1);
    QCOMPARE(log.count(QStringLiteral("1 - STEP")), 0);
    QVERIFY(std::filesystem::exists(results / "WAKE.dat"));
}

void DataBankPanelTest::verifyRefusesTheFieldsLeftAtZero()
{
    program->click(DataBank, 1391);  // frequency 0.00 and no unsteady step
    QCOMPARE(int(program->ui.messages.size()), 1);
    const QString told = program->ui.messages[0].text;
    QVERIFY2(told.contains(QStringLiteral("\"Pitch rate [PITCH] Frequency\"")), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("\"Number time step (unsteady)\"")), qPrintable(told));
    QVERIFY2(!told.contains(QStringLiteral("\"Time step [s] (unsteady)\"")), qPrintable(told));
    for (int id : {1203, 1204, 1205})
        QVERIFY(edit(id)->text().isEmpty());
}

// The log keeps the read and every step of the run, and ends saying where the
// files went.
void DataBankPanelTest::logKeepsTheWholeRunAndSaysWhereTheFilesAre()
{
    const QString mesh = copyExample();
    readMesh(mesh, 1324, 2, 1);
    program->click(DataBank, 1104);
    QVERIFY(program->ui.messages.empty());
    const QStringList log = testing_support::itemTexts(program->control<QListWidget>(DataBank, 1323));
    QVERIFY(!log.isEmpty());
    QVERIFY(log.front().endsWith(QStringLiteral(" - Read Model - STARTED")));
    for (const char* marker : {"0 - STEP", "1 - STEP", "2 - STEP"})
        QCOMPARE(log.count(QString::fromUtf8(marker)), 1);
    QCOMPARE(log.filter(QStringLiteral(" - Wake rollup - ENDED")).size(), 3);
    const QString folder = QString::fromStdString(std::filesystem::path(mesh.toStdString()).parent_path().string());
    // Without "CP" there is no CP.dat or Nastran_CP.dat to write.
    QVERIFY2(log.back().endsWith(QStringLiteral(" - Run ENDED - BoundaryLayer.dat, WAKE.dat written in ") + folder),
             qPrintable(log.back()));
    testing_support::saveScreenshot(program->window.view(DataBank),
                                    program->window.view(DataBank)->grabFramebuffer(), "data_bank_after_run.png");

    // Reading the model again begins a new run, and a new log.
    readMesh(mesh, 1324, 2, 1);
    const QStringList next = testing_support::itemTexts(program->control<QListWidget>(DataBank, 1323));
    QVERIFY(!next.isEmpty());
    QVERIFY(next.front().endsWith(QStringLiteral(" - Read Model - STARTED")));
    QCOMPARE(next.count(QStringLiteral("0 - STEP")), 0);
}

// "Compute" pressed again and again on the same mesh starts each time from
// what "OK" left: the log of the read, the mesh as read. Nothing piles up
// from run to run, so that each run takes as long as the first and writes
// the same files.
void DataBankPanelTest::everyComputeStartsFromWhatOkLeft()
{
    const QString mesh = copyExample();
    readMesh(mesh, 1324, 2, 1);
    auto* list = program->control<QListWidget>(DataBank, 1323);
    // Lines without their time stamps.
    const auto unstamped = [list] {
        QStringList lines = testing_support::itemTexts(list);
        lines.replaceInStrings(QRegularExpression(QStringLiteral("^ \\d\\d:\\d\\d:\\d\\d")), QString());
        return lines;
    };
    const QStringList afterOk = unstamped();
    const std::filesystem::path results = std::filesystem::path(mesh.toStdString()).parent_path();
    QStringList firstLog;
    QByteArray firstWake;
    for (int run = 1; run <= 3; ++run) {
        program->click(DataBank, 1104);
        QVERIFY(program->ui.messages.empty());
        const QStringList log = unstamped();
        QVERIFY(log.size() > afterOk.size());
        QCOMPARE(log.mid(0, afterOk.size()), afterOk);
        QFile wake(QString::fromStdString((results / "WAKE.dat").string()));
        QVERIFY(wake.open(QIODevice::ReadOnly));
        if (run == 1) {
            firstLog = log;
            firstWake = wake.readAll();
            continue;
        }
        QCOMPARE(log.size(), firstLog.size());
        QCOMPARE(log, firstLog);
        QVERIFY(wake.readAll() == firstWake);
    }
}

void DataBankPanelTest::freeFreeRunEndsWithItsTrim()
{
    readMesh(copyExample(), 1324, 1, 0, 1400);
    program->control<QCheckBox>(DataBank, 1390)->setChecked(true);
    program->click(DataBank, 1104);
    const QStringList log = testing_support::itemTexts(program->control<QListWidget>(DataBank, 1323));
    QVERIFY(log.size() >= 2);
    const QString trim = log[log.size() - 2];
    QVERIFY2(trim.contains(QRegularExpression(QStringLiteral(
                 " - (Trimmed:|Untrimmed, last) angle of attack -?\\d+\\.\\d{6} rad \\(-?\\d+\\.\\d{4} deg\\), "
                 "elevator -?\\d+\\.\\d{6} rad \\(-?\\d+\\.\\d{4} deg\\)$"))),
             qPrintable(trim));
    QVERIFY(log.back().contains(QStringLiteral(" - Run ENDED - ")));
}

// Wherever another tab left the camera, "OK" shows the whole mesh in view 6.
void DataBankPanelTest::okFramesTheMeshInTheView()
{
    program->glView.pivotX = 400.0f;
    program->glView.pivotY = -250.0f;
    program->glView.panX = 40.0f;
    program->glView.zoom = 3.0f;
    readMesh(copyExample(), 1324, 1, 0);
    const QImage frame = program->window.view(DataBank)->grabFramebuffer();
    const QRect lit = testing_support::litBounds(frame);
    QVERIFY(!lit.isEmpty());
    QVERIFY(frame.rect().adjusted(2, 2, -2, -2).contains(lit));
    QVERIFY2(lit.width() > frame.width() / 2 || lit.height() > frame.height() / 2,
             qPrintable(QStringLiteral("%1 x %2 of %3 x %4")
                            .arg(lit.width()).arg(lit.height()).arg(frame.width()).arg(frame.height())));
}

// A picture, an empty file or the aerodynamic model file picked by mistake:
// the mesh read before stays in force, with its field, its log and its picture
// in view 6, and "Compute" writes beside it.
void DataBankPanelTest::refusedReadLeavesMeshLogAndViewAsTheyWere()
{
    const QString mesh = copyExample();
    readMesh(mesh, 1324, 1, 0);
    auto* logList = program->control<QListWidget>(DataBank, 1323);
    const QStringList log = testing_support::itemTexts(logList);
    QVERIFY(log.back().endsWith(QStringLiteral(" - Read Model - ENDED")));
    const QImage before = program->window.view(DataBank)->grabFramebuffer();

    QDir(folder->path()).mkdir(QStringLiteral("other"));
    const QString picture = folder->filePath(QStringLiteral("other/wing.png"));
    QVERIFY(before.save(picture));
    const QString empty = folder->filePath(QStringLiteral("other/empty.dat"));
    QVERIFY(QFile(empty).open(QIODevice::WriteOnly));
    const QString aeroModel = QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/aero_model.dat");
    for (const QString& refused : {picture, empty, aeroModel}) {
        program->ui.messages.clear();
        program->ui.files.push_back(refused);
        program->click(DataBank, 1286);
        program->click(DataBank, 1287);
        QCOMPARE(int(program->ui.messages.size()), 1);
        QCOMPARE(edit(1285)->text(), mesh);
        QCOMPARE(testing_support::itemTexts(logList), log);
        QCOMPARE(program->model.panels.size(), std::size_t(56));
        QCOMPARE(program->window.view(DataBank)->grabFramebuffer(), before);
    }

    program->ui.messages.clear();
    program->click(DataBank, 1104);
    QVERIFY(program->ui.messages.empty());
    QVERIFY(QFileInfo::exists(folder->filePath(QStringLiteral("WAKE.dat"))));
    QVERIFY(!QFileInfo::exists(folder->filePath(QStringLiteral("other/WAKE.dat"))));
}

// The example written in millimetres: "OK" reads it and says why it is most
// likely not in metres.
void DataBankPanelTest::okWarnsOfAMeshTooLargeForMetres()
{
    QFile example(exampleMesh);
    QVERIFY(example.open(QIODevice::ReadOnly));
    const std::string inMillimetres = testing_support::withPointsScaled(example.readAll().toStdString(), 1000.0);
    const QString mesh = folder->filePath(QStringLiteral("small_wing_mm.dat"));
    QFile file(mesh);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(inMillimetres));
    file.close();
    readMesh(mesh, 1324, 1, 0);
    QCOMPARE(int(program->ui.messages.size()), 1);
    const QString told = program->ui.messages[0].text;
    QVERIFY2(told.startsWith(QStringLiteral("The mesh measures 9720 m in span (y).")), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("a mesh larger than 1000 m is most likely in millimetres")),
             qPrintable(told));
    QCOMPARE(program->model.panels.size(), std::size_t(56));
    const QStringList log = testing_support::itemTexts(program->control<QListWidget>(DataBank, 1323));
    QVERIFY(log.back().endsWith(QStringLiteral(" - Read Model - ENDED")));
}

// The bar starts at zero, and the window repaints and its timers fire while
// the run marches.
void DataBankPanelTest::computeKeepsTheWindowAlive()
{
    readMesh(copyExample(), 1324, 40, 0);
    testing_support::CommandWatch watch(program->control<QProgressBar>(DataBank, 1288));
    watch.run([this] { program->click(DataBank, 1104); });
    QVERIFY(program->ui.messages.empty());
    QCOMPARE(watch.firstBarValue, 0);
    QVERIFY2(watch.timerFired > 0, "timers fire while the run marches");
    QVERIFY2(watch.paints > 0, "the window repaints while the run marches");
}

// "Cancel" in the progress window: the files of the run before, the model,
// the view's colours and the log stay as they were; the edits keep what was
// typed.
void DataBankPanelTest::cancelledComputeLeavesModelViewLogAndFiles()
{
    const RunBefore before = runOnce();
    QVERIFY(program->ui.messages.empty());
    QCOMPARE(before.files.size(), std::size_t(4));

    type(1291, QStringLiteral("0.1"));
    testing_support::CommandWatch watch(program->control<QProgressBar>(DataBank, 1288),
                                        testing_support::CommandWatch::Cancel::AtOnce);
    watch.run([this] { program->click(DataBank, 1104); });
    QVERIFY(watch.cancelPressed);
    QVERIFY(program->ui.messages.empty());
    expectAsBefore(before);
    QCOMPARE(edit(1291)->text(), QStringLiteral("0.1"));
}

// "Cancel" pressed in the middle of a run: the tab's bar shows what it showed
// before the run (or nothing), not the part the run had reached, and nothing
// moves it afterwards.
void DataBankPanelTest::computeCancelledMidRunLeavesTheBarAsBefore()
{
    readMesh(copyExample(), 1324, 4, 0);
    auto* bar = program->control<QProgressBar>(DataBank, 1288);
    program->click(DataBank, 1104);
    QVERIFY(program->ui.messages.empty());
    const int before = bar->value();
    const int endBefore = bar->maximum();
    QCOMPARE(before, endBefore);

    // The user presses "Cancel" once the log shows the third step.
    gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(0));
    auto* log = program->control<QListWidget>(DataBank, 1323);
    bool pressed = false;
    const QMetaObject::Connection watch =
        connect(log->model(), &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex&, int first, int) {
            if (pressed || log->item(first)->text() != QStringLiteral("2 - STEP"))
                return;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->objectName() == QLatin1String("commandProgress") && window->isVisible())
                    if (auto* cancel = window->findChild<QPushButton*>(QStringLiteral("commandCancel")))
                        pressed = (cancel->click(), true);
        });
    program->click(DataBank, 1104);
    disconnect(watch);
    gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(500));
    QVERIFY(pressed);
    QVERIFY(program->ui.messages.empty());
    const auto asBeforeOrEmpty = [&] {
        return (bar->value() == before && bar->maximum() == endBefore) || bar->value() <= bar->minimum();
    };
    QVERIFY2(asBeforeOrEmpty(), qPrintable(QStringLiteral("%1 of %2").arg(bar->value()).arg(bar->maximum())));
    QTest::qWait(200);
    QVERIFY(asBeforeOrEmpty());
}

// Another program writes CP.dat when "Compute" would put its files in place:
// the progress window says so, with a busy bar and "Cancel", and the window
// keeps painting. "Cancel" writes none of the files, leaves those of the run
// before, the model and the log as they were, and says that the user stopped
// the wait; the file freed meanwhile, the run writes its files.
void DataBankPanelTest::computeWaitsForAnotherWriterInTheWindow()
{
    const RunBefore before = runOnce();
    QVERIFY(program->ui.messages.empty());
    QCOMPARE(before.files.size(), std::size_t(4));
    const QString cp = QString::fromStdString((before.results / "CP.dat").string());
    using testing_support::OtherWriter;

    type(1291, QStringLiteral("0.1"));
    {
        OtherWriter other(before.results / "CP.dat", &program->window, OtherWriter::Then::Cancel);
        program->click(DataBank, 1104);
        QCOMPARE(other.told, "Waiting for another program to finish writing \"" + cp + "\".");
        QVERIFY2(other.busy, "the bar counts no steps while it waits");
        QVERIFY(other.cancelOffered);
        QVERIFY2(other.paintsDuringWait > 0, "the window repaints while it waits");
    }
    QCOMPARE(int(program->ui.messages.size()), 1);
    QCOMPARE(program->ui.messages[0].text,
             "The result files of the run could not be written, none of them:\nNothing was written to \"" + cp
                 + "\": another program is writing it, and you stopped the wait for it.\nThe files of an earlier "
                   "run in \"" + QString::fromStdString(before.results.string()) + "\" stay as they were.");
    expectAsBefore(before);

    program->ui.messages.clear();
    {
        OtherWriter other(before.results / "CP.dat", &program->window, OtherWriter::Then::Free);
        program->click(DataBank, 1104);
        QVERIFY(other.acted);
    }
    QVERIFY(program->ui.messages.empty());
    for (const auto& [name, written] : resultFiles(before.results))
        QVERIFY2(written.time > before.files.at(name).time, name.c_str());
}

QTEST_MAIN(DataBankPanelTest)
#include "test_data_bank_panel.moc"
