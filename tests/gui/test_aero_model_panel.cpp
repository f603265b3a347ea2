// The AeroModel tab driven through its controls: reading the model file,
// generating and reading the AIC, assigning boxes to components, editing and
// applying the division of a CAERO1 panel, checking box sizes, and the
// refusals that keep the model as it was.

#include <algorithm>
#include <functional>
#include <filesystem>
#include <memory>

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

#include "aero/case_columns.h"
#include "gui/private_messages.h"
#include "model/correction_dmi_cards.h"
#include "model/output4_file.h"
#include "tests/gui/command_watch.h"
#include "tests/gui/example_aircraft.h"
#include "tests/gui/program_fixture.h"
#include "tests/support/aero_deck_generator.h"

using gui::tab::AeroModel;
using testing_support::choose;
using testing_support::itemTexts;
using testing_support::lastMessage;
using testing_support::PixelCensus;
using testing_support::Program;

namespace {

const QString twoCaeroModel = QStringLiteral(FIXTURES_DIR "/aero/two_caero.dat");
const QString exampleModel =
    QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/aero_model.dat");

// An ASCII OUTPUT4 file of an n x n matrix with 1 on the diagonal.
QString writeIdentityOp4(const QTemporaryDir& folder, int n)
{
    alglib::complex_2d_array matrix;
    matrix.setlength(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            matrix[i][j] = alglib::complex(i == j ? 1.0 : 0.0, 0.0);
    const QString path = folder.filePath(QStringLiteral("aic%1.op4").arg(n));
    std::string error;
    if (!aero::writeComplexOutput4Ascii(path.toStdString(), matrix, "AIC", error))
        qFatal("cannot write %s: %s", qPrintable(path), error.c_str());
    return path;
}

}  // namespace

class AeroModelPanelTest : public QObject {
    Q_OBJECT
private slots:
    void init() { program = std::make_unique<Program>(); }
    void cleanup() { program.reset(); }

    void startsWithOnlyTheChoosersUsable();
    void cancelledOrMissingFileChangesNothing_data();
    void cancelledOrMissingFileChangesNothing();
    void readingTheModelFillsListsAndShowsTheBoxes();
    void readingTheExampleModel();
    void componentChoiceListsAndColoursItsBoxes_data();
    void componentChoiceListsAndColoursItsBoxes();
    void addRemoveAndCleanChangeComponentCodes();
    void generatedAicGivesUnitCasePressures();
    void machIsReadWholeOrRefused_data();
    void machIsReadWholeOrRefused();
    void generatingTheAicKeepsTheWindowAlive();
    void cancelledAicLeavesModelAndFields();
    void aicCommandsWithoutAModelAreRefused();
    void wrongSizeAicIsRefusedAndThePanelSurvives();
    void aicOfTheRightSizeIsRead();
    void aReadsWordComesWithWhatItRead();
    void tabActivationShowsTheModelsSelections();
    void componentListFollowsAComponentChosenElsewhere();
    void punchModesAreReadAndSplinedOntoTheBoxes();
    void punchFilesAreHeldAgainstTheGridsTheSplinesNeed();
    void cancelledReadsKeepModelAndFields();
    void referenceCurvesAreReadForTheSelectedSurface();
    void exampleFilesReadWithoutAWarning();
    void generatedDivisionsAreListed_data();
    void generatedDivisionsAreListed();
    void selectingAPanelShowsItsDivision_data();
    void selectingAPanelShowsItsDivision();
    void boxChecksColourTheBoxesTheyPickOut();
    void boxChecksRefuseWhatTheyCannotUse_data();
    void boxChecksRefuseWhatTheyCannotUse();
    void appliedDivisionGetsItsOwnAic();
    void countDividedPanelTakesTheChosenCount();
    void directionSwitchShowsThatDirectionsDivision();
    void statusTellsTheReferenceDataTheModelHolds();
    void unsteadyMatrixIsRefusedAsTheAic();
    void invalidListIsNotApplied_data();
    void invalidListIsNotApplied();
    void listIsEditedByHandAndExported();
    void commandsWithoutAModelAreRefused();
    void commandsWithNothingToActOnSaySo();
    void fieldsNameTheFilesWhoseDataAreHeld();
    void referenceFieldsFollowTheComponentShown();
    void aRefusedModelFileKeepsTheWorkDone();

private:
    void readModel(const QString& path);
    QListWidget* list(int id) { return program->control<QListWidget>(AeroModel, id); }
    QComboBox* combo(int id) { return program->control<QComboBox>(AeroModel, id); }
    QLineEdit* edit(int id) { return program->control<QLineEdit>(AeroModel, id); }

    // The example aircraft with CAERO1 `eid` chosen in the "Span" or "Chord" direction.
    void selectExamplePanel(int eid, bool span);
    QStringList fractionTexts() { return itemTexts(list(1037)); }
    QString firstMessage() const
    {
        return program->ui.messages.empty() ? QString() : program->ui.messages[0].text;
    }

