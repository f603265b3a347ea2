// The course of work through the control panel: bay table and mesh read, bay 1
// shown, its GRIDs selected inside its box, fitted by both methods, and the
// distribution and lumped-mass files written as the core writes them.

#include <array>
#include <functional>
#include <memory>

#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/ponderel/app/ponderel_program.h"

using ponderel_test::fixture;
using ponderel_test::Program;
using ponderel_test::slurp;
namespace control = ponderel_app::control;

class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        program = std::make_unique<Program>();
        QVERIFY(folder.isValid());
    }
    void cleanup() { program.reset(); }

    void plateBayFittedByBothMethodsGivesTheCoreFiles();
    void unknownGridAndEmptyListAreRefusedWithTheirMessages();
    void unconvergedFitIsMarkedAndAskedAboutBeforeWriting();
    void distributionFieldNamesOnlyAFileWrittenOrRead();
    void massFieldsShowTheBayChosen();
    void aDistributionFileReadBackShowsInTheBayShown();
    void aDistributionFileOfAnotherMeshIsRefused();
    void typedNumbersAreReadWholeOrRefused_data();
    void typedNumbersAreReadWholeOrRefused();
    void toleranceFieldsShowWhatRetryWidened();
    void coincidentHingePointsAreRefusedAtRun();
    void aChangedGridListShowsNoFitUntilRun();
    void filesWantATableReadAsTheComponentChecked();

private:
    // Bay 1 shown, SELECTION, tolerances and RUN with `method`.
    void fitBayOne(int method);

    std::unique_ptr<Program> program;
    QTemporaryDir folder;
};

void EndToEndTest::fitBayOne(int method)
{
    Program& p = *program;
    p.chooseBay(0);
    p.click(control::Selection);
    QCOMPARE(p.listed(control::GridList),
             (QStringList{"     101", "     102", "     103", "     104"}));
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("       4"));
    for (int id : {control::ToleranceIxx, control::ToleranceIyy, control::ToleranceIzz})
        p.type(id, QStringLiteral("10"));
    p.click(method);
    p.click(control::Run);
}

void EndToEndTest::plateBayFittedByBothMethodsGivesTheCoreFiles()
{
    Program& p = *program;
    p.readPlate();
    p.type(control::hingePointB[0], QStringLiteral("1"));  // the hinge along x
    const QStringList expected = {"Mass:      4.000",           "CG X:     1.0000",
                                  "CG Y:     1.0000",           "CG Z:     0.0000",
                                  "Ixx:     4.000 Error:   0.0", "Iyy:     4.000 Error:   0.0",
                                  "Izz:     8.000 Error:   0.0", "Ihh:     8.000 Error:   0.0"};
    const QString distribution = folder.filePath("distribution.dat");
    const QString lumped = folder.filePath("lumped.dat");

    fitBayOne(control::Genetic);
    QCOMPARE(p.listed(control::ResultList), expected);
    QCOMPARE(p.edit(control::SmallerMass)->text(), QStringLiteral("   1.000"));
    QCOMPARE(p.edit(control::SmallerMassGrid)->text(), QStringLiteral("     101"));
    QCOMPARE(p.edit(control::BiggerMass)->text(), QStringLiteral("   1.000"));
    QCOMPARE(p.panel().progressBar()->value(), p.panel().progressBar()->maximum());
    p.chooseFile(control::WriteDistribution, distribution);
    QCOMPARE(p.edit(control::DistributionPath)->text(), distribution);
    QCOMPARE(slurp(distribution), slurp(fixture("plate_wing_distribution.dat")));
    p.chooseFile(control::WriteLumpedMass, lumped);
    QCOMPARE(slurp(lumped), slurp(fixture("plate_lumped_mass.dat")));
    const QString bayTwoWithoutMass =
        "The distribution file holds no mass of\nbay 2: no GRID was selected.";
    const QString bayTwoLeftOut = "The lumped-mass file leaves out the GRID, CONM2 and RBE3 of "
                                  "bay 2, for which no GRID was selected.";
    QCOMPARE(p.messageTexts(), (QStringList{bayTwoWithoutMass, bayTwoLeftOut}));

    QFile::remove(distribution);
    fitBayOne(control::Gradient);
    QCOMPARE(p.listed(control::ResultList), expected);
    const QProgressBar* bar = p.panel().progressBar();
    QCOMPARE(bar->value(), bar->maximum());  // full, whatever number of passes it took
    p.chooseFile(control::WriteDistribution, distribution);
    QCOMPARE(slurp(distribution), slurp(fixture("plate_wing_distribution.dat")));

    QCOMPARE(p.messageTexts(), (QStringList{bayTwoWithoutMass, bayTwoLeftOut, bayTwoWithoutMass}));
    QVERIFY(p.ui.questions.empty());
    for (const QString& filter : p.ui.fileFilters)
        QCOMPARE(filter, QStringLiteral("Text Files (*.dat);;All Files (*.*)"));
}

