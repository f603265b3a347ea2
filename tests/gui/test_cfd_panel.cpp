// The CFD tab driven through its controls: zones and surface, the folder of
// result files, cut planes, dCP/alpha pairs, RUN with its reference files (read
// back by the AeroModel tab), Plot, and the refusals that change nothing.

#include <filesystem>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "common/text_lines.h"
#include "tests/gui/command_watch.h"
#include "tests/gui/other_writer.h"
#include "tests/gui/program_fixture.h"
#include "tests/support/cfd_example_wing.h"
#include "tests/support/cfd_surface_generator.h"

using gui::tab::AeroModel;
using gui::tab::Cfd;
using testing_support::itemTexts;
using testing_support::PixelCensus;
using testing_support::Program;

namespace {

const QString examples = QDir::cleanPath(QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev"));
const QString exampleSurface = examples + QStringLiteral("/cfd/wing_surface.dat");

// A folder holding copies of the example's result files, to run on.
QString copyExampleResults(const QTemporaryDir& folder)
{
    for (const char* name : {"alfa2.dat", "alfa4.dat"}) {
        if (!QFile::copy(examples + QStringLiteral("/cfd/results/") + name, folder.filePath(name)))
            qFatal("cannot copy %s", name);
    }
    return folder.filePath(QStringLiteral("alfa2.dat"));
}

// The running numbers (columns 9-16) of a reference file's lines.
QList<int> lineNumbers(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<int> numbers;
    while (!file.atEnd())
        numbers << file.readLine().mid(8, 8).trimmed().toInt();
    return numbers;
}

}  // namespace

class CfdPanelTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        program = std::make_unique<Program>();
        program->window.tabBar()->setCurrentIndex(Cfd);
    }
    void cleanup() { program.reset(); }

    void startsShowingSurfaceAndPlanesOnly();
    void zonesAreListedAndPicked();
    void cancelledChoicesChangeNothing();
    void exampleWingRunsAndTheAeroModelTabReadsItsFiles();
    void runStopsAtAResultFileThatDoesNotFit();
    void planesAreAddedSelectedModifiedAndRemoved();
    void planeCommandsWithoutAPlaneOrNumberAreRefused();
    void pairsAreFormedFromListedFilesAndPlotShowsTheChosenOne();
    void longSurfaceReadLetsTheWindowRepaint();
    void cancelledSurfaceReadLeavesModelViewAndTabAsBefore();
    void aPictureOrNoZoneIsRefusedAndChangesNothing();
    void pointsOnOneLineMakeNoPlane();
    void runRefusesPairsOfAnotherFolderAndWritesNoEmptyFile();
    void commandsWithNothingToActOnSaySo();
    void runWaitsForAnotherWriterInTheWindow();

private:
    QListWidget* list(int id) { return program->control<QListWidget>(Cfd, id); }
    QLineEdit* edit(int id) { return program->control<QLineEdit>(Cfd, id); }
    QCheckBox* checkBox(int id) { return program->control<QCheckBox>(Cfd, id); }
    void selectOnly(QListWidget* list, const QString& text);
    void readSurface(const QString& path);
    // A generated wing of about `triangles` triangles, its zone listed and chosen to read.
    void chooseLargeSurface(const QTemporaryDir& folder, std::size_t triangles);
    void chooseResults(const QString& anyFile);
    void typePlane(const QStringList& values);
    void addPair(const QString& first, const QString& second, const QString& angle);

    std::unique_ptr<Program> program;
};

void CfdPanelTest::selectOnly(QListWidget* list, const QString& text)
{
    list->clearSelection();
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    list->setCurrentItem(found.front());
    found.front()->setSelected(true);
}

void CfdPanelTest::readSurface(const QString& path)
{
    program->ui.files.push_back(path);
    program->click(Cfd, 1050);
    list(1074)->selectAll();
    program->click(Cfd, 1100);
    program->click(Cfd, 1051);
}

void CfdPanelTest::chooseLargeSurface(const QTemporaryDir& folder, std::size_t triangles)
{
    const QString path = folder.filePath(QStringLiteral("large.dat"));
    QVERIFY(testing_support::writeCfdWing(path.toStdString(), testing_support::cfdWingOfSize(triangles), "wing",
                                          [](double, double, double) { return 0.0; }));
    program->ui.files.push_back(path);
    program->click(Cfd, 1050);
    list(1074)->selectAll();
    program->click(Cfd, 1100);
}

void CfdPanelTest::chooseResults(const QString& anyFile)
{
    program->ui.files.push_back(anyFile);
    program->click(Cfd, 1056);
}

void CfdPanelTest::typePlane(const QStringList& values)
{
    const int ids[] = {1063, 1064, 1065, 1066, 1067, 1068, 1069, 1072, 1073};
    for (int k = 0; k < 9; ++k)
        edit(ids[k])->setText(values[k]);
}

