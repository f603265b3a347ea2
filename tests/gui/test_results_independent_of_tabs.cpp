// Results depend on the model, not on which buttons were pressed elsewhere:
// the Hinge Moment and Global Adjust tabs show reference values, hinge areas
// and chords with three decimals and read them back, which must change nothing
// the user did not edit. The Non Stationary "Compute" of the example aircraft
// gives the same export and hinge moments before and after "COMPUTE" and
// "CALCULATE" of those tabs.

#include <memory>
#include <string>

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "aero/unsteady_dcp_export.h"
#include "tests/gui/example_aircraft.h"
#include "tests/gui/program_fixture.h"

using namespace gui::tab;
using testing_support::Program;

namespace {

const QString ajjFolder = QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/unsteady/AJJ/");

}  // namespace

class ResultsIndependentOfTabsTest : public QObject {
    Q_OBJECT
private slots:
    void unsteadyComputeIgnoresTheSteadyCommandsBetween();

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
    program->control<QLineEdit>(NonStationary, 1278)->setText(QStringLiteral("0.1"));
    program->click(NonStationary, 1343);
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

QTEST_MAIN(ResultsIndependentOfTabsTest)
#include "test_results_independent_of_tabs.moc"