    std::unique_ptr<Program> program;
};

void AeroModelPanelTest::readModel(const QString& path)
{
    program->ui.files.push_back(path);
    program->click(AeroModel, 1003);
    program->click(AeroModel, 1014);
}

void AeroModelPanelTest::selectExamplePanel(int eid, bool span)
{
    readModel(exampleModel);
    program->control<QRadioButton>(AeroModel, span ? 1043 : 1046)->click();
    choose(combo(1030), combo(1030)->findText(QString::asprintf("%8i", eid)));
}

void AeroModelPanelTest::startsWithOnlyTheChoosersUsable()
{
    for (int id : {1003, 1013, 1017, 1021, 1041, 1056, 1060, 1007, 1008, 1010, 1048, 1027, 1028,
                   1031, 1033, 1038, 1039, 1047, 1045, 1042, 1059})
        QVERIFY2(program->control(AeroModel, id)->isEnabled(), qPrintable(QString::number(id)));
    for (int id : {1014, 1018, 1019, 1022, 1055, 1029, 1057, 1061, 1006, 1242, 1030, 1034, 1043,
                   1046, 1063})
        QVERIFY2(!program->control(AeroModel, id)->isEnabled(), qPrintable(QString::number(id)));
    const std::pair<int, const char*> texts[] = {
        {1024, "400.0"}, {1025, "30.0"}, {1035, "5.0"}, {1044, "0"}, {1032, "0.00000"}};
    for (const auto& [id, text] : texts)
        QCOMPARE(edit(id)->text(), QString::fromLatin1(text));
    QCOMPARE(combo(1034)->count(), 50);
    QCOMPARE(combo(1034)->itemText(0), QStringLiteral("  1"));
    QCOMPARE(combo(1034)->currentText(), QStringLiteral(" 15"));
    QVERIFY(program->control<QRadioButton>(AeroModel, 1046)->isChecked());
    QCOMPARE(combo(1006)->count(), 17);
    QCOMPARE(combo(1006)->itemText(0), QStringLiteral("ALL AIRCRAFT"));
    QCOMPARE(combo(1006)->itemText(16), QStringLiteral("WINGLET"));
    QCOMPARE(combo(1242)->count(), 14);
    QCOMPARE(combo(1242)->itemText(13), QStringLiteral("RUDDER TAB"));
    QCOMPARE(edit(1267)->text(), QStringLiteral("0.50"));
    QVERIFY(!program->control<QRadioButton>(AeroModel, 1377)->isChecked());
    QVERIFY(!program->control<QRadioButton>(AeroModel, 1378)->isChecked());
    QVERIFY(program->model.ui != &common::SilentUi::instance());
}

void AeroModelPanelTest::cancelledOrMissingFileChangesNothing_data()
{
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << QString() << "No file chosen";
    QTest::newRow("missing") << QStringLiteral("/nonexistent/model.dat") << "File not found";
}

void AeroModelPanelTest::cancelledOrMissingFileChangesNothing()
{
    QFETCH(QString, picked);
    QFETCH(QString, message);
    readModel(picked);
    QCOMPARE(edit(1002)->text(), QString());
    QVERIFY(program->control(AeroModel, 1014)->isEnabled());
    QCOMPARE(int(program->ui.messages.size()), 1);
    QVERIFY(program->ui.messages[0].text.startsWith(message));
    QVERIFY(program->model.boxes.empty());
    QCOMPARE(list(1004)->count(), 0);
}

void AeroModelPanelTest::readingTheModelFillsListsAndShowsTheBoxes()
{
    program->glView.rotX = 30.0f;
    readModel(twoCaeroModel);
    QVERIFY(program->ui.messages.empty());
    QCOMPARE(program->ui.fileFilters.front(),
             QStringLiteral("Text Files (*.dat);;All Files (*)"));

    QCOMPARE(itemTexts(list(1004)), QStringList({" 1100001", " 1100002", " 1100003", " 1100004",
                                                 " 3010001", " 3010002"}));
    QCOMPARE(edit(1036)->text(), QStringLiteral("       6"));
    QCOMPARE(combo(1030)->count(), 2);
    QCOMPARE(combo(1030)->itemText(0), QStringLiteral(" 1100001"));
    QCOMPARE(combo(1030)->itemText(1), QStringLiteral(" 3010001"));
    for (int id : {1029, 1030, 1006, 1242, 1034, 1043, 1046})
        QVERIFY2(program->control(AeroModel, id)->isEnabled(), qPrintable(QString::number(id)));
    QCOMPARE(program->glView.rotX, 0.0f);
    QCOMPARE(program->model.grids.size(), std::size_t(4));

    // The view shows the translucent quads (blue: no box is of component 0)
    // with white outlines.
    const PixelCensus census(program->window.view(0)->grabFramebuffer());
    QVERIFY(census.translucentBlue > 100);
    QVERIFY(census.white > 50);
    QCOMPARE(census.translucentRed, 0);
}

void AeroModelPanelTest::readingTheExampleModel()
{
    if (!QFileInfo::exists(exampleModel))
        QSKIP("examples/vavivozavev/aero_model.dat is not there yet");
    readModel(exampleModel);
    QVERIFY(program->ui.messages.empty());
    QVERIFY(list(1004)->count() > 0);
    QCOMPARE(std::size_t(list(1004)->count()), program->model.boxes.size());
    QVERIFY(combo(1030)->count() > 0);
    QVERIFY(PixelCensus(program->window.view(0)->grabFramebuffer()).white > 0);
}

void AeroModelPanelTest::componentChoiceListsAndColoursItsBoxes_data()
{
    QTest::addColumn<int>("component");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("trim");
    QTest::addColumn<int>("strips");
    // The wing lies on the right side only, whose strips do not count.
    QTest::newRow("wing") << 1 << QStringList{" 1100001", " 1100002", " 1100003", " 1100004"}
                          << 0 << 1;
    QTest::newRow("rudder") << 12 << QStringList{" 3010001", " 3010002"} << 6 << 2;
    QTest::newRow("no box") << 2 << QStringList{} << 0 << 1;
}

void AeroModelPanelTest::componentChoiceListsAndColoursItsBoxes()
{
    QFETCH(int, component);
    QFETCH(QStringList, listed);
    QFETCH(int, trim);
    readModel(twoCaeroModel);
    choose(combo(1006), component);

    const aero::AeroModelData& model = program->model;
    QCOMPARE(model.selectedComponent, std::uint32_t(component));
    QCOMPARE(model.selectedCase, std::uint32_t(trim));
    QCOMPARE(combo(1242)->currentIndex(), trim);
    QCOMPARE(itemTexts(list(1005)), listed);
    QCOMPARE(edit(1040)->text().trimmed(), QString::number(listed.size()));
    QTEST(int(model.stripCount), "strips");
    for (std::size_t b = 0; b < model.boxes.size(); ++b) {
        const bool picked = model.boxes[b].componentCode == std::uint32_t(component);
        const aero::VertexC4UB& v = model.boxQuadVertices.vertices[4 * b];
        QCOMPARE(int(v.r), picked ? 255 : 0);
        QCOMPARE(int(v.b), picked ? 0 : 255);
        QCOMPARE(int(v.a), 150);
    }
}

void AeroModelPanelTest::addRemoveAndCleanChangeComponentCodes()
{
    readModel(twoCaeroModel);
    aero::AeroModelData& model = program->model;
    const auto codeOf = [&](std::size_t index) { return model.boxes[index].componentCode; };
    choose(combo(1006), 2);  // HORIZONTAL TAIL: no box yet

    // Add boxes 1100001 and 3010002, then 1100001 again: listed twice.
    list(1004)->item(0)->setSelected(true);
    list(1004)->item(5)->setSelected(true);
    program->click(AeroModel, 1007);
    list(1004)->item(5)->setSelected(false);
    program->click(AeroModel, 1007);
    QCOMPARE(itemTexts(list(1005)), QStringList({" 1100001", " 1100001", " 3010002"}));
    QCOMPARE(codeOf(0), 2u);
    QCOMPARE(codeOf(5), 2u);
    QCOMPARE(codeOf(1), 1u);
    QCOMPARE(int(model.boxQuadVertices.vertices[0].r), 255);
    QVERIFY(list(1004)->item(0)->isSelected());

    // Remove two adjacent selected items.
    list(1005)->item(0)->setSelected(true);
    list(1005)->item(1)->setSelected(true);
    program->click(AeroModel, 1008);
    QCOMPARE(itemTexts(list(1005)), QStringList({" 3010002"}));
    QCOMPARE(codeOf(0), 0u);
    QCOMPARE(int(model.boxQuadVertices.vertices[0].r), 0);

    // Clean takes every listed box out of its component.
    program->click(AeroModel, 1010);
    QCOMPARE(list(1005)->count(), 0);
    QCOMPARE(codeOf(5), 0u);
    QCOMPARE(codeOf(4), 12u);

    // "ALL AIRCRAFT" now lists the boxes without component.
    choose(combo(1006), 0);
    QCOMPARE(itemTexts(list(1005)), QStringList({" 1100001", " 3010002"}));
}

void AeroModelPanelTest::generatedAicGivesUnitCasePressures()
{
    readModel(twoCaeroModel);
    choose(combo(1242), 3);
    program->glView.rotY = 45.0f;
    program->click(AeroModel, 1029);

    const aero::AeroModelData& model = program->model;
    QVERIFY2(program->ui.messages.empty(),
             qPrintable(program->ui.messages.empty() ? QString() : program->ui.messages[0].text));
    QCOMPARE(model.mach, 0.5f);
    QCOMPARE(model.aic.rows(), alglib::ae_int_t(6));
    QCOMPARE(model.unitCp.rows(), alglib::ae_int_t(6));
    QCOMPARE(model.unitCp.cols(), alglib::ae_int_t(aero::caseColumnCount));
    double largest = 0.0;
    for (int b = 0; b < 6; ++b) {
        largest = std::max(largest, std::abs(model.unitCp[b][aero::casecol::Alfa]));
        QCOMPARE(model.correctedCp[b][aero::casecol::Alfa], model.unitCp[b][aero::casecol::Alfa]);
    }
    QVERIFY(largest > 0.0);
    QCOMPARE(model.selectedCase, 3u);
    QCOMPARE(program->glView.rotY, 0.0f);
}

void AeroModelPanelTest::machIsReadWholeOrRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("mach");  // negative: refused
    QTest::addColumn<QString>("told");
    const QString field = QStringLiteral("\"Mach to generate AIC\"");
    QTest::newRow("point") << "0.7" << 0.7 << QString();
    QTest::newRow("decimal comma") << "0,7" << 0.7 << QString();
    QTest::newRow("blanks around") << " 0.7 " << 0.7 << QString();
    QTest::newRow("exponent") << "1e-1" << 0.1 << QString();
    QTest::newRow("trailing text") << "0.7x" << -1.0 << field;
    QTest::newRow("empty") << "" << -1.0 << field;
    // Read whole, but no AIC of it: the model keeps the Mach number of the AIC it holds.
    QTest::newRow("supersonic") << "1.2" << -1.0 << QStringLiteral("below 1");
}

void AeroModelPanelTest::machIsReadWholeOrRefused()
{
    QFETCH(QString, typed);
    QFETCH(double, mach);
    QFETCH(QString, told);
    readModel(twoCaeroModel);
    program->model.mach = 0.3f;
    edit(1267)->setText(typed);
    auto* bar = program->control<QProgressBar>(AeroModel, 1114);
    bar->setRange(0, 100);
    bar->setValue(100);  // as a command before left it
    program->click(AeroModel, 1029);

    const aero::AeroModelData& model = program->model;
    if (mach >= 0.0) {
        QVERIFY(program->ui.messages.empty());
        QCOMPARE(model.mach, float(mach));
        QCOMPARE(model.aic.rows(), alglib::ae_int_t(6));
        return;
    }
    QCOMPARE(int(program->ui.messages.size()), 1);
    QVERIFY2(program->ui.messages[0].text.contains(told), qPrintable(program->ui.messages[0].text));
    QCOMPARE(model.mach, 0.3f);
    QCOMPARE(model.aic.rows(), alglib::ae_int_t(0));
    QCOMPARE(bar->value(), 100);  // a refusal starts nothing
}