void CfdPanelTest::addPair(const QString& first, const QString& second, const QString& angle)
{
    selectOnly(list(1058), first);
    program->click(Cfd, 1098);
    selectOnly(list(1058), second);
    program->click(Cfd, 1099);
    edit(1054)->setText(angle);
    program->click(Cfd, 1071);
}

void CfdPanelTest::startsShowingSurfaceAndPlanesOnly()
{
    const aero::DisplayToggles& toggles = program->window.displayToggles();
    QVERIFY(toggles.showCfdModel && toggles.showCutPlanes);
    QVERIFY(!toggles.showDoubletModel && !toggles.showFoilSections && !toggles.showCpDistribution &&
            !toggles.showDcp && !toggles.showDcpAlpha && !toggles.showSpanCl && !toggles.showSpanXcp);
    QVERIFY(checkBox(1093)->isChecked() && checkBox(1094)->isChecked());
    for (int id : {1092, 1095, 1096, 1097, 1103})
        QVERIFY2(!checkBox(id)->isEnabled() && !checkBox(id)->isChecked(), qPrintable(QString::number(id)));
    for (int id : {1051, 1056, 1084, 1083, 1057})
        QVERIFY2(!program->control(Cfd, id)->isEnabled(), qPrintable(QString::number(id)));
    QVERIFY(program->control(Cfd, 1050)->isEnabled());

    // A tick switches its toggle and nothing else.
    checkBox(1093)->click();
    QVERIFY(!toggles.showCfdModel);
    QVERIFY(toggles.showCutPlanes);
}