void EndToEndTest::unknownGridAndEmptyListAreRefusedWithTheirMessages()
{
    Program& p = *program;
    p.readPlate();
    p.chooseBay(0);
    p.click(control::Genetic);
    p.click(control::Run);
    p.type(control::GridNumber, QStringLiteral("999"));
    p.click(control::Add);
    QCOMPARE(p.messageTexts(),
             (QStringList{"NO GRID was selected!!!", "GRID 999 is not in the FEM mesh!"}));
    for (const auto& box : p.ui.messages)
        QCOMPARE(box.caption, QStringLiteral("Attention"));
    QVERIFY(p.listed(control::GridList).isEmpty());
    QVERIFY(p.listed(control::ResultList).isEmpty());  // no fit has run
    QVERIFY(p.model().bays[0].gridMasses.empty());
}

// Bay 2, the plate's tip, lies on the x axis: its GRIDs 102 and 105 carry no
// Ixx, so neither fit can reach the target of 0.001.
void EndToEndTest::unconvergedFitIsMarkedAndAskedAboutBeforeWriting()
{
    Program& p = *program;
    p.readPlate();
    p.chooseBay(1);
    p.click(control::Selection);
    QCOMPARE(p.listed(control::GridList), (QStringList{"     102", "     105"}));
    p.click(control::Gradient);
    p.click(control::Run);
    QCOMPARE(p.listed(control::ResultList).last(), QStringLiteral("Not converged: Ixx"));
    QVERIFY(p.ui.questions.empty());

    p.ui.answers = {common::Answer::Cancel};
    p.click(control::Genetic);
    p.click(control::Run);
    QCOMPARE(p.ui.questions.size(), std::size_t(1));
    QCOMPARE(p.ui.questions[0].text,
             QStringLiteral("Ixx does not converge!\nNearest Ixx 0.000 for 0.001: Error 100.0 %, "
                            "tolerance 10.0 %\n"));
    const QStringList listed = p.listed(control::ResultList);
    QCOMPARE(listed.size(), 9);
    // The sign of the distribution file: (target - model) x 100 / target.
    QCOMPARE(listed[4], QStringLiteral("Ixx:     0.000 Error: 100.0"));
    QCOMPARE(listed[8], QStringLiteral("Not converged: Ixx"));

    // Shown again with the bay, and asked about before the file is written.
    p.chooseBay(0);
    p.chooseBay(1);
    QCOMPARE(p.listed(control::ResultList), listed);
    const QString distribution = folder.filePath("unconverged.dat");
    p.ui.answers = {common::Answer::No};
    p.chooseFile(control::WriteDistribution, distribution);
    QCOMPARE(p.ui.questions.size(), std::size_t(2));
    QCOMPARE(p.ui.questions[1].text,
             QStringLiteral("The last fit did not converge for\nbay 2: Ixx\n"
                            "Write the distribution file anyway?"));
    QVERIFY(!QFile::exists(distribution));

    p.ui.answers = {common::Answer::Yes};
    p.chooseFile(control::WriteDistribution, distribution);
    const std::string text = slurp(distribution);
    QVERIFY2(text.find("$ ERROR FINAL                              100.0     0.0     0.0\n") !=
                 std::string::npos,
             text.c_str());
    QCOMPARE(p.messageTexts(),
             QStringList{"The distribution file holds no mass of\nbay 1: no GRID was selected."});
}