// A whole aircraft of 2,000 boxes: the bar starts at zero, and the window
// repaints and its timers fire while the AIC is generated.
void AeroModelPanelTest::generatingTheAicKeepsTheWindowAlive()
{
    QTemporaryDir folder;
    const QString deck = folder.filePath(QStringLiteral("aircraft.dat"));
    std::string error;
    QVERIFY(testing_support::writeAeroDeck(deck.toStdString(), testing_support::makeAeroDeck(2000), error));
    readModel(deck);
    testing_support::CommandWatch watch(program->control<QProgressBar>(AeroModel, 1114));
    watch.run([this] { program->click(AeroModel, 1029); });
    QCOMPARE(program->model.aic.rows(), alglib::ae_int_t(2000));
    QCOMPARE(watch.firstBarValue, 0);
    QVERIFY2(watch.timerFired > 0, "timers fire while the AIC is generated");
    QVERIFY2(watch.paints > 0, "the window repaints while the AIC is generated");
}

// "Cancel" in the progress window: the AIC, the pressures and the Mach number
// held stay, and so does the AIC file picked but not read; the bar stands as
// before the command and moves no more.
void AeroModelPanelTest::cancelledAicLeavesModelAndFields()
{
    readModel(twoCaeroModel);
    program->click(AeroModel, 1029);
    aero::AeroModelData& model = program->model;
    const alglib::real_2d_array aic = model.aic, unitCp = model.unitCp, correctedCp = model.correctedCp;
    program->ui.files.push_back(twoCaeroModel);  // any file: it is not read
    program->click(AeroModel, 1041);
    edit(1267)->setText(QStringLiteral("0.8"));

    testing_support::CommandWatch watch(program->control<QProgressBar>(AeroModel, 1114),
                                        testing_support::CommandWatch::Cancel::AtOnce);
    testing_support::BarBeforeCommand bar(program->control<QProgressBar>(AeroModel, 1114));
    watch.run([this] { program->click(AeroModel, 1029); });
    QVERIFY(watch.cancelPressed);
    QVERIFY2(bar.standsAsBefore(), qPrintable(bar.shown()));
    QVERIFY(program->ui.messages.empty());
    QCOMPARE(model.mach, 0.5f);
    for (const auto& [now, before] : {std::pair{&model.aic, &aic}, {&model.unitCp, &unitCp},
                                      {&model.correctedCp, &correctedCp}}) {
        QCOMPARE(now->rows(), before->rows());
        QCOMPARE(now->cols(), before->cols());
        for (alglib::ae_int_t i = 0; i < now->rows(); ++i)
            for (alglib::ae_int_t j = 0; j < now->cols(); ++j)
                QCOMPARE((*now)[i][j], (*before)[i][j]);
    }
    QCOMPARE(edit(1023)->text(), twoCaeroModel);
    QCOMPARE(edit(1267)->text(), QStringLiteral("0.8"));
}

void AeroModelPanelTest::aicCommandsWithoutAModelAreRefused()
{
    program->ui.files.push_back(QStringLiteral("/nonexistent/aic.op4"));
    program->click(AeroModel, 1041);
    program->control<QRadioButton>(AeroModel, 1377)->click();
    program->click(AeroModel, 1055);
    program->control(AeroModel, 1029)->setEnabled(true);
    program->click(AeroModel, 1029);
    QCOMPARE(int(program->ui.messages.size()), 2);
    QCOMPARE(program->model.aic.rows(), alglib::ae_int_t(0));
    QCOMPARE(program->model.unitCp.rows(), alglib::ae_int_t(0));
}

void AeroModelPanelTest::wrongSizeAicIsRefusedAndThePanelSurvives()
{
    QTemporaryDir folder;
    readModel(twoCaeroModel);
    program->ui.files.push_back(writeIdentityOp4(folder, 2));
    program->click(AeroModel, 1041);
    program->control<QRadioButton>(AeroModel, 1377)->click();
    program->ui.answers.push_back(common::Answer::Ok);
    program->click(AeroModel, 1055);

    QCOMPARE(int(program->ui.questions.size()), 1);
    QCOMPARE(program->ui.questions[0].text,
             QStringLiteral("AIC incompatível\n\nThe file holds a 2 x 2 matrix; the model has 6 boxes."));
    QCOMPARE(program->ui.questions[0].caption, QStringLiteral("Problema"));
    QCOMPARE(program->model.aic.rows(), alglib::ae_int_t(0));
    QVERIFY(program->window.controlPanel(AeroModel)->isVisible());

    // Without a format nothing is read or computed, and the user is told why.
    auto* ascii = program->control<QRadioButton>(AeroModel, 1377);
    ascii->group()->setExclusive(false);
    ascii->setChecked(false);
    program->click(AeroModel, 1055);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QVERIFY(program->ui.messages[0].text.contains(QStringLiteral("\"ASC II\" or \"Binary\"")));
    QCOMPARE(int(program->ui.questions.size()), 1);
    for (int b = 0; b < 6; ++b)
        QCOMPARE(program->model.unitCp[b][aero::casecol::Alfa], 0.0);
    QVERIFY(program->window.controlPanel(AeroModel)->isVisible());
}

void AeroModelPanelTest::aicOfTheRightSizeIsRead()
{
    QTemporaryDir folder;
    readModel(twoCaeroModel);
    program->ui.files.push_back(writeIdentityOp4(folder, 6));
    program->click(AeroModel, 1041);
    QCOMPARE(program->ui.fileFilters.back(), QStringLiteral("Text Files (*.op4);;All Files (*)"));
    program->control<QRadioButton>(AeroModel, 1377)->click();
    program->click(AeroModel, 1055);
    QVERIFY(program->ui.messages.empty());
    QVERIFY(program->ui.questions.empty());
    QCOMPARE(program->model.aic.rows(), alglib::ae_int_t(6));
    QCOMPARE(program->model.aic[2][2], 1.0);
    QCOMPARE(program->model.unitCp.rows(), alglib::ae_int_t(6));
}

// A read that ends with a word about its file comes up over what the tab shows
// of the data read: the boxes of a model without its "$" keys, the pressure
// commands an AIC followed by a second matrix makes usable.
void AeroModelPanelTest::aReadsWordComesWithWhatItRead()
{
    QTemporaryDir folder;
    QFile full(twoCaeroModel);
    QVERIFY(full.open(QIODevice::ReadOnly));
    QByteArray cards;
    while (!full.atEnd()) {
        const QByteArray line = full.readLine();
        if (!line.startsWith('$'))
            cards += line;
    }
    const QString bare = folder.filePath(QStringLiteral("bare.dat"));
    QFile bareFile(bare);
    QVERIFY(bareFile.open(QIODevice::WriteOnly) && bareFile.write(cards) == cards.size());
    bareFile.close();
    const QString aic = writeIdentityOp4(folder, 6);
    QFile twoMatrices(aic);
    QVERIFY(twoMatrices.open(QIODevice::ReadWrite));
    const QByteArray one = twoMatrices.readAll();
    twoMatrices.write(one);
    twoMatrices.close();

    const struct {
        const char* name;
        std::function<void()> command;
        std::function<QStringList()> shown;
        QString told;
    } reads[] = {
        {"model without keys", [&] { readModel(bare); },
         [this] { return itemTexts(list(1004)) << edit(1036)->text(); }, QStringLiteral("is read, but it lacks")},
        {"AIC with a second matrix",
         [&] {
             program->ui.files.push_back(aic);
             program->click(AeroModel, 1041);
             program->control<QRadioButton>(AeroModel, 1377)->click();
             program->click(AeroModel, 1055);
         },
         [this] {
             return QStringList{QString::number(program->control(gui::tab::PressureAdjust, 1126)->isEnabled())};
         },
         QStringLiteral("holds 2 matrices: the first")},
    };
    for (const auto& read : reads) {
        program->ui.messages.clear();
        const QStringList before = read.shown();
        QStringList shownWhenTold;
        program->ui.onMessage = [&](const testing_support::ShownBox&) { shownWhenTold = read.shown(); };
        read.command();
        QCoreApplication::processEvents();
        program->ui.onMessage = nullptr;
        QCOMPARE(program->ui.messages.size(), std::size_t(1));
        QVERIFY2(firstMessage().contains(read.told), qPrintable(firstMessage()));
        QVERIFY2(read.shown() != before, read.name);
        QVERIFY2(shownWhenTold == read.shown(), qPrintable(QString::fromUtf8(read.name) + QStringLiteral(": ") +
                                                          shownWhenTold.join(QLatin1Char('|'))));
    }
}

void AeroModelPanelTest::tabActivationShowsTheModelsSelections()
{
    readModel(twoCaeroModel);
    program->model.selectedComponent = 12;
    program->model.selectedCase = 16;  // beyond the TRIM list
    program->model.ui = &common::SilentUi::instance();
    gui::postPrivateMessage(program->window.controlPanel(AeroModel),
                            gui::PrivateMessage::TabActivated);
    QCoreApplication::processEvents();
    QCOMPARE(combo(1006)->currentIndex(), 12);
    QCOMPARE(combo(1242)->currentIndex(), -1);
    QCOMPARE(edit(1036)->text(), QStringLiteral("       6"));
    QCOMPARE(edit(1040)->text(), QStringLiteral("       2"));
    QVERIFY(program->model.ui != &common::SilentUi::instance());
}