void CfdPanelTest::zonesAreListedAndPicked()
{
    QTemporaryDir folder;
    std::string text = testing_support::cfdWingText(testing_support::CfdWing{}, "upper", [](double, double, double) { return 0.0; });
    text += "ZONE T=\"lower\" \"second\"\nN=0, E=0\nZONE without quotes\nN=0, E=0\n";
    const QString path = folder.filePath(QStringLiteral("zones.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
    file.close();

    for (int pick = 0; pick < 2; ++pick) {  // a second pick lists the zones once
        program->ui.files.push_back(path);
        program->click(Cfd, 1050);
    }
    QCOMPARE(edit(1049)->text(), path);
    const QStringList zones = {"upper", "lower\" \"second", "ZONE without quotes"};
    QCOMPARE(itemTexts(list(1074)), zones);
    QCOMPARE(program->control<QProgressBar>(Cfd, 1053)->maximum(),
             int(common::countTextLines(path.toStdString())));

    list(1074)->item(0)->setSelected(true);
    list(1074)->item(2)->setSelected(true);
    program->click(Cfd, 1100);
    program->click(Cfd, 1100);
    QCOMPARE(itemTexts(list(1075)), QStringList({zones[0], zones[2], zones[0], zones[2]}));
    QVERIFY(program->control(Cfd, 1051)->isEnabled());
    list(1075)->item(1)->setSelected(true);
    list(1075)->item(2)->setSelected(true);
    program->click(Cfd, 1101);
    QCOMPARE(itemTexts(list(1075)), QStringList({zones[0], zones[2]}));
    program->click(Cfd, 1102);
    QCOMPARE(list(1075)->count(), 0);
    QVERIFY(program->ui.messages.empty());
}

void CfdPanelTest::cancelledChoicesChangeNothing()
{
    QTemporaryDir folder;
    readSurface(exampleSurface);
    chooseResults(copyExampleResults(folder));
    const QStringList zones = itemTexts(list(1074));
    const QStringList results = itemTexts(list(1058));
    QCOMPARE(results, QStringList({"alfa2.dat", "alfa4.dat"}));
    QCOMPARE(edit(1055)->text(), folder.path());

    program->click(Cfd, 1050);  // cancelled: no file scripted
    chooseResults(QString());
    QCOMPARE(edit(1049)->text(), exampleSurface);
    QCOMPARE(itemTexts(list(1074)), zones);
    QCOMPARE(edit(1055)->text(), folder.path());
    QCOMPARE(itemTexts(list(1058)), results);
    QVERIFY(program->ui.messages.empty());
}

// The acceptance road: the example wing's CFD solutions cut by one plane per
// strip of the wing, one pair each way, RUN, and the files read back.
void CfdPanelTest::exampleWingRunsAndTheAeroModelTabReadsItsFiles()
{
    QTemporaryDir folder;
    aero::AeroModelData& model = program->model;
    program->window.tabBar()->setCurrentIndex(AeroModel);
    program->ui.files.push_back(examples + QStringLiteral("/aero_model.dat"));
    program->click(AeroModel, 1003);
    program->click(AeroModel, 1014);
    auto* component = program->control<QComboBox>(AeroModel, 1006);
    component->setCurrentIndex(1);  // WING
    emit component->activated(1);
    program->window.tabBar()->setCurrentIndex(Cfd);

    readSurface(exampleSurface);
    QCOMPARE(itemTexts(list(1074)), QStringList({"left wing"}));
    QCOMPARE(model.cfdTriangles.size(), testing_support::exampleCfdWing().triangleCount());
    chooseResults(copyExampleResults(folder));

    program->click(Cfd, 1060);
    QCoreApplication::processEvents();
    const int strips = int(model.stripCount);
    QVERIFY(strips > 1);
    QCOMPARE(int(model.cutPlanes.size()), strips);
    QCOMPARE(list(1059)->count(), strips);
    QCOMPARE(list(1059)->item(0)->text(), QStringLiteral("Plane 0"));
    QCOMPARE(list(1059)->currentRow(), 0);
    QCOMPARE(int(model.cutPlaneVertices.vertices[0].r), 255);  // the first plane highlighted

    addPair(QStringLiteral("alfa2.dat"), QStringLiteral("alfa4.dat"), QStringLiteral("2"));
    addPair(QStringLiteral("alfa4.dat"), QStringLiteral("alfa2.dat"), QStringLiteral("-2"));
    QCOMPARE(itemTexts(list(1052)), QStringList({"alfa2_alfa4_2", "alfa4_alfa2_-2"}));
    QCOMPARE(model.dcpAlphaPairs[0].firstResult, 0);
    QCOMPARE(model.dcpAlphaPairs[0].secondResult, 1);

    program->glView.rotY = 30.0f;
    program->click(Cfd, 1057);
    QVERIFY2(program->ui.messages.empty(),
             qPrintable(program->ui.messages.empty() ? QString() : program->ui.messages[0].text));
    QCOMPARE(program->glView.rotY, 0.0f);
    for (int id : {1095, 1096, 1097, 1103})
        QVERIFY(checkBox(id)->isEnabled());
    QCOMPARE(int(model.dcpAlphaSections.size()), strips);

    // Three files per pair; each kind numbers its lines on from one file to the next.
    std::size_t stations = 0;
    for (const auto& section : model.dcpAlphaSections)
        stations += section.size();
    const struct {
        const char* suffix;
        int lines;
    } kinds[] = {{"_CP.dat", int(stations)}, {"_CL.dat", strips}, {"_XCA.dat", strips}};
    for (const auto& kind : kinds) {
        const QList<int> first = lineNumbers(folder.filePath(QStringLiteral("alfa2_alfa4_2") + kind.suffix));
        const QList<int> second = lineNumbers(folder.filePath(QStringLiteral("alfa4_alfa2_-2") + kind.suffix));
        QCOMPARE(first.size(), kind.lines);
        QCOMPARE(second.size(), kind.lines);
        QCOMPARE(first.front(), 1);
        QCOMPARE(second.front(), kind.lines + 1);
        QCOMPARE(second.back(), 2 * kind.lines);
    }

    // The view shows the surface, the planes and the sections.
    checkBox(1095)->click();
    QVERIFY(program->window.displayToggles().showFoilSections);
    const PixelCensus census(program->window.view(Cfd)->grabFramebuffer());
    QVERIFY(census.white > 50);  // surface edges
    if (qEnvironmentVariableIsSet("CFD_SCREENSHOT")) {  // the picture of the tab in docs/
        views::GlView& camera = program->glView;
        camera.rotX = 60.0f;
        camera.frameFront(model.cfdEdgeVertices.vertices.data(), model.cfdEdgeVertices.count);
        program->window.view(Cfd)->grabFramebuffer();
        program->window.grab().save(qEnvironmentVariable("CFD_SCREENSHOT"));
    }

    // The AeroModel tab takes them as the wing's reference data.
    program->window.tabBar()->setCurrentIndex(AeroModel);
    const struct {
        const char* suffix;
        int choose, ok, statusColumn;
    } reads[] = {{"_CP.dat", 1013, 1018, 1}, {"_CL.dat", 1017, 1019, 2}, {"_XCA.dat", 1021, 1022, 3}};
    auto* status = program->control<QTreeWidget>(AeroModel, 1251);
    for (const auto& r : reads) {
        program->ui.files.push_back(folder.filePath(QStringLiteral("alfa2_alfa4_2") + r.suffix));
        program->click(AeroModel, r.choose);
        program->click(AeroModel, r.ok);
        QVERIFY2(program->ui.messages.empty(),
                 qPrintable(program->ui.messages.empty() ? QString() : program->ui.messages[0].text));
        QCOMPARE(status->topLevelItem(0)->text(r.statusColumn), QStringLiteral("OK"));
    }
    QCOMPARE(model.tunnelPoints[aero::WingSurface].size(), stations);
    QCOMPARE(int(model.refClCurves[aero::WingSurface].size()), strips);
    QCOMPARE(int(model.refXcpCurves[aero::WingSurface].size()), strips);
    // "%8.3f" of the lift value of the first section.
    QVERIFY(std::abs(model.refClCurves[aero::WingSurface][0].value -
                     model.dcpAlphaCurves[0][0].values[0]) <= 0.0005 + 1e-6);
}

void CfdPanelTest::runStopsAtAResultFileThatDoesNotFit()
{
    QTemporaryDir folder;
    readSurface(exampleSurface);
    copyExampleResults(folder);
    QFile notes(folder.filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a CFD solution\n");
    notes.close();
    chooseResults(notes.fileName());
    addPair(QStringLiteral("alfa2.dat"), QStringLiteral("alfa4.dat"), QStringLiteral("2"));

    program->click(Cfd, 1057);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QVERIFY(program->ui.messages[0].text.contains(QStringLiteral("notes.txt")));
    QVERIFY(!checkBox(1095)->isEnabled());
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("alfa2_alfa4_2_CP.dat"))));
    QVERIFY(program->model.cfdTriangles[0].values1.empty());

    // Without it the run goes through, here with one plane across the wing.
    selectOnly(list(1058), QStringLiteral("notes.txt"));
    program->click(Cfd, 1084);
    QCOMPARE(itemTexts(list(1058)), QStringList({"alfa2.dat", "alfa4.dat"}));
    typePlane({"10", "-5", "0", "11", "-5", "0", "10", "-5", "1"});
    program->click(Cfd, 1062);
    QCoreApplication::processEvents();
    program->ui.messages.clear();
    program->click(Cfd, 1057);
    for (const auto& shown : program->ui.messages)
        QVERIFY2(!shown.text.contains(QStringLiteral("notes.txt")), qPrintable(shown.text));
    QVERIFY(checkBox(1095)->isEnabled());
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("alfa2_alfa4_2_CP.dat"))).size() > 0);
}