// The file chosen in a dialog shows in the field once it is written or read;
// declined or refused, the field names the file it named before.
void EndToEndTest::distributionFieldNamesOnlyAFileWrittenOrRead()
{
    Program& p = *program;
    p.readPlate();
    p.chooseBay(1);
    p.click(control::Selection);
    p.ui.answers = {common::Answer::Cancel};
    p.click(control::Genetic);
    p.click(control::Run);  // Ixx unreached: writing asks first
    const QString written = folder.filePath("written.dat");
    const QString declined = folder.filePath("declined.dat");
    const QString damaged = folder.filePath("damaged.dat");
    QFile damagedFile(damaged);
    QVERIFY(damagedFile.open(QIODevice::WriteOnly));
    damagedFile.write("$ BAY:   x1\n");
    damagedFile.close();
    QLineEdit* field = p.edit(control::DistributionPath);

    p.ui.answers = {common::Answer::No};
    p.chooseFile(control::WriteDistribution, declined);
    QVERIFY(!QFile::exists(declined));
    QCOMPARE(field->text(), QString());
    p.ui.answers = {common::Answer::Yes};
    p.chooseFile(control::WriteDistribution, written);
    QVERIFY(QFile::exists(written));
    QCOMPARE(field->text(), written);
    p.ui.answers = {common::Answer::No};
    p.chooseFile(control::WriteDistribution, declined);
    QCOMPARE(field->text(), written);

    QCOMPARE(p.messageTexts().size(), 1);  // bay 1 holds no mass
    p.chooseFile(control::ReadPreviousResult, damaged);
    QCOMPARE(p.messageTexts().size(), 2);
    QCOMPARE(field->text(), written);
    const QString copy = folder.filePath("copy.dat");
    QVERIFY(QFile::copy(written, copy));
    p.chooseFile(control::ReadPreviousResult, copy);
    QCOMPARE(p.messageTexts().size(), 2);
    QCOMPARE(field->text(), copy);
}

// "Smaller Mass" and "Bigger Mass" follow the bay in the combo: its own last
// RUN while its GRID records keep the fitted masses, else empty.
void EndToEndTest::massFieldsShowTheBayChosen()
{
    Program& p = *program;
    p.readPlate();
    const auto massFields = [&p] {
        QStringList texts;
        for (int id : {control::SmallerMassGrid, control::SmallerMass, control::BiggerMassGrid,
                       control::BiggerMass})
            texts << p.edit(id)->text();
        return texts;
    };
    const QStringList none = {"", "", "", ""};
    const QStringList bayOne = {"     101", "   1.000", "     101", "   1.000"};
    fitBayOne(control::Gradient);
    QCOMPARE(massFields(), bayOne);

    p.chooseBay(1);
    QCOMPARE(massFields(), none);
    p.click(control::Selection);
    p.click(control::Run);
    const QStringList bayTwo = massFields();
    QVERIFY(bayTwo != none && bayTwo != bayOne);

    p.chooseBay(0);
    QCOMPARE(massFields(), bayOne);
    p.chooseBay(1);
    QCOMPARE(massFields(), bayTwo);

    // A new GRID list drops the fitted masses; the bay shows none until RUN.
    p.click(control::Clean);
    p.chooseBay(0);
    p.chooseBay(1);
    QCOMPARE(massFields(), none);
}