// The component list shows the boxes of the component the combo shows: after
// another tab chose it, and after a model read whose boxes replace those listed.
void AeroModelPanelTest::componentListFollowsAComponentChosenElsewhere()
{
    readModel(twoCaeroModel);
    program->showTab(gui::tab::PressureAdjust);
    choose(program->control<QComboBox>(gui::tab::PressureAdjust, 1006), 12);  // RUDDER
    program->showTab(AeroModel);
    QCOMPARE(combo(1006)->currentIndex(), 12);
    QCOMPARE(itemTexts(list(1005)), QStringList({" 3010001", " 3010002"}));
    QCOMPARE(edit(1040)->text(), QStringLiteral("       2"));

    // The example aircraft's rudder has more boxes than those listed.
    readModel(exampleModel);
    QStringList rudder;
    for (const aero::AeroBox& box : program->model.boxes)
        if (box.componentCode == aero::component::Rudder)
            rudder << QString::asprintf("%8i", int(box.id));
    rudder.sort();
    QVERIFY(rudder.size() > 2);
    QCOMPARE(itemTexts(list(1005)), rudder);
    QCOMPARE(edit(1040)->text(), QString::asprintf("%8i", int(rudder.size())));
}

// One mode of the example model's GRIDs: a plunge of 0.01 in z.
QString writePunch(const QTemporaryDir& folder, const aero::AeroModelData& model)
{
    QString text = QStringLiteral("$TITLE   = EXAMPLE MODES\n$SUBTITLE=\n$LABEL   =\n$EIGENVECTOR\n"
                                  "$REAL OUTPUT\n$SUBCASE ID =           1\n"
                                  "$EIGENVALUE =  1.0000000E+01  MODE =     1\n");
    for (const aero::GridPoint& grid : model.grids) {
        text += QStringLiteral("%1      G      0.000000E+00      0.000000E+00      1.000000E-02\n")
                    .arg(grid.id, 10);
        text += QStringLiteral("-CONT-                  0.000000E+00      0.000000E+00      0.000000E+00\n");
    }
    const QString path = folder.filePath(QStringLiteral("modes.pch"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toLatin1());
    return path;
}

void AeroModelPanelTest::punchModesAreReadAndSplinedOntoTheBoxes()
{
    QTemporaryDir folder;
    readModel(exampleModel);
    const aero::AeroModelData& model = program->model;
    QVERIFY(!model.grids.empty());
    program->ui.files.push_back(writePunch(folder, model));
    program->click(AeroModel, 1060);
    QCOMPARE(program->ui.fileFilters.back(), QStringLiteral("Text Files (*.pch);;All Files (*)"));
    program->glView.rotY = 30.0f;
    program->click(AeroModel, 1061);

    QCOMPARE(int(model.modeShapes.size()), 1);
    QCOMPARE(model.modeShapes[0].size(), model.grids.size());
    QCOMPARE(model.modeCornerMatrix.rows(), 12 * model.boxes.size());
    QCOMPARE(program->glView.rotY, 0.0f);
}

// "Cancel" pressed while a punch file or an AIC file is read: the modes, the
// AIC and pressures, and the fields naming the files they came from stay.
void AeroModelPanelTest::cancelledReadsKeepModelAndFields()
{
    QTemporaryDir folder, other;
    readModel(twoCaeroModel);
    aero::AeroModelData& model = program->model;
    const struct {
        int choose, ok, field;
        QString held, picked;
    } reads[] = {{1060, 1061, 1062, writePunch(folder, model), writePunch(other, model)},
                 {1041, 1055, 1023, writeIdentityOp4(folder, 6), writeIdentityOp4(other, 6)}};
    program->control<QRadioButton>(AeroModel, 1377)->click();
    for (const auto& r : reads) {
        program->ui.files.push_back(r.held);
        program->click(AeroModel, r.choose);
        program->click(AeroModel, r.ok);
    }
    QVERIFY(program->ui.messages.empty());
    QCOMPARE(model.modeShapes.size(), std::size_t(1));
    model.modeShapes[0][0].t3 = 42.0;
    model.aic[0][0] = model.unitCp[0][0] = 42.0;

    for (const auto& r : reads) {
        program->ui.files.push_back(r.picked);
        program->click(AeroModel, r.choose);
        testing_support::CommandWatch watch(program->control<QProgressBar>(AeroModel, 1114),
                                            testing_support::CommandWatch::Cancel::AtOnce);
        testing_support::BarBeforeCommand bar(program->control<QProgressBar>(AeroModel, 1114));
        watch.run([&] { program->click(AeroModel, r.ok); });
        QVERIFY(watch.cancelPressed);
        QVERIFY2(bar.standsAsBefore(), qPrintable(bar.shown()));
        QCOMPARE(edit(r.field)->text(), r.held);
    }
    QVERIFY(program->ui.messages.empty());
    QCOMPARE(model.modeShapes[0][0].t3, 42.0);
    QCOMPARE(model.aic[0][0], 42.0);
    QCOMPARE(model.unitCp[0][0], 42.0);
}

// The Non Stationary tab's punch file, whose points are the boxes, gives the
// splines nothing: refused, the field and the modes stay those of the example.
// A file cut in its first mode is read and its gaps told.
void AeroModelPanelTest::punchFilesAreHeldAgainstTheGridsTheSplinesNeed()
{
    QTemporaryDir folder;
    const QString examples = QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/");
    const auto readPunch = [this](const QString& path) {
        program->ui.files.push_back(path);
        program->click(AeroModel, 1060);
        program->click(AeroModel, 1061);
    };
    readModel(exampleModel);
    readPunch(examples + QStringLiteral("modes.pch"));
    const aero::AeroModelData& model = program->model;
    QCOMPARE(int(model.modeShapes.size()), 4);
    QVERIFY(program->ui.messages.empty());

    const QString boxPoints = examples + QStringLiteral("unsteady/modes.pch");
    readPunch(boxPoints);
    QCOMPARE(edit(1062)->text(), examples + QStringLiteral("modes.pch"));
    QCOMPARE(int(model.modeShapes.size()), 4);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QCOMPARE(firstMessage(), QStringLiteral("The punch file \"%1\" holds 400 grid points, none of them one of the 74 "
                                            "GRIDs whose modes the splines carry to the boxes (GRID 10001 is one): it "
                                            "gives the boxes no mode shapes.")
                                 .arg(QFileInfo(boxPoints).filePath()));

    // The header of mode 1 and its first 30 grid points.
    QFile whole(examples + QStringLiteral("modes.pch"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QByteArray cut;
    for (int line = 0; line < 7 + 2 * 30; ++line)
        cut += whole.readLine();
    const QString cutPath = folder.filePath(QStringLiteral("cut.pch"));
    QFile cutFile(cutPath);
    QVERIFY(cutFile.open(QIODevice::WriteOnly));
    cutFile.write(cut);
    cutFile.close();
    program->ui.messages.clear();
    readPunch(cutPath);
    QCOMPARE(edit(1062)->text(), cutPath);
    QCOMPARE(int(model.modeShapes.size()), 1);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QVERIFY2(firstMessage().endsWith(QStringLiteral("\nMode 1 lacks 44 of the 74: 20101, 20102, 20103, 20104, "
                                                    "20105, ...")),
             qPrintable(firstMessage()));
}

void AeroModelPanelTest::referenceCurvesAreReadForTheSelectedSurface()
{
    readModel(exampleModel);
    choose(combo(1006), 1);  // WING
    const struct {
        const char* file;
        int choose, ok, statusColumn;
    } reads[] = {
        {"wing_CP.dat", 1013, 1018, 1},
        {"wing_CL.dat", 1017, 1019, 2},
        {"wing_XCA.dat", 1021, 1022, 3},
    };
    auto* status = program->control<QTreeWidget>(AeroModel, 1251);
    for (const auto& r : reads) {
        program->ui.files.push_back(QStringLiteral(FIXTURES_DIR "/reference/") + QString::fromUtf8(r.file));
        program->click(AeroModel, r.choose);
        program->click(AeroModel, r.ok);
        QVERIFY2(program->ui.messages.empty(),
                 qPrintable(program->ui.messages.empty() ? QString() : program->ui.messages[0].text));
        QCOMPARE(status->topLevelItem(0)->text(r.statusColumn), QStringLiteral("OK"));
    }
    QVERIFY(!program->model.tunnelPoints[0].empty());
    QVERIFY(!program->model.refClCurves[0].empty());
    QVERIFY(!program->model.refXcpCurves[0].empty());
    QCOMPARE(status->topLevelItem(1)->text(2), QString());  // the horizontal tail has none
}

// The main road of the examples: the wing's reference files and the modes,
// each read into its own field, and no box shown to the user.
void AeroModelPanelTest::exampleFilesReadWithoutAWarning()
{
    const QString examples = QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/");
    readModel(exampleModel);
    choose(combo(1006), 1);  // WING
    const struct {
        const char* file;
        int choose, ok;
    } reads[] = {
        {"wing_CP.dat", 1013, 1018},
        {"wing_CL.dat", 1017, 1019},
        {"wing_XCA.dat", 1021, 1022},
        {"modes.pch", 1060, 1061},
    };
    for (const auto& r : reads) {
        program->ui.files.push_back(examples + QString::fromUtf8(r.file));
        program->click(AeroModel, r.choose);
        program->click(AeroModel, r.ok);
        QVERIFY2(program->ui.messages.empty(),
                 qPrintable(QString::fromUtf8(r.file) + ": " +
                            (program->ui.messages.empty() ? QString() : program->ui.messages[0].text)));
    }
    const aero::AeroModelData& model = program->model;
    QCOMPARE(model.tunnelPoints[0].size(), std::size_t(54));
    QCOMPARE(model.refClCurves[0].size(), std::size_t(10));
    QCOMPARE(model.refXcpCurves[0].size(), std::size_t(10));
    QCOMPARE(int(model.modeShapes.size()), 4);
    for (const auto& mode : model.modeShapes)
        QCOMPARE(mode.size(), model.grids.size());
    // Every SPLINE1 got its weights.
    QCOMPARE(model.modeCornerMatrix.blocks().size(), model.spline1Cards.size());
}

void AeroModelPanelTest::generatedDivisionsAreListed_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("divisions");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QStringList>("listed");
    const QStringList equal{" 0.00000", " 0.25000", " 0.50000", " 0.75000", " 1.00000"};
    QTest::newRow("LE, p 0") << 1047 << 4 << "0" << equal;
    QTest::newRow("LE / TE, p 0") << 1045 << 4 << "0" << equal;
    QTest::newRow("LE, p 1") << 1047 << 4 << "1"
                             << QStringList{" 0.00000", " 0.18750", " 0.41667", " 0.68750", " 1.00000"};
    QTest::newRow("LE / TE, p 1 with a comma")
        << 1045 << 4 << "1,0"
        << QStringList{" 0.00000", " 0.21154", " 0.50000", " 0.78846", " 1.00000"};
    QTest::newRow("LE, one division") << 1047 << 1 << "2" << QStringList{" 0.00000", " 1.00000"};
}

void AeroModelPanelTest::generatedDivisionsAreListed()
{
    QFETCH(int, button);
    QFETCH(int, divisions);
    QFETCH(QString, parameter);
    readModel(exampleModel);
    list(1037)->addItem(QStringLiteral(" 0.33000"));
    combo(1034)->setCurrentIndex(divisions - 1);
    edit(1044)->setText(parameter);
    program->click(AeroModel, button);
    QVERIFY2(program->ui.messages.empty(), qPrintable(firstMessage()));
    QTEST(fractionTexts(), "listed");
}

void AeroModelPanelTest::selectingAPanelShowsItsDivision_data()
{
    QTest::addColumn<int>("eid");
    QTest::addColumn<bool>("span");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("divisions");
    QTest::addColumn<QString>("boxes");
    QTest::newRow("AEFACT, span") << 2200001 << true
                                  << QStringList{" 0.00000", " 0.25000", " 0.75000", " 1.00000"}
                                  << "  3" << "   18";
    QTest::newRow("AEFACT panel, chord by count") << 2200001 << false << QStringList{} << "  6"
                                                  << "   18";
    QTest::newRow("counts, span") << 1200001 << true << QStringList{} << "  6" << "   48";
    QTest::newRow("counts, chord") << 1200001 << false << QStringList{} << "  8" << "   48";
}

void AeroModelPanelTest::selectingAPanelShowsItsDivision()
{
    QFETCH(int, eid);
    QFETCH(bool, span);
    selectExamplePanel(eid, span);
    QTEST(fractionTexts(), "listed");
    QTEST(combo(1034)->currentText(), "divisions");
    QTEST(edit(1063)->text(), "boxes");
    const aero::AeroModelData& model = program->model;
    QCOMPARE(model.selectedCaero, eid);
    for (std::size_t b = 0; b < model.boxes.size(); ++b)
        QCOMPARE(int(model.boxQuadVertices.vertices[4 * b].r),
                 model.boxes[b].caeroId == std::uint32_t(eid) ? 255 : 0);
    QVERIFY(PixelCensus(program->window.view(0)->grabFramebuffer()).translucentRed > 0);
}

// Chord along x from the leading- to the trailing-edge mid-point; span of the
// leading edge in the y-z plane.
void AeroModelPanelTest::boxChecksColourTheBoxesTheyPickOut()
{
    readModel(exampleModel);
    const aero::AeroModelData& model = program->model;
    const auto chord = [](const aero::AeroBox& box) {
        return box.trailingEdgeMid[0] - box.leadingEdgeMid[0];
    };
    const auto redBoxes = [&] {
        std::vector<bool> red;
        for (std::size_t b = 0; b < model.boxes.size(); ++b)
            red.push_back(model.boxQuadVertices.vertices[4 * b].r == 255);
        return red;
    };

    program->click(AeroModel, 1027);
    QCOMPARE(edit(1026)->text(), QStringLiteral("  0.1372"));
    std::vector<bool> longBoxes;
    for (const aero::AeroBox& box : model.boxes)
        longBoxes.push_back(chord(box) > double(0.010288879f * 400.0f / 30.0f));
    QCOMPARE(redBoxes(), longBoxes);
    QVERIFY(std::count(longBoxes.begin(), longBoxes.end(), true) > 0);
    QVERIFY(std::count(longBoxes.begin(), longBoxes.end(), false) > 0);

    edit(1035)->setText(QStringLiteral("2,5"));
    program->click(AeroModel, 1031);
    std::vector<bool> slender;
    for (const aero::AeroBox& box : model.boxes)
        slender.push_back(std::hypot(box.corner1[1] - box.corner4[1], box.corner1[2] - box.corner4[2]) /
                              chord(box) > 2.5);
    QCOMPARE(redBoxes(), slender);

    choose(combo(1006), 1);  // WING
    program->click(AeroModel, 1027);
    program->click(AeroModel, 1028);
    std::vector<bool> wing;
    for (const aero::AeroBox& box : model.boxes)
        wing.push_back(box.componentCode == 1);
    QCOMPARE(redBoxes(), wing);
    QVERIFY(program->ui.messages.empty());
}

void AeroModelPanelTest::boxChecksRefuseWhatTheyCannotUse_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("said");
    QTest::newRow("no velocity") << 1024 << "0" << 1027 << "above 0";
    QTest::newRow("no frequency") << 1025 << "0.0" << 1027 << "above 0";
    QTest::newRow("frequency not whole") << 1025 << "30 Hz" << 1027 << "\"Maximum Frequency [hz]\"";
    QTest::newRow("velocity empty") << 1024 << "" << 1027 << "\"Minimum Velocity [knots]\"";
    QTest::newRow("aspect ratio") << 1035 << "5.0.1" << 1031 << "\"Aspect Ratio\"";
    QTest::newRow("aspect ratio 0") << 1035 << "0" << 1031 << "\"Aspect Ratio\" must be above 0";
    QTest::newRow("aspect ratio negative") << 1035 << "-2" << 1031 << "\"Aspect Ratio\" must be above 0";
}

void AeroModelPanelTest::boxChecksRefuseWhatTheyCannotUse()
{
    QFETCH(int, edit);
    QFETCH(QString, typed);
    QFETCH(int, button);
    QFETCH(QString, said);
    readModel(exampleModel);
    choose(combo(1006), 1);  // WING
    const auto shown = program->model.boxQuadVertices.vertices;
    this->edit(edit)->setText(typed);
    program->click(AeroModel, button);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QVERIFY2(firstMessage().contains(said), qPrintable(firstMessage()));
    QCOMPARE(this->edit(1026)->text(), QString());
    for (std::size_t v = 0; v < shown.size(); ++v)
        QCOMPARE(program->model.boxQuadVertices.vertices[v].r, shown[v].r);
}

// A new spanwise list for the inboard horizontal tail, then an AIC of the new
// boxes: every per-box array follows the new box count.
void AeroModelPanelTest::appliedDivisionGetsItsOwnAic()
{
    selectExamplePanel(2200001, true);
    const aero::AeroModelData& model = program->model;
    const std::size_t before = model.boxes.size();
    program->click(AeroModel, 1029);
    QCOMPARE(std::size_t(model.aic.rows()), before);

    combo(1034)->setCurrentIndex(4);  // 5 divisions
    edit(1044)->setText(QStringLiteral("1"));
    program->click(AeroModel, 1045);
    program->click(AeroModel, 1042);
    QVERIFY2(program->ui.messages.empty(), qPrintable(firstMessage()));

    const std::size_t boxes = before + 2 * 6;  // two more strips of six boxes
    QCOMPARE(model.boxes.size(), boxes);
    QCOMPARE(model.aefactCards[0].values.size(), std::size_t(6));
    QCOMPARE(combo(1034)->currentText(), QStringLiteral("  5"));
    QCOMPARE(edit(1063)->text(), QStringLiteral("   30"));
    QCOMPARE(std::size_t(list(1004)->count()), boxes);
    QCOMPARE(edit(1036)->text().trimmed(), QString::number(boxes));
    QCOMPARE(model.aic.rows(), alglib::ae_int_t(0));
    QCOMPARE(model.boxQuadVertices.count, 4 * boxes);
    QCOMPARE(model.boxOutlineVertices.count, 8 * boxes);
    for (const alglib::real_2d_array* m : {&model.unitCp, &model.correctedCp, &model.correctionFactors})
        QCOMPARE(std::size_t(m->rows()), boxes);
    for (std::size_t b = 0; b < boxes; ++b)
        QCOMPARE(int(model.boxQuadVertices.vertices[4 * b].r),
                 model.boxes[b].caeroId == 2200001u ? 255 : 0);

    program->click(AeroModel, 1029);
    QVERIFY2(program->ui.messages.empty(), qPrintable(firstMessage()));
    QCOMPARE(std::size_t(model.aic.rows()), boxes);
    QCOMPARE(std::size_t(model.unitCp.rows()), boxes);
    QCOMPARE(model.unitCp.cols(), alglib::ae_int_t(aero::caseColumnCount));
    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR"))
        program->window.grab().save(qEnvironmentVariable("SCREENSHOT_DIR") + "/aero_model_division.png");
}

void AeroModelPanelTest::countDividedPanelTakesTheChosenCount()
{
    selectExamplePanel(1200001, false);
    const std::size_t before = program->model.boxes.size();
    choose(combo(1034), 3);  // 4 chordwise divisions instead of 8
    program->click(AeroModel, 1042);
    QVERIFY2(program->ui.messages.empty(), qPrintable(firstMessage()));
    QCOMPARE(program->model.caero1Cards[0].nchord, 4);
    QCOMPARE(program->model.boxes.size(), before - 24);
    QCOMPARE(edit(1063)->text(), QStringLiteral("   24"));
    QCOMPARE(combo(1034)->currentText(), QStringLiteral("  4"));

    // Read again, the model has no card chosen, nor a count of one.
    readModel(exampleModel);
    QCOMPARE(combo(1030)->currentIndex(), -1);
    QCOMPARE(edit(1063)->text(), QString());
}

// The list and the count always show the direction checked, so "Apply"
// writes the chord division into the chord direction.
void AeroModelPanelTest::directionSwitchShowsThatDirectionsDivision()
{
    selectExamplePanel(2200001, true);
    const QStringList spanList{" 0.00000", " 0.25000", " 0.75000", " 1.00000"};
    QCOMPARE(fractionTexts(), spanList);
    QCOMPARE(combo(1034)->currentText(), QStringLiteral("  3"));
    QCOMPARE(edit(1063)->text(), QStringLiteral("   18"));

    program->control<QRadioButton>(AeroModel, 1046)->click();  // Chord: NCHORD 6, no list
    QCOMPARE(fractionTexts(), QStringList());
    QCOMPARE(combo(1034)->currentText(), QStringLiteral("  6"));
    choose(combo(1034), 4);
    program->click(AeroModel, 1042);
    QVERIFY2(program->ui.messages.empty(), qPrintable(firstMessage()));
    QCOMPARE(edit(1063)->text(), QStringLiteral("   15"));
    const aero::AeroModelData& model = program->model;
    const auto card = std::find_if(model.caero1Cards.begin(), model.caero1Cards.end(),
                                   [](const aero::Caero1Card& c) { return c.eid == 2200001; });
    QCOMPARE(card->nchord, 5);
    QCOMPARE(model.aefactCards[0].values, std::vector<float>({0.0f, 0.25f, 0.75f, 1.0f}));

    program->control<QRadioButton>(AeroModel, 1043)->click();  // Span again
    QCOMPARE(fractionTexts(), spanList);
    // Checking the direction already shown keeps a list edited by hand.
    edit(1032)->setText(QStringLiteral("0.5"));
    program->click(AeroModel, 1033);
    program->control<QRadioButton>(AeroModel, 1043)->click();
    QCOMPARE(fractionTexts().size(), 5);
}

// Each status cell says whether the model holds that data: a failed read
// keeps the data of before, and its field names that data's file again; a new
// box model drops the DCP from the boxes, while the CL and XCP curves, read by
// station, stay.
void AeroModelPanelTest::statusTellsTheReferenceDataTheModelHolds()
{
    readModel(exampleModel);
    const QString references = QStringLiteral(FIXTURES_DIR "/reference/");
    testing_support::readWingReferences(*program, references);
    auto* status = program->control<QTreeWidget>(AeroModel, 1251);
    const auto wingStatus = [&] {
        QStringList cells;
        for (int column = 1; column <= 3; ++column)
            cells << status->topLevelItem(0)->text(column);
        return cells;
    };
    QCOMPARE(wingStatus(), QStringList({"OK", "OK", "OK"}));

    program->ui.files.push_back(references + QStringLiteral("bad_value_CL.dat"));
    program->click(AeroModel, 1017);
    program->click(AeroModel, 1019);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QCOMPARE(edit(1015)->text(), references + QStringLiteral("wing_CL.dat"));
    QCOMPARE(wingStatus(), QStringList({"OK", "OK", "OK"}));
    QCOMPARE(program->model.refClCurves[0].size(), std::size_t(5));

    readModel(exampleModel);
    QCOMPARE(wingStatus(), QStringList({"", "OK", "OK"}));
    QCOMPARE(edit(1012)->text(), QString());
    QCOMPARE(edit(1015)->text(), references + QStringLiteral("wing_CL.dat"));
    choose(combo(1006), 1);
    program->ui.files.push_back(references + QStringLiteral("wing_CP.dat"));
    program->click(AeroModel, 1013);
    program->click(AeroModel, 1018);  // the same DCP file onto the new boxes
    QCOMPARE(wingStatus(), QStringList({"OK", "OK", "OK"}));
    choose(combo(1030), combo(1030)->findText(QStringLiteral(" 1200001")));
    choose(combo(1034), 3);
    program->click(AeroModel, 1042);  // a division applied: new boxes again
    QCOMPARE(int(program->ui.messages.size()), 1);
    QCOMPARE(wingStatus(), QStringList({"", "OK", "OK"}));
    QCOMPARE(edit(1012)->text(), QString());
    QCOMPARE(status->topLevelItem(1)->text(1), QString());

    // A failed DCP read then names no file: the model holds no DCP.
    program->ui.messages.clear();
    program->ui.files.push_back(references + QStringLiteral("bad_value_CL.dat"));
    program->click(AeroModel, 1013);
    program->click(AeroModel, 1018);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QCOMPARE(edit(1012)->text(), QString());
    QCOMPARE(wingStatus(), QStringList({"", "OK", "OK"}));
}

// An AJJ of a reduced frequency read as the AIC is refused naming its file;
// the AIC and the pressures of before stay.
void AeroModelPanelTest::unsteadyMatrixIsRefusedAsTheAic()
{
    QTemporaryDir folder;
    readModel(twoCaeroModel);
    program->ui.files.push_back(writeIdentityOp4(folder, 6));
    program->click(AeroModel, 1041);
    program->control<QRadioButton>(AeroModel, 1377)->click();
    program->click(AeroModel, 1055);
    QVERIFY(program->ui.messages.empty());
    const double unitCp = program->model.unitCp[0][aero::casecol::Alfa];

    alglib::complex_2d_array ajj;
    ajj.setlength(6, 6);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            ajj[i][j] = alglib::complex(i == j ? 2.0 : 0.1, i == j ? 0.5 : 0.0);
    const QString path = folder.filePath(QStringLiteral("ajj_k0100.op4"));
    std::string error;
    QVERIFY(aero::writeComplexOutput4Ascii(path.toStdString(), ajj, "AJJ", error));
    program->ui.files.push_back(path);
    program->click(AeroModel, 1041);
    program->click(AeroModel, 1055);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QCOMPARE(program->ui.messages[0].text,
             QStringLiteral("\"%1\" holds a matrix whose imaginary parts reach 25 % of its largest real part: an "
                            "unsteady AJJ, not a steady AIC. The AIC is unchanged.")
                 .arg(path));
    QCOMPARE(program->model.aic[0][0], 1.0);
    QCOMPARE(program->model.aic[0][1], 0.0);
    QCOMPARE(program->model.unitCp[0][aero::casecol::Alfa], unitCp);
}

void AeroModelPanelTest::invalidListIsNotApplied_data()
{
    QTest::addColumn<int>("eid");
    QTest::addColumn<bool>("span");
    QTest::newRow("AEFACT, span") << 2200001 << true;
    QTest::newRow("count, chord") << 1200001 << false;
}

// A list that does not run from 0 to 1 is refused in either direction, and
// "Add >>" takes neither a fraction outside 0 to 1 nor one listed already.
void AeroModelPanelTest::invalidListIsNotApplied()
{
    QFETCH(int, eid);
    QFETCH(bool, span);
    selectExamplePanel(eid, span);
    const std::vector<aero::Caero1Card> cards = program->model.caero1Cards;
    const std::size_t before = program->model.boxes.size();
    list(1037)->clear();
    for (const char* typed : {"0,2", "0.8", "0.2", "1.5", "-1"}) {
        edit(1032)->setText(QString::fromLatin1(typed));
        program->click(AeroModel, 1033);
    }
    QCOMPARE(fractionTexts(), QStringList({" 0.20000", " 0.80000"}));
    QCOMPARE(int(program->ui.messages.size()), 3);
    QVERIFY2(program->ui.messages[0].text.contains(QStringLiteral("0.20000 already")), qPrintable(firstMessage()));
    for (int m : {1, 2})
        QVERIFY(program->ui.messages[m].text.startsWith(QStringLiteral("\"Fraction\" must lie between 0 and 1")));

    program->click(AeroModel, 1042);
    QCOMPARE(int(program->ui.messages.size()), 4);
    QVERIFY2(program->ui.messages[3].text.contains(QStringLiteral("from 0 to 1")), qPrintable(lastMessage(*program)));
    QCOMPARE(program->model.boxes.size(), before);
    QCOMPARE(program->model.caero1Cards[0].nchord, cards[0].nchord);
    QCOMPARE(program->model.aefactCards[0].values.size(), std::size_t(4));

    // A clustering that turns back, and a fraction that is no number, leave the list.
    edit(1044)->setText(QStringLiteral("-1.5"));
    program->click(AeroModel, 1047);
    edit(1032)->setText(QStringLiteral("half"));
    program->click(AeroModel, 1033);
    QCOMPARE(int(program->ui.messages.size()), 6);
    QVERIFY(program->ui.messages[5].text.contains(QStringLiteral("\"Fraction\"")));
    QCOMPARE(fractionTexts(), QStringList({" 0.20000", " 0.80000"}));
}

void AeroModelPanelTest::listIsEditedByHandAndExported()
{
    QTemporaryDir folder;
    selectExamplePanel(2200001, true);
    list(1037)->item(1)->setSelected(true);  // 0.25
    program->click(AeroModel, 1038);
    edit(1032)->setText(QStringLiteral("0.6"));
    program->click(AeroModel, 1033);
    QCOMPARE(fractionTexts(), QStringList({" 0.00000", " 0.60000", " 0.75000", " 1.00000"}));

    const QString path = folder.filePath(QStringLiteral("division.dat"));
    const auto exported = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("none");
    };
    program->ui.files.push_back(path);
    program->click(AeroModel, 1059);
    QCOMPARE(exported(), QStringLiteral(" 0.00000\n 0.60000\n 0.75000\n 1.00000\n"));
    QCOMPARE(program->ui.fileFilters.back(), QStringLiteral("Text Files (*.dat);;All Files (*)"));

    program->click(AeroModel, 1059);  // cancelled: the file stays
    QCOMPARE(exported(), QStringLiteral(" 0.00000\n 0.60000\n 0.75000\n 1.00000\n"));
    QVERIFY(program->ui.messages.empty());
}