void CfdPanelTest::planesAreAddedSelectedModifiedAndRemoved()
{
    aero::AeroModelData& model = program->model;
    typePlane({"1,5", "-2", "0.1", "3", "-2", "0", "1.5", "-2", "1"});
    program->click(Cfd, 1062);
    typePlane({"0", "-4", "0", "3", "-4", "0", "0", "-4", "1"});
    program->click(Cfd, 1062);
    QCoreApplication::processEvents();
    QCOMPARE(itemTexts(list(1059)), QStringList({"Plane 0", "Plane 1"}));
    QCOMPARE(list(1059)->currentRow(), 1);
    QCOMPARE(model.cutPlanes[0].p1[0], 1.5);
    QCOMPARE(model.cutPlanes[0].p1[2], double(0.1f));
    QCOMPARE(int(model.cutPlaneVertices.count), 8);
    QCOMPARE(int(model.cutPlaneVertices.vertices[4].r), 255);  // Plane 1 selected

    // Picking Plane 0 shows its points as stored.
    list(1059)->setCurrentRow(0);
    QCoreApplication::processEvents();
    QCOMPARE(edit(1063)->text(), QStringLiteral("  1.5000"));
    QCOMPARE(edit(1065)->text(), QStringLiteral("  0.1000"));
    QCOMPARE(edit(1073)->text(), QStringLiteral("  1.0000"));
    QCOMPARE(int(model.cutPlaneVertices.vertices[0].r), 255);

    edit(1064)->setText(QStringLiteral("-3"));
    program->click(Cfd, 1070);
    QCoreApplication::processEvents();
    QCOMPARE(model.cutPlanes[0].p1[1], -3.0);
    QCOMPARE(list(1059)->count(), 2);

    program->click(Cfd, 1061);
    QCoreApplication::processEvents();
    QCOMPARE(int(model.cutPlanes.size()), 1);
    QCOMPARE(model.cutPlanes[0].p1[1], -4.0);
    QCOMPARE(itemTexts(list(1059)), QStringList({"Plane 0"}));
    QCOMPARE(edit(1064)->text(), QStringLiteral(" -4.0000"));

    // Removing the last plane leaves nothing drawn.
    program->click(Cfd, 1061);
    QCoreApplication::processEvents();
    QVERIFY(model.cutPlanes.empty());
    QCOMPARE(int(model.cutPlaneVertices.count), 0);
    QVERIFY(program->ui.messages.empty());
}

void CfdPanelTest::planeCommandsWithoutAPlaneOrNumberAreRefused()
{
    aero::AeroModelData& model = program->model;
    typePlane({"0", "-4", "0", "3", "-4", "0", "0", "-4", "1"});
    program->click(Cfd, 1061);
    program->click(Cfd, 1070);
    QCOMPARE(int(program->ui.messages.size()), 2);
    QVERIFY(program->ui.messages[0].text.startsWith(QStringLiteral("There are no cut planes to remove")));
    QVERIFY(program->ui.messages[1].text.startsWith(QStringLiteral("There are no cut planes to modify")));

    program->click(Cfd, 1062);
    edit(1068)->setText(QStringLiteral("0,7x"));
    program->click(Cfd, 1062);
    program->click(Cfd, 1070);
    QCOMPARE(int(program->ui.messages.size()), 4);
    QVERIFY(program->ui.messages[2].text.contains(QStringLiteral("\"Point 2 z\" holds \"0,7x\"")));
    QCOMPARE(int(model.cutPlanes.size()), 1);
    QCOMPARE(model.cutPlanes[0].p2[2], 0.0);
}