// The bay shown takes the GRIDs, box and tolerances read at once; the result
// list shows a fit only once RUN has made one.
void EndToEndTest::aDistributionFileReadBackShowsInTheBayShown()
{
    Program& p = *program;
    p.readPlate();
    p.chooseBay(0);
    QVERIFY(p.listed(control::ResultList).isEmpty());
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("       0"));
    QCOMPARE(p.edit(control::ToleranceIyy)->text(), QStringLiteral("   0.000"));

    p.chooseFile(control::ReadPreviousResult, fixture("plate_wing_distribution.dat"));
    QCOMPARE(p.messageTexts(), QStringList());
    QCOMPARE(p.listed(control::GridList),
             (QStringList{"     101", "     102", "     103", "     104"}));
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("       4"));
    QCOMPARE(p.edit(control::ToleranceIyy)->text(), QStringLiteral("  10.000"));
    QCOMPARE(p.edit(control::clipEdits[0])->text(), QStringLiteral(" -0.500"));
    QVERIFY(p.listed(control::ResultList).isEmpty());  // the masses are not read back

    p.click(control::Gradient);
    p.click(control::Run);
    QCOMPARE(p.listed(control::ResultList).size(), 8);
    QCOMPARE(p.listed(control::ResultList)[0], QStringLiteral("Mass:      4.000"));
}

// The fin's file read into the plate's session names GRIDs the plate lacks.
void EndToEndTest::aDistributionFileOfAnotherMeshIsRefused()
{
    Program& p = *program;
    p.readPlate();
    p.chooseBay(0);
    p.click(control::Selection);
    const QStringList listed = p.listed(control::GridList);
    QCOMPARE(listed.size(), 4);

    p.chooseFile(control::ReadPreviousResult, fixture("fin_distribution.dat"));
    QCOMPARE(p.messageTexts(),
             QStringList{"fin_distribution.dat names 7 GRIDs that are not in the FEM mesh: "
                         "3001, 3002, 3003, 3004, 3005 and 2 more.\n"
                         "It was not read: the bays are left as they were."});
    QCOMPARE(p.edit(control::DistributionPath)->text(), QString());
    QCOMPARE(p.listed(control::GridList), listed);
    QCOMPARE(p.model().bays[0].gridMasses.size(), std::size_t(4));
    QCOMPARE(p.model().bays[0].tolerance[1], 0.0f);
    QCOMPARE(p.model().bays[0].boxMax[0], 2.5f);
}

void EndToEndTest::typedNumbersAreReadWholeOrRefused_data()
{
    QTest::addColumn<int>("editId");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");  // empty: the number is used
    QTest::newRow("decimal comma") << int(control::ToleranceIxx) << "12,5" << "";
    QTest::newRow("blanks around") << int(control::ToleranceIxx) << " 12.5 " << "";
    QTest::newRow("letter O for zero") << int(control::ToleranceIyy) << "1O" << "Error [%] Iyy";
    QTest::newRow("empty hinge") << int(control::hingePointA[2]) << "" << "Point A z";
    QTest::newRow("clip limit with text") << int(control::clipEdits[1]) << "2.5m"
                                          << "Clip Plane x max";
    QTest::newRow("real offset") << int(control::RightSideOffset) << "1e6" << "Right side GRID";
}

// RUN reads every number of the panel; one that is not a number stops it
// before anything is fitted.
void EndToEndTest::typedNumbersAreReadWholeOrRefused()
{
    QFETCH(int, editId);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    Program& p = *program;
    p.readPlate();
    p.chooseBay(0);
    p.click(control::Selection);
    for (int id : {control::ToleranceIxx, control::ToleranceIyy, control::ToleranceIzz})
        p.type(id, QStringLiteral("10"));
    p.type(editId, typed);
    p.click(control::Gradient);
    p.click(control::Run);

    const ponderel::Bay& bay = p.model().bays[0];
    if (field.isEmpty()) {
        QCOMPARE(p.messageTexts(), QStringList());
        QCOMPARE(bay.tolerance[0], 12.5f);
        return;
    }
    QCOMPARE(p.messageTexts().size(), 1);
    QVERIFY2(p.messageTexts()[0].contains("\"" + field + "\""), qPrintable(p.messageTexts()[0]));
    QCOMPARE(bay.tolerance[1], 0.0f);  // the wing's own: no fit request was made
}