// A model file chosen but not read: the reads and checks that need boxes say
// so, store nothing and keep the file picked in their field.
void AeroModelPanelTest::commandsWithoutAModelAreRefused()
{
    const QString references = QStringLiteral(FIXTURES_DIR "/reference/");
    program->ui.files.push_back(exampleModel);
    program->click(AeroModel, 1003);
    choose(combo(1006), 1);  // WING
    const struct {
        const char* file;
        int field, choose, ok;
    } reads[] = {
        {"wing_CP.dat", 1012, 1013, 1018},
        {"wing_CL.dat", 1015, 1017, 1019},
        {"wing_XCA.dat", 1020, 1021, 1022},
        {"wing_CL.dat", 1058, 1056, 1057},
        {"../punch/nastran_layout.pch", 1062, 1060, 1061},
    };
    for (const auto& r : reads) {
        const QString path = references + QString::fromUtf8(r.file);
        program->ui.files.push_back(path);
        program->click(AeroModel, r.choose);
        program->click(AeroModel, r.ok);
        QCOMPARE(edit(r.field)->text(), path);
    }
    for (int id : {1031, 1028, 1007})
        program->click(AeroModel, id);

    QCOMPARE(int(program->ui.messages.size()), 8);
    for (const auto& shown : program->ui.messages)
        QCOMPARE(shown.text, QStringLiteral("Read an aerodynamic model first."));
    const aero::AeroModelData& model = program->model;
    QVERIFY(model.tunnelPoints[0].empty());
    QVERIFY(model.refClCurves[0].empty());
    QVERIFY(model.refXcpCurves[0].empty());
    QVERIFY(model.modeShapes.empty());
    auto* status = program->control<QTreeWidget>(AeroModel, 1251);
    for (int column = 1; column <= 3; ++column)
        QCOMPARE(status->topLevelItem(0)->text(column), QString());
}