void CfdPanelTest::pairsAreFormedFromListedFilesAndPlotShowsTheChosenOne()
{
    QTemporaryDir folder;
    aero::AeroModelData& model = program->model;
    readSurface(exampleSurface);
    chooseResults(copyExampleResults(folder));
    QVERIFY(program->control(Cfd, 1057)->isEnabled());

    // With both entries selected, "First AoA" takes the last; none leaves the
    // edit as it was and says what to do.
    list(1058)->selectAll();
    program->click(Cfd, 1098);
    QCOMPARE(edit(1076)->text(), QStringLiteral("alfa4.dat"));
    QVERIFY(program->ui.messages.empty());
    list(1058)->clearSelection();
    edit(1077)->setText(QStringLiteral("alfa2.dat"));
    const struct {
        int command;
        const char* told;
    } unselected[] = {{1098, "Select the file for \"First AoA\" in \"CFD files results\" first."},
                      {1099, "Select the file for \"Second AoA\" in \"CFD files results\" first."}};
    for (const auto& u : unselected) {
        program->ui.messages.clear();
        program->click(Cfd, u.command);
        QCOMPARE(int(program->ui.messages.size()), 1);
        QCOMPARE(program->ui.messages[0].text, QString::fromUtf8(u.told));
    }
    QCOMPARE(edit(1076)->text(), QStringLiteral("alfa4.dat"));
    QCOMPARE(edit(1077)->text(), QStringLiteral("alfa2.dat"));

    const struct {
        const char *first, *second, *angle, *told;
    } refused[] = {
        {"alfa2.dat", "alfa6.dat", "2", "\"alfa6.dat\" is not in the list"},
        {"alfa2.dat", "alfa4.dat", "0", "angle step"},
        {"alfa2.dat", "alfa4.dat", "2 deg", "\"Delta Angle [degree]\" holds"},
    };
    for (const auto& r : refused) {
        program->ui.messages.clear();
        edit(1076)->setText(QString::fromUtf8(r.first));
        edit(1077)->setText(QString::fromUtf8(r.second));
        edit(1054)->setText(QString::fromUtf8(r.angle));
        program->click(Cfd, 1071);
        QCOMPARE(int(program->ui.messages.size()), 1);
        QVERIFY2(program->ui.messages[0].text.contains(QString::fromUtf8(r.told)),
                 qPrintable(program->ui.messages[0].text));
        QCOMPARE(list(1052)->count(), 0);
        QVERIFY(model.dcpAlphaPairs.empty());
    }
    program->ui.messages.clear();

    addPair(QStringLiteral("alfa2.dat"), QStringLiteral("alfa4.dat"), QStringLiteral("2"));
    addPair(QStringLiteral("alfa2.dat"), QStringLiteral("alfa4.dat"), QStringLiteral("2,5"));
    addPair(QStringLiteral("alfa4.dat"), QStringLiteral("alfa2.dat"), QStringLiteral("-2"));
    QCOMPARE(itemTexts(list(1052)), QStringList({"alfa2_alfa4_2", "alfa2_alfa4_2,5", "alfa4_alfa2_-2"}));
    QCOMPARE(model.dcpAlphaPairs[1].angleStep, 2.5);

    // "Remove dCP" takes the selected pair, and nothing without one, which it says.
    list(1052)->clearSelection();
    program->click(Cfd, 1083);
    QCOMPARE(list(1052)->count(), 3);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QCOMPARE(program->ui.messages[0].text,
             QStringLiteral("Select the pair to remove in \"dCP/Alpha results\" first."));
    program->ui.messages.clear();
    list(1052)->item(1)->setSelected(true);
    program->click(Cfd, 1083);
    QCOMPARE(itemTexts(list(1052)), QStringList({"alfa2_alfa4_2", "alfa4_alfa2_-2"}));
    QCOMPARE(int(model.dcpAlphaPairs.size()), 2);
    QCOMPARE(model.dcpAlphaPairs[1].angleStep, -2.0);

    // "Plot" shows the result file with the focus and the selected pair. With
    // no plane to cut the surface, "RUN" writes no file and says so.
    QVERIFY(program->ui.messages.empty());
    program->click(Cfd, 1057);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QVERIFY(program->ui.messages[0].text.startsWith(QStringLiteral("These reference files were not written")));
    program->ui.messages.clear();
    list(1058)->setCurrentRow(1);
    list(1052)->setCurrentRow(0);
    program->click(Cfd, 1078);
    QCOMPARE(model.cfdShownCut, 1);
    QCOMPARE(model.cfdShownPair, 0);
    list(1052)->setCurrentRow(1);
    program->click(Cfd, 1078);
    QCOMPARE(model.cfdShownPair, 1);
    QVERIFY(program->ui.messages.empty());
}

