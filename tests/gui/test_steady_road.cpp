// The steady road on the example set, through the controls of the tabs: with
// no model, then with a model but no AIC, every steady command says what is
// missing and changes nothing; with the AIC generated and the wing's
// reference files read, the span fits end on the reference curves and the
// Global Adjust "CL" of the wing meets a reachable target and tells one it
// cannot meet.

#include <cmath>
#include <functional>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "gui/curve_panel.h"
#include "gui/steady_curves.h"
#include "model/main_surfaces.h"
#include "model/station_spline.h"
#include "model/strips.h"
#include "tests/gui/example_aircraft.h"
#include "tests/gui/program_fixture.h"

using namespace gui::tab;
using testing_support::Program;

namespace {

const QString examples = QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/");

}  // namespace

class SteadyRoadTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { program = std::make_unique<Program>(); }
    void cleanupTestCase() { program.reset(); }

    void commandsSayWhatIsMissing();
    void exampleWingEndsOnItsReferences();
    void globalClMeetsOrTellsItsTarget();
    void aScaledReferenceIsTheCurveShown();
    void eachMessageComesWithTheResultItTells();

private:
    QLineEdit* edit(int tab, int id) { return program->control<QLineEdit>(tab, id); }
    double field(int tab, int id) { return edit(tab, id)->text().trimmed().toDouble(); }
    // Each command of the steady tabs, alone, with the message it must give.
    void expectRefused(const QString& told);

    std::unique_ptr<Program> program;
};

void SteadyRoadTest::expectRefused(const QString& told)
{
    aero::AeroModelData& model = program->model;
    const struct {
        int tab, id;
    } commands[] = {
        {HingeMoment, 1237},                                          // COMPUTE
        {GlobalAdjust, 1104},                                         // CALCULATE
        {PressureAdjust, 1117}, {PressureAdjust, 1119}, {PressureAdjust, 1109}, {PressureAdjust, 1111},
    };
    for (const auto& c : commands) {
        program->showTab(c.tab);
        auto* progress = program->window.controlPanel(c.tab)->findChild<QProgressBar*>();
        const int progressBefore = progress->value();
        program->ui.messages.clear();
        program->click(c.tab, c.id);
        QCoreApplication::processEvents();
        QCOMPARE(int(program->ui.messages.size()), 1);
        QCOMPARE(program->ui.messages[0].text, told);
        QCOMPARE(progress->value(), progressBefore);
    }
    QVERIFY(edit(HingeMoment, 1231)->text().isEmpty());  // B2 of the left aileron
    QVERIFY(edit(GlobalAdjust, 1127)->text().isEmpty());  // CL of the aircraft
    for (alglib::ae_int_t b = 0; b < model.correctionFactors.rows(); ++b)
        QCOMPARE(model.correctionFactors[b][0], 1.0);
}

void SteadyRoadTest::commandsSayWhatIsMissing()
{
    expectRefused(QStringLiteral("Read an aerodynamic model first."));
    // The commands that need the boxes alone.
    program->showTab(PressureAdjust);
    for (int id : {1133, 1138, 1108, 1128}) {  // Strip Value, Component Value, WKK Apply, Scale Apply
        program->ui.messages.clear();
        program->click(PressureAdjust, id);
        QCOMPARE(int(program->ui.messages.size()), 1);
        QCOMPARE(program->ui.messages[0].text, QStringLiteral("Read an aerodynamic model first."));
    }
    QCOMPARE(program->model.dcpDisplayScale, 5.0);

    program->showTab(AeroModel);
    program->ui.files.push_back(examples + QStringLiteral("aero_model.dat"));
    program->click(AeroModel, 1003);
    program->click(AeroModel, 1014);
    QVERIFY(!program->model.boxes.empty());
    expectRefused(QStringLiteral(
        "The model has no unit-case pressures: generate or read the AIC on the AeroModel tab first."));
}