// The example's bay 1 by "Genetic": Ixx and Izz are out of the population's
// reach, and Retry widens their tolerances until the steps succeed.
void EndToEndTest::toleranceFieldsShowWhatRetryWidened()
{
    Program& p = *program;
    const QString example = QString::fromUtf8(FIXTURES_DIR) + QStringLiteral("/../../examples/ponderel/");
    p.readWing(example + QStringLiteral("wing_bays.dat"), example + QStringLiteral("wing_mesh.dat"));
    p.chooseBay(0);
    const auto tolerances = [&p] {
        return QStringList{p.edit(control::ToleranceIxx)->text(),
                           p.edit(control::ToleranceIyy)->text(),
                           p.edit(control::ToleranceIzz)->text()};
    };
    QCOMPARE(tolerances(), (QStringList{"  10.000", "   0.000", "  10.000"}));
    p.click(control::Selection);
    p.click(control::Genetic);
    p.ui.answers = {common::Answer::Retry, common::Answer::Retry};
    p.click(control::Run);

    QCOMPARE(p.ui.questions.size(), std::size_t(2));
    QCOMPARE(p.ui.questions[0].text,
             QStringLiteral("Ixx does not converge!\nNearest Ixx 135.958 for 180.032: Error 24.5 %, "
                            "tolerance 10.0 %\n"));
    QCOMPARE(p.ui.questions[1].text,
             QStringLiteral("Izz does not converge!\nNearest Izz 187.665 for 232.500: Error 19.3 %, "
                            "tolerance 10.0 %\n"));
    // Each Retry is followed by the tolerance it reached.
    QCOMPARE(p.messageTexts(),
             (QStringList{"Ixx converges within a tolerance of 25.0 %, widened from 10.0 %.",
                          "Izz converges within a tolerance of 20.0 %, widened from 10.0 %."}));
    const QStringList listed = p.listed(control::ResultList);
    QCOMPARE(listed.size(), 8);
    QCOMPARE(listed[4], QStringLiteral("Ixx:   135.037 Error:  25.0"));
    QCOMPARE(listed[6], QStringLiteral("Izz:   187.521 Error:  19.3"));
    const ponderel::Bay& bay = p.model().bays[0];
    QCOMPARE(bay.tolerance, (std::array<float, 3>{25, 0, 20}));
    QCOMPARE(tolerances(), (QStringList{"  25.000", "   0.000", "  20.000"}));
    QVERIFY(bay.unconverged.empty());

    // The next RUN starts from the tolerances the bay holds, and the fields
    // show them with the bay.
    p.click(control::Run);
    QCOMPARE(p.ui.questions.size(), std::size_t(2));
    p.chooseBay(1);
    p.chooseBay(0);
    QCOMPARE(tolerances(), (QStringList{"  25.000", "   0.000", "  20.000"}));
}

// "Ihh " is taken about the line through Point A and Point B; both at their
// start values there is none.
void EndToEndTest::coincidentHingePointsAreRefusedAtRun()
{
    Program& p = *program;
    p.click(control::Ihh);
    p.chooseFile(control::ChooseBayTable, fixture("plate_bays.dat"));
    p.click(control::ReadBayTable);
    p.chooseFile(control::ChooseFem, fixture("plate_mesh.dat"));
    p.click(control::ReadFem);
    p.chooseBay(0);
    p.click(control::Selection);
    const QString refusal = QStringLiteral(
        "\"Point A\" and \"Point B\" are the same point (0, 0, 0): the hinge line of the "
        "control surface needs two different points.");
    const QStringList listedBefore = p.listed(control::ResultList);
    for (int method : {int(control::Genetic), int(control::Gradient)}) {
        p.ui.messages.clear();
        p.click(method);
        p.click(control::Run);
        QCOMPARE(p.messageTexts(), QStringList{refusal});
        QVERIFY(p.ui.questions.empty());
        for (const ponderel::GridMass& g : p.model().bays[0].gridMasses)
            QCOMPARE(g.mass, 0.0f);  // nothing spread
        QCOMPARE(p.listed(control::ResultList), listedBefore);
    }

    p.ui.messages.clear();
    p.type(control::hingePointB[0], QStringLiteral("1"));
    p.click(control::Run);
    QCOMPARE(p.messageTexts(), QStringList());
    QCOMPARE(p.listed(control::ResultList)[7], QStringLiteral("Ihh:     8.000 Error:   0.0"));
}