// A long read hands the event loop its timers and repaints as it goes.
// "Rea Model" on a large surface: the tab's bar, full from before, starts at
// zero, and timers fire and the window repaints while the file is read.
void CfdPanelTest::longSurfaceReadLetsTheWindowRepaint()
{
    QTemporaryDir folder;
    chooseLargeSurface(folder, 200000);
    testing_support::CommandWatch watch(program->control<QProgressBar>(Cfd, 1053));
    watch.run([this] { program->click(Cfd, 1051); });
    QCOMPARE(program->model.cfdTriangles.size(), testing_support::cfdWingOfSize(200000).triangleCount());
    QCOMPARE(watch.firstBarValue, 0);
    QVERIFY2(watch.timerFired > 0, "timers fire while the surface is read");
    QVERIFY2(watch.paints > 0, "the window repaints while the surface is read");
}

// "Cancel" pressed as soon as the progress window of "Rea Model" shows: the
// surface read before stays in the model and in the view, unturned, and the
// tab's lists, fields and buttons are as they were.
void CfdPanelTest::cancelledSurfaceReadLeavesModelViewAndTabAsBefore()
{
    readSurface(exampleSurface);
    program->click(Cfd, 1102);  // "Clean Zone": the example's zone is none of the large file's
    QTemporaryDir folder;
    chooseLargeSurface(folder, 400000);
    const aero::AeroModelData& model = program->model;
    const auto surface = [&model] {
        std::vector<double> numbers;
        for (const aero::CfdTriangle& t : model.cfdTriangles)
            for (const aero::Point3* p : {&t.p1, &t.p2, &t.p3})
                numbers.insert(numbers.end(), p->begin(), p->end());
        for (const auto* array : {&model.cfdTriangleVertices, &model.cfdEdgeVertices}) {
            numbers.push_back(double(array->count));
            for (const aero::VertexC3F& v : array->vertices)
                numbers.insert(numbers.end(), {v.r, v.g, v.b, v.x, v.y, v.z});
        }
        return numbers;
    };
    const auto tab = [this] {
        QStringList state;
        for (int id : {1074, 1075, 1058, 1052, 1059})
            state << itemTexts(list(id)).join(QLatin1Char('|'));
        for (int id : {1049, 1055})
            state << edit(id)->text();
        for (int id : {1051, 1056, 1084, 1083, 1057})
            state << QString::number(program->control(Cfd, id)->isEnabled());
        return state;
    };
    program->glView.rotY = 30.0f;
    views::GlViewWidget* view = program->window.view(Cfd);
    const QImage shown = view->grabFramebuffer();
    const std::vector<double> surfaceBefore = surface();
    const QStringList tabBefore = tab();

    testing_support::CommandWatch watch(program->control<QProgressBar>(Cfd, 1053),
                                        testing_support::CommandWatch::Cancel::AtOnce);
    watch.run([this] { program->click(Cfd, 1051); });
    QVERIFY(watch.cancelPressed);
    QVERIFY2(program->ui.messages.empty(), qPrintable(program->ui.messages.empty() ? QString()
                                                                                      : program->ui.messages[0].text));
    QCOMPARE(model.cfdTriangles.size(), testing_support::exampleCfdWing().triangleCount());
    QVERIFY2(surface() == surfaceBefore, "the triangles and the arrays drawn stay those of before");
    QCOMPARE(tab(), tabBefore);
    QCOMPARE(program->glView.rotY, 30.0f);
    QVERIFY2(view->grabFramebuffer() == shown, "the view shows what it showed");
}

// A picture picked as the CFD model, and "Rea Model" with no zone to read,
// each say what is wrong or missing and leave the tab and the surface alone.
void CfdPanelTest::aPictureOrNoZoneIsRefusedAndChangesNothing()
{
    readSurface(exampleSurface);
    const std::size_t triangles = program->model.cfdTriangles.size();
    const QStringList zones = itemTexts(list(1074));
    const QString picture = QStringLiteral(FIXTURES_DIR "/cfd/picture.png");
    program->ui.files.push_back(picture);
    program->click(Cfd, 1050);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QCOMPARE(program->ui.messages[0].text,
             QStringLiteral("Cannot read the CFD surface file.\n\"%1\" is not a text file: line 2 holds the byte "
                            "0x1A, which no text holds (is it a picture or a binary file?).")
                 .arg(picture));
    QCOMPARE(edit(1049)->text(), exampleSurface);
    QCOMPARE(itemTexts(list(1074)), zones);

    program->click(Cfd, 1102);  // "Clean Zone"
    program->click(Cfd, 1051);
    QCOMPARE(int(program->ui.messages.size()), 2);
    QVERIFY2(program->ui.messages[1].text.startsWith(QStringLiteral("No zone is chosen to read")),
             qPrintable(program->ui.messages[1].text));
    QCOMPARE(program->model.cfdTriangles.size(), triangles);
}

