// Results depend on the model, not on which buttons were pressed elsewhere:
// the Hinge Moment and Global Adjust tabs show reference values, hinge areas
// and chords with three decimals and read them back, which must change nothing
// the user did not edit. The Non Stationary "Compute" of the example aircraft
// gives the same export and hinge moments before and after "COMPUTE" and
// "CALCULATE" of those tabs. Commands that walk the trim cases for their own
// computation leave the case the user chose, which a DCP read then fills.

#include <memory>
#include <string>

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "aero/case_columns.h"
#include "aero/unsteady_dcp_export.h"
#include "tests/gui/example_aircraft.h"
#include "tests/gui/program_fixture.h"
#include "tests/gui/unsteady_example.h"

using namespace gui::tab;
using testing_support::Program;

namespace {

const QString examples = QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/");
const QString ajjFolder = testing_support::unsteadyExampleFolder() + QStringLiteral("/AJJ/");

}  // namespace

class ResultsIndependentOfTabsTest : public QObject {
    Q_OBJECT
private slots:
    void unsteadyComputeIgnoresTheSteadyCommandsBetween();
    void dcpReadGoesToTheCaseChosenWhateverWasComputedBetween();

private:
    // "Compute" on the Non Stationary tab: the unsteady DCP export and the
    // hinge moments it shows.
    QString computeUnsteady();

    std::unique_ptr<Program> program;
    QTemporaryDir folder;
};

QString ResultsIndependentOfTabsTest::computeUnsteady()
{
    program->showTab(NonStationary);
    program->ui.messages.clear();
    program->click(NonStationary, 1104);
    if (!program->ui.messages.empty())
        return testing_support::lastMessage(*program);
    std::string error;
    const QString path = folder.filePath(QStringLiteral("dcp.dat"));
    if (!aero::writeUnsteadyDcpExport(program->model, path.toStdString(), error))
        return QString::fromStdString(error);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("export not read");
    QString shown = QString::fromLatin1(file.readAll());
    for (int id : {1280, 1281, 1215, 1217, 1218, 1219, 1220, 1221})  // left and right aileron and elevator
        shown += program->control<QLineEdit>(NonStationary, id)->text() + QLatin1Char('\n');
    return shown;
}

void ResultsIndependentOfTabsTest::unsteadyComputeIgnoresTheSteadyCommandsBetween()
{
    program = std::make_unique<Program>();
    QVERIFY(testing_support::readExampleAircraft(*program));
    program->showTab(NonStationary);
    testing_support::addReducedFrequency(*program, QStringLiteral("0.1"));
    program->ui.files.push_back(ajjFolder + QStringLiteral("ajj_k0100.op4"));
    program->click(NonStationary, 1042);
    const auto ajj = program->control<QListWidget>(NonStationary, 1337)->findItems(QStringLiteral("ajj_k0100.op4"),
                                                                                  Qt::MatchExactly);
    QCOMPARE(ajj.size(), 1);
    ajj[0]->setSelected(true);
    program->click(NonStationary, 1367);
    program->control<QRadioButton>(NonStationary, 1380)->click();

    const QString first = computeUnsteady();
    QVERIFY2(first.count(QLatin1Char('\n')) > 400, qPrintable(first));

    program->showTab(HingeMoment);
    program->click(HingeMoment, 1237);
    program->showTab(GlobalAdjust);
    program->click(GlobalAdjust, 1104);
    QVERIFY2(program->ui.messages.empty(), qPrintable(testing_support::lastMessage(*program)));
    QCOMPARE(computeUnsteady(), first);
}

// "WING" chosen on the AeroModel tab (TRIM "ALFA"), then the Hinge Moment
// "COMPUTE" and the WKK "Force", which presses it too, walk the control
// surfaces' cases: the AeroModel tab still shows "ALFA" and the wing's
// wind-tunnel DCP lands in that case's column, not in the last one computed.
void ResultsIndependentOfTabsTest::dcpReadGoesToTheCaseChosenWhateverWasComputedBetween()
{
    program = std::make_unique<Program>();
    QVERIFY(testing_support::readExampleAircraft(*program));
    testing_support::choose(program->control<QComboBox>(AeroModel, 1006), int(aero::component::Wing));
    QCOMPARE(program->control<QComboBox>(AeroModel, 1242)->currentText(), QStringLiteral("ALFA"));

    program->showTab(HingeMoment);
    program->click(HingeMoment, 1237);
    program->showTab(Wkk);
    program->ui.files.push_back(folder.filePath(QStringLiteral("force.dat")));
    program->click(Wkk, 1325);
    QVERIFY2(program->ui.messages.empty(), qPrintable(testing_support::lastMessage(*program)));
    QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("force.dat"))));

    program->showTab(AeroModel);
    QCOMPARE(program->control<QComboBox>(AeroModel, 1006)->currentText(), QStringLiteral("WING"));
    QCOMPARE(program->control<QComboBox>(AeroModel, 1242)->currentText(), QStringLiteral("ALFA"));
    program->ui.files.push_back(examples + QStringLiteral("wing_CP.dat"));
    program->click(AeroModel, 1013);
    program->click(AeroModel, 1018);
    QVERIFY2(program->ui.messages.empty(), qPrintable(testing_support::lastMessage(*program)));
    const alglib::real_2d_array& dcp = program->model.tunnelDcpCentre;
    int alfa = 0, others = 0;
    for (alglib::ae_int_t b = 0; b < dcp.rows(); ++b)
        for (alglib::ae_int_t c = 0; c < dcp.cols(); ++c)
            (c == aero::casecol::Alfa ? alfa : others) += dcp[b][c] != 0.0 ? 1 : 0;
    QVERIFY(alfa > 20);
    QCOMPARE(others, 0);
}

QTEST_MAIN(ResultsIndependentOfTabsTest)
#include "test_results_independent_of_tabs.moc"