// With the example model read, each command below has nothing to act on: it
// says so, and the boxes' components and colours and both lists stay.
void AeroModelPanelTest::commandsWithNothingToActOnSaySo()
{
    QTemporaryDir folder;
    readModel(exampleModel);
    const aero::AeroModelData& model = program->model;
    program->click(AeroModel, 1031);  // colours that a needless rebuild of the quads would undo
    const auto quads = model.boxQuadVertices.vertices;
    const auto codes = [&] {
        std::vector<std::uint32_t> out;
        for (const aero::AeroBox& box : model.boxes)
            out.push_back(box.componentCode);
        return out;
    };
    const std::vector<std::uint32_t> codesBefore = codes();
    const std::size_t dialogsBefore = program->ui.fileFilters.size();
    choose(combo(1006), 1);  // WING
    QVERIFY(list(1005)->count() > 0);
    const QStringList componentList = itemTexts(list(1005));
    program->ui.messages.clear();

    const struct {
        int button;
        const char* said;
    } commands[] = {
        {1007, "Select the boxes to add"},
        {1008, "Select the boxes to remove"},
        {1038, "Select the fraction to remove"},
        {1039, "The division list is empty: nothing to clean."},
        {1059, "The division list is empty: nothing to export."},
    };
    for (const auto& c : commands) {
        program->click(AeroModel, c.button);
        QVERIFY2(lastMessage(*program).startsWith(QString::fromUtf8(c.said)), qPrintable(lastMessage(*program)));
    }
    choose(combo(1006), 16);  // WINGLET: no box
    program->click(AeroModel, 1010);
    QCOMPARE(lastMessage(*program), QStringLiteral("The component's list is empty: nothing to clean."));

    QCOMPARE(int(program->ui.messages.size()), 6);
    QCOMPARE(program->ui.fileFilters.size(), dialogsBefore);  // no file asked for
    QVERIFY(QDir(folder.path()).isEmpty());
    QCOMPARE(codes(), codesBefore);
    choose(combo(1006), 1);
    QCOMPARE(itemTexts(list(1005)), componentList);
    QCOMPARE(fractionTexts(), QStringList());
    program->click(AeroModel, 1031);
    QCOMPARE(int(program->ui.messages.size()), 6);
    for (std::size_t v = 0; v < quads.size(); ++v)
        QCOMPARE(model.boxQuadVertices.vertices[v].r, quads[v].r);
}