void CfdPanelTest::pointsOnOneLineMakeNoPlane()
{
    typePlane({"0", "0", "0", "1", "1", "1", "2", "2", "2"});
    program->click(Cfd, 1062);
    QCoreApplication::processEvents();
    QCOMPARE(int(program->ui.messages.size()), 1);
    for (const char* point : {"\"Point 1\"", "\"Point 2\"", "\"Point 3\""})
        QVERIFY2(program->ui.messages[0].text.contains(QString::fromUtf8(point)),
                 qPrintable(program->ui.messages[0].text));
    QCOMPARE(list(1059)->count(), 0);
    QVERIFY(program->model.cutPlanes.empty());

    // Nor can "Modify" turn a plane into a line.
    typePlane({"0", "-4", "0", "3", "-4", "0", "0", "-4", "1"});
    program->click(Cfd, 1062);
    typePlane({"1", "1", "1", "1", "1", "1", "0", "0", "0"});
    program->click(Cfd, 1070);
    QCOMPARE(int(program->ui.messages.size()), 2);
    QCOMPARE(program->model.cutPlanes[0].p2[0], 3.0);
}

// Pairs formed in one folder, "RUN" after another was picked: refused, naming
// the pairs and their missing files; a plane that cuts nothing writes no file.
void CfdPanelTest::runRefusesPairsOfAnotherFolderAndWritesNoEmptyFile()
{
    QTemporaryDir first;
    QTemporaryDir second;
    readSurface(exampleSurface);
    chooseResults(copyExampleResults(first));
    addPair(QStringLiteral("alfa2.dat"), QStringLiteral("alfa4.dat"), QStringLiteral("2"));
    QVERIFY(QFile::copy(examples + QStringLiteral("/cfd/results/alfa2.dat"), second.filePath("alfa2.dat")));
    QVERIFY(QFile::copy(examples + QStringLiteral("/cfd/results/alfa4.dat"), second.filePath("alfa0.dat")));
    chooseResults(second.filePath(QStringLiteral("alfa2.dat")));
    // Far beyond the wing: the plane cuts nothing.
    typePlane({"0", "500", "0", "1", "500", "0", "0", "500", "1"});
    program->click(Cfd, 1062);
    QCoreApplication::processEvents();
    program->ui.messages.clear();

    program->click(Cfd, 1057);
    QCOMPARE(int(program->ui.messages.size()), 1);
    const QString told = program->ui.messages[0].text;
    QVERIFY2(told.contains(QStringLiteral("- alfa2_alfa4_2: alfa4.dat")), qPrintable(told));
    QVERIFY2(told.contains(second.path()), qPrintable(told));
    QVERIFY(!checkBox(1095)->isEnabled());
    for (const QTemporaryDir* folder : {&first, &second})
        for (const char* suffix : {"_CP.dat", "_CL.dat", "_XCA.dat"})
            QVERIFY(!QFileInfo::exists(folder->filePath(QStringLiteral("alfa2_alfa4_2") + suffix)));

    // Paired anew from the files listed now, the run goes through, but the
    // plane gives no station: no file, and the user is told.
    list(1052)->item(0)->setSelected(true);
    program->click(Cfd, 1083);
    QCOMPARE(list(1052)->count(), 0);
    addPair(QStringLiteral("alfa0.dat"), QStringLiteral("alfa2.dat"), QStringLiteral("2"));
    program->ui.messages.clear();
    program->click(Cfd, 1057);
    QVERIFY(checkBox(1095)->isEnabled());
    for (const char* suffix : {"_CP.dat", "_CL.dat", "_XCA.dat"})
        QVERIFY(!QFileInfo::exists(second.filePath(QStringLiteral("alfa0_alfa2_2") + suffix)));
    QVERIFY(std::any_of(program->ui.messages.begin(), program->ui.messages.end(), [](const auto& shown) {
        return shown.text.contains(QStringLiteral("not written")) &&
               shown.text.contains(QStringLiteral("\"alfa0_alfa2_2_CP.dat\""));
    }));
}