// The fit's results belong to the GRIDs it spread the mass over: a GRID list
// changed by any command leaves none on show, as the bay chosen again shows.
void EndToEndTest::aChangedGridListShowsNoFitUntilRun()
{
    Program& p = *program;
    p.readPlate();
    const auto showsNoFit = [&p] {
        return p.listed(control::ResultList).isEmpty() &&
               p.edit(control::SmallerMass)->text().isEmpty() &&
               p.edit(control::BiggerMass)->text().isEmpty();
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"SELECTION", [&p] { p.click(control::Selection); }},
        {"REMOVE", [&p] {
             p.type(control::GridNumber, QStringLiteral("104"));
             p.click(control::Remove);
         }},
        {"Clean", [&p] { p.click(control::Clean); }},
    };
    for (const auto& [name, change] : changes) {
        fitBayOne(control::Gradient);
        QVERIFY2(!showsNoFit(), name);
        change();
        QVERIFY2(showsNoFit(), name);
        p.chooseBay(1);
        p.chooseBay(0);
        QVERIFY2(showsNoFit(), name);
    }
}

// Without a bay table neither file has anything to hold, and after another
// Component radio RUN and the files would treat the table's bays as that
// component: each is refused before any dialog, and a file of the name stays
// as it was. The radio the table was read with puts things right.
void EndToEndTest::filesWantATableReadAsTheComponentChecked()
{
    Program& p = *program;
    const QString existing = folder.filePath("existing.dat");
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("the file written before\n");
    file.close();
    const auto refusedBeforeTheDialog = [&](int button, const QString& told) {
        p.ui.messages.clear();
        p.ui.files = {existing};
        p.click(button);
        QCOMPARE(p.ui.files.size(), std::size_t(1));  // no dialog took the name
        p.ui.files.clear();
        QCOMPARE(p.messageTexts(), QStringList{told});
        QCOMPARE(slurp(existing), std::string("the file written before\n"));
    };
    const QString noTable = QStringLiteral("No bay table is read: read one first.");
    refusedBeforeTheDialog(control::WriteDistribution, noTable);
    refusedBeforeTheDialog(control::WriteLumpedMass, noTable);

    p.readPlate();
    p.chooseBay(0);
    p.click(control::Selection);
    p.click(control::Gradient);
    p.click(control::Fuselage);
    const QString otherComponent = QStringLiteral(
        "The bay table was read with the Component \"Wing\", \"Fuel Sym\" or \"Fuel Asy\", and "
        "\"Fuselage\" is checked now: check one of those again, or read the table again with "
        "\"OK\" of \"INPUT - Inertia Data\" (which drops its GRID lists and fits).");
    p.ui.messages.clear();
    p.click(control::Run);
    QCOMPARE(p.messageTexts(), QStringList{otherComponent});
    QVERIFY(p.listed(control::ResultList).isEmpty());
    QCOMPARE(p.model().bays[0].gridMasses.size(), std::size_t(4));  // no mirrors made
    refusedBeforeTheDialog(control::WriteDistribution, otherComponent);
    refusedBeforeTheDialog(control::WriteLumpedMass, otherComponent);

    p.click(control::FuelSym);
    p.ui.messages.clear();
    p.click(control::Run);
    QVERIFY(p.ui.messages.empty());
    QCOMPARE(p.listed(control::ResultList).value(0), QStringLiteral("Mass:      4.000"));
}

QTEST_MAIN(EndToEndTest)
#include "test_ponderel_end_to_end.moc"