// Each file field names the file whose data the model holds, or nothing: a
// refused file leaves the field naming the file of before, a generated AIC
// or a new box model empties the fields of what it dropped, a cancelled
// "..." changes nothing.
void AeroModelPanelTest::fieldsNameTheFilesWhoseDataAreHeld()
{
    QTemporaryDir folder;
    const QString examples = QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/");
    const QString notThatFile = QStringLiteral(FIXTURES_DIR "/reference/wing_CL.dat");
    const aero::AeroModelData& model = program->model;
    const auto pickAndRead = [&](int chooseId, int okId, const QString& path) {
        program->ui.files.push_back(path);
        program->click(AeroModel, chooseId);
        program->click(AeroModel, okId);
    };
    readModel(twoCaeroModel);
    pickAndRead(1003, 1014, notThatFile);  // no CAERO1 card
    program->click(AeroModel, 1003);       // cancelled
    QCOMPARE(edit(1002)->text(), twoCaeroModel);
    QCOMPARE(model.boxes.size(), std::size_t(6));

    program->control<QRadioButton>(AeroModel, 1377)->click();
    pickAndRead(1041, 1055, writeIdentityOp4(folder, 2));
    QCOMPARE(edit(1023)->text(), QString());
    const QString aic6 = writeIdentityOp4(folder, 6);
    pickAndRead(1041, 1055, aic6);
    pickAndRead(1041, 1055, notThatFile);
    QCOMPARE(edit(1023)->text(), aic6);
    program->click(AeroModel, 1029);
    QCOMPARE(edit(1023)->text(), QString());

    readModel(exampleModel);
    const QString aic = writeIdentityOp4(folder, int(model.boxes.size()));
    pickAndRead(1041, 1055, aic);
    std::string cards;
    aero::appendWkkDiagonalDmi(model, aero::WkkComments::ComponentOnly, cards);
    const QString dmi = folder.filePath(QStringLiteral("factors.dat"));
    QFile dmiFile(dmi);
    QVERIFY(dmiFile.open(QIODevice::WriteOnly));
    dmiFile.write(cards.data(), qint64(cards.size()));
    dmiFile.close();
    pickAndRead(1056, 1057, dmi);
    pickAndRead(1056, 1057, notThatFile);
    QCOMPARE(edit(1058)->text(), dmi);
    pickAndRead(1060, 1061, examples + QStringLiteral("modes.pch"));
    pickAndRead(1060, 1061, notThatFile);
    QCOMPARE(edit(1062)->text(), examples + QStringLiteral("modes.pch"));
    testing_support::readWingReferences(*program, examples);
    const int refusals = int(program->ui.messages.size() + program->ui.questions.size());
    QCOMPARE(refusals, 5);

    // A new box model: the AIC, the DMI factors and the DCP on the boxes are
    // gone, the modes and the curves stay; a file picked but not read stays.
    QVERIFY(QFile::copy(dmi, dmi + QStringLiteral("2")));
    program->ui.files.push_back(dmi + QStringLiteral("2"));
    program->click(AeroModel, 1056);
    readModel(exampleModel);
    QCOMPARE(int(program->ui.messages.size() + program->ui.questions.size()), refusals);
    QCOMPARE(edit(1002)->text(), exampleModel);
    QCOMPARE(edit(1023)->text(), QString());
    QCOMPARE(edit(1058)->text(), dmi + QStringLiteral("2"));
    QCOMPARE(edit(1012)->text(), QString());
    QCOMPARE(edit(1015)->text(), examples + QStringLiteral("wing_CL.dat"));
    QCOMPARE(edit(1020)->text(), examples + QStringLiteral("wing_XCA.dat"));
    QCOMPARE(edit(1062)->text(), examples + QStringLiteral("modes.pch"));
}