// "AIC - Generate", the wing's DCP, CL and XCP read, then the Pressure Adjust
// "Span" fits DCP, CL and CL / Xcp: the computed spanwise CL and XCP end on
// the reference curves.
void SteadyRoadTest::exampleWingEndsOnItsReferences()
{
    aero::AeroModelData& model = program->model;
    program->showTab(AeroModel);
    program->ui.files.push_back(examples + QStringLiteral("aero_model.dat"));
    program->click(AeroModel, 1003);
    program->click(AeroModel, 1014);
    program->click(AeroModel, 1029);
    testing_support::readWingReferences(*program, examples);
    program->ui.messages.clear();

    program->showTab(PressureAdjust);
    for (int id : {1117, 1119, 1122}) {
        program->click(PressureAdjust, id);
        QCoreApplication::processEvents();
    }
    QCOMPARE(int(program->ui.messages.size()), 2);
    QCOMPARE(program->ui.messages[0].text, QStringLiteral("Strip 1: no tunnel DCP, skipped."));  // the tip, no tap near
    QCOMPARE(program->ui.messages[1].text, QStringLiteral("CL / Xcp fit of the WING, 12 strips: every strip settled."));
    const auto cl = aero::StationSpline::through(model.refClCurves[aero::WingSurface]);
    const auto xcp = aero::StationSpline::through(model.refXcpCurves[aero::WingSurface]);
    QCOMPARE(model.stripClCurves[aero::WingSurface].size(), std::size_t(model.stripCount));
    for (std::uint32_t s = 0; s < model.stripCount; ++s) {
        const double station = aero::stripStation(model, s);
        QVERIFY(std::fabs(model.stripClCurves[aero::WingSurface][s].value / cl->at(station) - 1) < 0.01);
        QVERIFY(std::fabs(model.stripXcpCurves[aero::WingSurface][s].value - xcp->at(station)) < 0.1);
    }
    // The picture of the tab for the documentation, on request: the fitted
    // spanwise curves on their references.
    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
        program->control<QRadioButton>(PressureAdjust, 1290)->click();
        QCoreApplication::processEvents();
        testing_support::saveScreenshot(&program->window, QImage(), "pressure_adjust.png");
        program->control<QRadioButton>(PressureAdjust, 1289)->click();
    }
}

// After the fits, "CALCULATE" shows the wing; a target a tenth below is met
// within 0.1 %, one six times above is told with the value reached and why.
void SteadyRoadTest::globalClMeetsOrTellsItsTarget()
{
    program->showTab(GlobalAdjust);
    program->click(GlobalAdjust, 1104);
    const double wing = field(GlobalAdjust, 1181);
    QVERIFY(wing > 1.0);
    program->control<QCheckBox>(GlobalAdjust, 1206)->setChecked(true);

    program->ui.messages.clear();
    edit(GlobalAdjust, 1197)->setText(QString::number(0.9 * wing, 'f', 3));
    program->click(GlobalAdjust, 1106);
    QCoreApplication::processEvents();
    program->click(GlobalAdjust, 1104);
    QCOMPARE(int(program->ui.messages.size()), 1);  // the curve scaled, no target missed
    QVERIFY2(!program->ui.messages[0].text.contains(QStringLiteral("Targets not reached")),
             qPrintable(program->ui.messages[0].text));
    program->ui.messages.clear();
    const double target = field(GlobalAdjust, 1197);
    QVERIFY(std::fabs(field(GlobalAdjust, 1181) - target) < 0.001 * target + 0.0005);  // three decimals shown

    edit(GlobalAdjust, 1197)->setText(QString::number(6 * wing, 'f', 3));
    program->click(GlobalAdjust, 1106);
    QCoreApplication::processEvents();
    QCOMPARE(int(program->ui.messages.size()), 1);
    const QString told = program->ui.messages[0].text;
    QVERIFY2(told.contains(QStringLiteral("\nTargets not reached within 0.1 %:\nCL - TRIM ALFA, WING: ")),
             qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("factors of the WING at the WKK range limits (0.40 to 3.00)")), qPrintable(told));
    QCOMPARE(program->ui.messages[0].caption, QStringLiteral("Global Adjust"));
}