// Each command with nothing to act on says what to choose or do first, and
// leaves the lists, the planes, the point fields and the buttons as they were:
// first with nothing read, then with a surface and its results listed but
// nothing chosen, then with a model whose selected component has no boxes.
void CfdPanelTest::commandsWithNothingToActOnSaySo()
{
    const int pointIds[] = {1063, 1064, 1065, 1066, 1067, 1068, 1069, 1072, 1073};
    const auto state = [&] {
        QStringList shown;
        for (int id : {1074, 1075, 1058, 1052, 1059})
            shown << itemTexts(list(id)).join(QLatin1Char('|'));
        for (int id : pointIds)
            shown << edit(id)->text();
        for (int id : {1051, 1056, 1084, 1083, 1057})
            shown << (program->control(Cfd, id)->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
        shown << QString::number(program->model.cutPlanes.size());
        return shown;
    };
    const struct {
        const char* stage;
        int button;
        const char* told;
    } cases[] = {
        {"nothing read", 1060, "Read an aerodynamic model first."},
        {"nothing read", 1100, "The list of the surface file's zones is empty: pick the CFD surface file with "
                               "\"...\" first."},
        {"nothing read", 1101, "The list of zones to read is empty: nothing to remove."},
        {"nothing read", 1102, "The list of zones to read is empty: nothing to clean."},
        {"nothing read", 1078, "Choose what \"Plot\" shows first: a result file in \"CFD files results\" or a pair "
                               "in \"dCP/Alpha results\"."},
        {"nothing chosen", 1100, "Select the zones to read in the list of the surface file's zones first."},
        {"nothing chosen", 1101, "Select the zones to remove in the list of zones to read first."},
        {"nothing chosen", 1084, "Select the files to remove in \"CFD files results\" first."},
        {"nothing chosen", 1083, "\"dCP/Alpha results\" is empty: nothing to remove."},
        {"nothing chosen", 1078, "Choose what \"Plot\" shows first"},
        {"no boxes chosen", 1060, "The selected component, ENGINE HORIZONTAL, has no boxes"},
    };
    QTemporaryDir folder;
    QString stage = QStringLiteral("nothing read");
    for (const auto& c : cases) {
        if (stage != QString::fromUtf8(c.stage) && QString::fromUtf8(c.stage) == QStringLiteral("nothing chosen")) {
            readSurface(exampleSurface);
            chooseResults(copyExampleResults(folder));
            for (int id : {1074, 1075, 1058}) {
                list(id)->clearSelection();
                list(id)->setCurrentRow(-1);
            }
        } else if (stage != QString::fromUtf8(c.stage)) {
            program->showTab(AeroModel);
            program->ui.files.push_back(examples + QStringLiteral("/aero_model.dat"));
            program->click(AeroModel, 1003);
            program->click(AeroModel, 1014);
            program->model.selectedComponent = aero::component::HorizontalEngine;
            program->showTab(Cfd);
        }
        stage = QString::fromUtf8(c.stage);
        const QStringList before = state();
        program->ui.messages.clear();
        program->click(Cfd, c.button);
        QCoreApplication::processEvents();
        QCOMPARE(int(program->ui.messages.size()), 1);
        QVERIFY2(program->ui.messages[0].text.startsWith(QString::fromUtf8(c.told)),
                 qPrintable(program->ui.messages[0].text));
        QCOMPARE(state(), before);
    }
}

// Another program writes a reference file when "RUN" would put its files in
// place: the progress window says so, with a busy bar and "Cancel" (which RUN
// offers for nothing else), and the window keeps painting. "Cancel" writes
// none of the files, leaves those of the run before as they were and says
// that the user stopped the wait; the file freed meanwhile, RUN writes them.
void CfdPanelTest::runWaitsForAnotherWriterInTheWindow()
{
    QTemporaryDir folder;
    readSurface(exampleSurface);
    chooseResults(copyExampleResults(folder));
    addPair(QStringLiteral("alfa2.dat"), QStringLiteral("alfa4.dat"), QStringLiteral("2"));
    typePlane({"10", "-5", "0", "11", "-5", "0", "10", "-5", "1"});
    program->click(Cfd, 1062);
    QCoreApplication::processEvents();
    program->click(Cfd, 1057);
    QVERIFY(checkBox(1095)->isEnabled());
    program->ui.messages.clear();
    const QStringList names = {"alfa2_alfa4_2_CP.dat", "alfa2_alfa4_2_CL.dat", "alfa2_alfa4_2_XCA.dat"};
    const auto contents = [&] {
        QStringList texts;
        for (const QString& name : names) {
            QFile file(folder.filePath(name));
            texts << (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString());
        }
        return texts;
    };
    const QStringList before = contents();
    const auto timeOf = [&](const QString& name) {
        return std::filesystem::last_write_time(folder.filePath(name).toStdString());
    };
    const auto written = timeOf(names[0]);
    const QString locked = folder.filePath(names[0]);
    using testing_support::OtherWriter;
    {
        OtherWriter other(locked.toStdString(), &program->window, OtherWriter::Then::Cancel);
        program->click(Cfd, 1057);
        QCOMPARE(other.told, "Waiting for another program to finish writing \"" + locked + "\".");
        QVERIFY2(other.busy, "the bar counts no steps while it waits");
        QVERIFY(other.cancelOffered);
        QVERIFY2(other.paintsDuringWait > 0, "the window repaints while it waits");
    }
    // After the note on the resampling (the model has no wing here).
    QCOMPARE(testing_support::lastMessage(*program), "The reference files could not be written, none of them:\n"
                                                     "Nothing was written to \"" + locked + "\": another program is "
                                                     "writing it, and you stopped the wait for it.");
    QCOMPARE(contents(), before);
    QVERIFY(timeOf(names[0]) == written);

    program->ui.messages.clear();
    {
        OtherWriter other(locked.toStdString(), &program->window, OtherWriter::Then::Free);
        program->click(Cfd, 1057);
        QVERIFY(other.acted);
    }
    QVERIFY(!testing_support::lastMessage(*program).contains(QStringLiteral("could not be written")));
    QVERIFY(timeOf(names[0]) > written);
}

QTEST_MAIN(CfdPanelTest)
#include "test_cfd_panel.moc"