// The DCP, CL and XCP fields name the files whose data the model holds for
// the component shown, or nothing; a file picked and not read yet stays, and is
// read for the component chosen since.
void AeroModelPanelTest::referenceFieldsFollowTheComponentShown()
{
    const QString examples = QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/");
    const QString finCl = QStringLiteral(FIXTURES_DIR "/reference/vtail_CL.dat");
    readModel(exampleModel);
    testing_support::readWingReferences(*program, examples);
    const QStringList wingFiles = {examples + QStringLiteral("wing_CP.dat"), examples + QStringLiteral("wing_CL.dat"),
                                   examples + QStringLiteral("wing_XCA.dat")};
    const auto shown = [this] { return QStringList{edit(1012)->text(), edit(1015)->text(), edit(1020)->text()}; };
    QCOMPARE(shown(), wingFiles);

    const struct {
        aero::ComponentCode component;
        QStringList files;
    } choices[] = {
        {aero::component::HorizontalTail, {QString(), QString(), QString()}},
        {aero::component::Aileron, {QString(), QString(), QString()}},
        {aero::component::Wing, wingFiles},
    };
    for (const auto& c : choices) {
        choose(combo(1006), int(c.component));
        QCOMPARE(shown(), c.files);
    }

    program->ui.files.push_back(finCl);
    program->click(AeroModel, 1017);
    choose(combo(1006), int(aero::component::VerticalTail));
    QCOMPARE(shown(), QStringList({QString(), finCl, QString()}));
    program->click(AeroModel, 1019);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    QVERIFY(!program->model.refClCurves[aero::VerticalTailSurface].empty());
    QCOMPARE(shown(), QStringList({QString(), finCl, QString()}));

    // Another tab chose the wing.
    program->showTab(gui::tab::NonStationary);
    program->showTab(AeroModel);
    QCOMPARE(combo(1006)->currentIndex(), int(aero::component::Wing));
    QCOMPARE(shown(), wingFiles);
}

// A model file refused in any part, its GRIDs included, keeps the work done
// on the model read before: the DMI factors, the pressures and the Hinge
// Moment rows stay, the refusal is told, and "Force" still writes the factors.
void AeroModelPanelTest::aRefusedModelFileKeepsTheWorkDone()
{
    QTemporaryDir folder;
    const aero::AeroModelData& model = program->model;
    readModel(exampleModel);
    program->click(AeroModel, 1029);  // AIC - Generate
    program->showTab(gui::tab::HingeMoment);
    program->click(gui::tab::HingeMoment, 1237);  // COMPUTE
    const int hingeRows[] = {1214, 1231, 1259, 1261, 1216, 1232, 1260, 1262, 1218, 1235, 1238,
                             1248, 1281, 1288, 1249, 1265, 1266, 1270, 1271, 1285, 1286};
    const auto hingeTexts = [&] {
        QStringList texts;
        for (int id : hingeRows)
            texts << program->control<QLineEdit>(gui::tab::HingeMoment, id)->text();
        return texts;
    };
    const QStringList computed = hingeTexts();
    QVERIFY(!computed[1].isEmpty());

    program->showTab(AeroModel);
    const auto rows = qint64(2 * model.boxes.size());
    const QString dmi = folder.filePath(QStringLiteral("factors.dat"));
    QFile dmiFile(dmi);
    QVERIFY(dmiFile.open(QIODevice::WriteOnly));
    dmiFile.write(QString::asprintf("DMI     WKK            0       3       1       1        %8lld       1\n"
                                    "DMI     WKK            1       1   1.500    THRU%8lld\n",
                                    rows, rows)
                      .toLatin1());
    dmiFile.close();
    program->ui.files.push_back(dmi);
    program->click(AeroModel, 1056);
    program->click(AeroModel, 1057);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    QCOMPARE(model.correctionFactors[alglib::ae_int_t(model.boxes.size()) - 1][0], 1.5);
    const std::string factors = model.correctionFactors.tostring(6);
    const std::string unitCp = model.unitCp.tostring(6), correctedCp = model.correctedCp.tostring(6);
    const std::size_t boxes = model.boxes.size(), grids = model.grids.size();

    QFile example(exampleModel);
    QVERIFY(example.open(QIODevice::ReadOnly));
    QByteArray text = example.readAll();
    const QByteArray grid = "GRID    10001           10.8000 -1.5000 0.0000";
    QVERIFY(text.contains(grid));
    text.replace(grid, "GRID    10001                  20.0     -1.5000 0.0000");
    const QString refused = folder.filePath(QStringLiteral("aero_model.dat"));
    QFile refusedFile(refused);
    QVERIFY(refusedFile.open(QIODevice::WriteOnly));
    refusedFile.write(text);
    refusedFile.close();
    readModel(refused);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QVERIFY2(lastMessage(*program).startsWith(QStringLiteral("Cannot read the aerodynamic model file \"%1\".\nLine "
                                                             "168: GRID 10001: field 4 (columns 25-32)")
                                                  .arg(refused)),
             qPrintable(lastMessage(*program)));
    QCOMPARE(edit(1002)->text(), exampleModel);
    QCOMPARE(edit(1058)->text(), dmi);
    QCOMPARE(model.boxes.size(), boxes);
    QCOMPARE(model.grids.size(), grids);
    QCOMPARE(model.correctionFactors.tostring(6), factors);
    QCOMPARE(model.unitCp.tostring(6), unitCp);
    QCOMPARE(model.correctedCp.tostring(6), correctedCp);
    program->showTab(gui::tab::HingeMoment);
    QCOMPARE(hingeTexts(), computed);

    program->showTab(gui::tab::Wkk);
    const QString force = folder.filePath(QStringLiteral("force.dat"));
    program->ui.files.push_back(force);
    program->ui.messages.clear();
    program->click(gui::tab::Wkk, 1325);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    QFile written(force);
    QVERIFY(written.open(QIODevice::ReadOnly));
    int cards = 0;
    for (const QByteArray& line : written.readAll().split('\n'))
        if (line.startsWith("DMI          WKK") && line.mid(16, 8).trimmed() != "0") {
            ++cards;
            QCOMPARE(line.mid(32, 8).trimmed().toDouble(), 1.5);
        }
    QCOMPARE(qint64(cards), rows);
}

QTEST_MAIN(AeroModelPanelTest)
#include "test_aero_model_panel.moc"