// The wing's reference CL read again, the strips fitted, a reachable "CL"
// target: the scaled curve is the one the curve panel draws and labels, the
// one "CL / Xcp" ends on and the one the dCL export writes, and the AeroModel
// status says so. Reading the CL file again goes back to the curve read.
void SteadyRoadTest::aScaledReferenceIsTheCurveShown()
{
    aero::AeroModelData& model = program->model;
    const auto readClFile = [this] {
        program->showTab(AeroModel);
        program->ui.files.push_back(examples + QStringLiteral("wing_CL.dat"));
        program->click(AeroModel, 1017);
        program->click(AeroModel, 1019);
    };
    const auto clStatus = [this] {
        return program->control<QTreeWidget>(AeroModel, 1251)->topLevelItem(0)->text(2);
    };
    readClFile();
    program->showTab(PressureAdjust);
    program->click(PressureAdjust, 1122);
    program->showTab(GlobalAdjust);
    program->click(GlobalAdjust, 1104);
    edit(GlobalAdjust, 1197)->setText(QString::number(3.8 / 4.05 * field(GlobalAdjust, 1181), 'f', 3));
    program->ui.messages.clear();
    program->click(GlobalAdjust, 1106);
    QCoreApplication::processEvents();
    QCOMPARE(int(program->ui.messages.size()), 1);
    QVERIFY2(program->ui.messages[0].text.startsWith(
                 QStringLiteral("CL - TRIM ALFA, WING: the reference spanwise CL curve of the WING scaled by ")),
             qPrintable(program->ui.messages[0].text));

    program->showTab(PressureAdjust);
    program->ui.messages.clear();
    program->click(PressureAdjust, 1122);
    QCOMPARE(testing_support::lastMessage(*program),
             QStringLiteral("CL / Xcp fit of the WING, 12 strips: every strip settled."));
    program->control<QRadioButton>(PressureAdjust, 1290)->click();
    QCoreApplication::processEvents();

    // The reference the panel draws is the curve read times its scales.
    const std::optional<gui::SteadyFrames> frames = gui::steadyCurveSeries(model);
    QVERIFY(frames);
    const gui::SteadySeries& drawn = (*frames)[0][0];
    QCOMPARE(QString::fromUtf8(drawn.legend), QStringLiteral("Tunnel scaled"));
    const auto& read = model.refClCurves[aero::WingSurface];
    QCOMPARE(drawn.points.size(), read.size());
    for (std::size_t p = 0; p < read.size(); ++p)
        QCOMPARE(drawn.points[p].value, read[p].value * model.refClWeights[aero::WingSurface][p]);
    QVERIFY(std::fabs(drawn.points[0].value / read[0].value - 3.8 / 4.05) < 0.02);
    const auto spline = aero::StationSpline::through(drawn.points);
    for (std::uint32_t s = 0; s < model.stripCount; ++s)
        QVERIFY(std::fabs(model.stripClCurves[aero::WingSurface][s].value / spline->at(aero::stripStation(model, s)) -
                          1) < 0.02);

    // The dCL export writes that curve as the reference.
    QTemporaryDir folder;
    const QString exported = folder.filePath(QStringLiteral("dcl.dat"));
    program->ui.files.push_back(exported);
    program->window.steadyCurvePanel()->findChild<QAbstractButton*>(QStringLiteral("c1104"))->click();
    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    const qsizetype banner =
        lines.indexOf(QStringLiteral("$ ************************ WING - TUNNEL SCALED ************************ $"));
    QVERIFY(banner >= 0);
    for (std::size_t p = 0; p < read.size(); ++p) {
        const QStringList words = lines[banner + 2 + qsizetype(p)].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(words.size(), 3);
        const double written = words[2].toDouble();
        QVERIFY(std::fabs(written - drawn.points[p].value) <= 0.5e-4 + 1e-6 * std::fabs(written));
    }

    program->showTab(AeroModel);
    QCOMPARE(clStatus(), QStringLiteral("scaled"));
    readClFile();
    QCOMPARE(clStatus(), QStringLiteral("OK"));
    QCOMPARE(QString::fromUtf8((*gui::steadyCurveSeries(model))[0][0].legend), QStringLiteral("Tunnel"));
    program->showTab(PressureAdjust);
    program->control<QRadioButton>(PressureAdjust, 1289)->click();
}

// The box that tells how a command ended comes up over the list or the row
// that shows that end: the wing's factors after the span fit "CL / Xcp" (from
// those "DCP" left), the wing's CL after the Global Adjust "CL".
void SteadyRoadTest::eachMessageComesWithTheResultItTells()
{
    QStringList shownWithMessage;
    const auto listTexts = [this] {
        QStringList texts;
        const auto* list = program->control<QTreeWidget>(PressureAdjust, 1102);
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            for (int c = 0; c < list->columnCount(); ++c)
                texts << list->topLevelItem(r)->text(c);
        return texts;
    };
    const auto shownWhenTold = [&](const std::function<QStringList()>& shown, const std::function<void()>& command) {
        shownWithMessage.clear();
        program->ui.messages.clear();
        program->ui.onMessage = [&](const testing_support::ShownBox&) { shownWithMessage << shown(); };
        command();
        QCoreApplication::processEvents();
        program->ui.onMessage = nullptr;
    };

    program->showTab(PressureAdjust);
    testing_support::choose(program->control<QComboBox>(PressureAdjust, 1113), 5);
    program->click(PressureAdjust, 1117);
    const QStringList afterDcp = listTexts();
    shownWhenTold(listTexts, [this] { program->click(PressureAdjust, 1122); });
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QVERIFY2(program->ui.messages[0].text.endsWith(QStringLiteral("every strip settled.")),
             qPrintable(program->ui.messages[0].text));
    QVERIFY(listTexts() != afterDcp);
    QCOMPARE(shownWithMessage, listTexts());

    program->showTab(GlobalAdjust);
    program->click(GlobalAdjust, 1104);
    const QString wingBefore = edit(GlobalAdjust, 1181)->text();
    program->control<QCheckBox>(GlobalAdjust, 1206)->setChecked(true);
    edit(GlobalAdjust, 1197)->setText(QString::number(0.95 * field(GlobalAdjust, 1181), 'f', 3));
    const auto wingRow = [this] { return QStringList{edit(GlobalAdjust, 1181)->text()}; };
    shownWhenTold(wingRow, [this] { program->click(GlobalAdjust, 1106); });
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QVERIFY2(program->ui.messages[0].text.contains(QStringLiteral("scaled by")), qPrintable(program->ui.messages[0].text));
    QVERIFY(edit(GlobalAdjust, 1181)->text() != wingBefore);
    QCOMPARE(shownWithMessage, wingRow());
}

QTEST_MAIN(SteadyRoadTest)
#include "test_steady_road.moc"
