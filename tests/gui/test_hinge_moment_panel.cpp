// The Hinge Moment tab driven through its controls on the example aircraft:
// "COMPUTE" against the core's hinge moments, and "ADJUST" to targets 5 %
// above the computed rows, chained through "APPLY WKK" to a new "COMPUTE".

#include <cmath>
#include <memory>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/hinge_moments.h"
#include "gui/private_messages.h"
#include "model/components.h"
#include "tests/gui/example_aircraft.h"
#include "tests/gui/program_fixture.h"

using gui::tab::HingeMoment;
using testing_support::Program;
using namespace aero::component;

namespace {

double fieldValue(QLineEdit* edit)
{
    return edit->text().trimmed().toDouble();
}

}  // namespace

class HingeMomentPanelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase() { program.reset(); }

    void computeRowsEqualTheCoreMoments();
    void adjustReachesTheTargetsThroughTheChain();
    void adjustAtTheComputedTargetsKeepsTheFactors();
    void adjustToAnUnreachableTargetStaysInsideTheRange();
    void theFitsMessageComesWithTheMomentsReached();
    void refusalsNameTheField();
    void applyWithNothingToCopySaysSo();
    void applyCopiesTheChosenCard();
    void aNewModelDropsTheOldRows();
    void adjustWithoutControlSurfacesSaysSo();
    void aSurfaceWithoutATabIsFittedAlone();

private:
    QLineEdit* edit(int id) { return program->control<QLineEdit>(HingeMoment, id); }
    void click(int id) { program->click(HingeMoment, id); }
    static void settle()
    {
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::processEvents();
    }
    // About the card of a field, with the model's own area and chord (the
    // fields show them rounded).
    double ch(aero::ComponentCode code, int column, int cardField, int area, int chord)
    {
        const auto& refs = program->model.referenceValues;
        return aero::computeHingeMoment(program->model, code, column, int(fieldValue(edit(cardField))), 'l',
                                        refs[std::size_t(chord)], refs[std::size_t(area)]);
    }

    std::unique_ptr<Program> program;
};

void HingeMomentPanelTest::initTestCase()
{
    program = std::make_unique<Program>();
    QVERIFY(testing_support::readExampleAircraft(*program));
    program->window.tabBar()->setCurrentIndex(HingeMoment);
    settle();
}

void HingeMomentPanelTest::init()
{
    aero::AeroModelData& model = program->model;
    testing_support::resetCorrectionFactors(model);
    for (int id : {1265, 1266, 1270, 1271, 1285, 1286})
        edit(id)->clear();
    gui::postPrivateMessage(program->window.controlPanel(HingeMoment), gui::PrivateMessage::TabActivated);
    settle();
    program->ui.messages.clear();
}

void HingeMomentPanelTest::computeRowsEqualTheCoreMoments()
{
    QVERIFY2(!edit(1289)->isReadOnly(), "the example has aileron boxes");
    QVERIFY(fieldValue(edit(1215)) != 0.0);
    program->model.selectedCase = aero::casecol::Beta;  // chosen on another tab
    click(1237);
    QVERIFY2(program->ui.messages.empty(), qPrintable(program->ui.messages.empty() ? QString() : program->ui.messages[0].text));
    const aero::AeroModelData& model = program->model;
    for (const aero::Cord2rCard& card : model.cord2rCards)
        if (card.cid == int(fieldValue(edit(1215))))
            QCOMPARE(card.hingeComponent, Aileron);
    QCOMPARE(model.selectedCase, std::uint32_t(aero::casecol::Beta));

    const QString b2 = edit(1231)->text();
    using namespace aero::refvalue;
    QCOMPARE(b2, QString::asprintf("%8.4f", ch(AileronTab, 2, 1215, AileronArea, AileronChord) +
                                                ch(Aileron, 2, 1215, AileronArea, AileronChord)));
    QCOMPARE(edit(1222)->text(), QString::asprintf("%8.4f", ch(ElevatorTab, 0, 1223, ElevatorArea, ElevatorChord) +
                                                                ch(Elevator, 0, 1223, ElevatorArea, ElevatorChord)));
    QCOMPARE(edit(1265)->text(), b2);  // an empty target takes the computed row
    QCOMPARE(edit(1261)->text(), b2);  // "Automatism" at 0 %
    QVERIFY(fieldValue(edit(1231)) != 0.0);
}

void HingeMomentPanelTest::adjustReachesTheTargetsThroughTheChain()
{
    program->model.selectedCase = aero::casecol::Beta;  // chosen on another tab
    click(1237);
    const struct {
        int b2, b3, targetB2, targetB3;
    } surfaces[] = {{1231, 1259, 1265, 1266}, {1242, 1267, 1270, 1271}};
    double wanted[2][2];
    for (std::size_t k = 0; k < 2; ++k) {
        wanted[k][0] = 1.05 * fieldValue(edit(surfaces[k].b2));
        wanted[k][1] = 1.05 * fieldValue(edit(surfaces[k].b3));
        QVERIFY(wanted[k][0] != 0.0 && wanted[k][1] != 0.0);
        edit(surfaces[k].targetB2)->setText(QString::number(wanted[k][0], 'f', 5));
        edit(surfaces[k].targetB3)->setText(QString::number(wanted[k][1], 'f', 5));
    }
    click(1243);
    settle();
    for (std::size_t k = 0; k < 2; ++k) {
        QVERIFY2(std::abs(fieldValue(edit(surfaces[k].b2)) - wanted[k][0]) <= 2e-4 * std::abs(wanted[k][0]) + 1e-4,
                 qPrintable(edit(surfaces[k].b2)->text()));
        QVERIFY2(std::abs(fieldValue(edit(surfaces[k].b3)) - wanted[k][1]) <= 2e-4 * std::abs(wanted[k][1]) + 1e-4,
                 qPrintable(edit(surfaces[k].b3)->text()));
    }
    // "COMPUTE" ran last, on the factors that "APPLY WKK" wrote; the chain
    // walked the surfaces' cases for itself alone.
    const aero::AeroModelData& model = program->model;
    QCOMPARE(model.selectedCase, std::uint32_t(aero::casecol::Beta));
    for (std::size_t b = 0; b < model.boxes.size(); ++b)
        if (model.boxes[b].componentCode == Aileron) {
            QCOMPARE(QString::asprintf("%8.4f", model.correctionFactors[alglib::ae_int_t(b)][aero::casecol::AileronAsy]),
                     edit(1289)->text());
            break;
        }
    QVERIFY(fieldValue(edit(1289)) != 1.0);

    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR"))
        program->window.grab().save(qEnvironmentVariable("SCREENSHOT_DIR") + "/hinge_moment.png");
}

// The targets "COMPUTE" fills are the moments reached, not targets typed:
// "ADJUST" with only those asks for a target and leaves every factor where it
// was.
void HingeMomentPanelTest::adjustAtTheComputedTargetsKeepsTheFactors()
{
    click(1237);
    click(1243);
    settle();
    QCOMPARE(testing_support::lastMessage(*program),
             QStringLiteral("Type a hinge moment target into an \"Adjust\" field first: ADJUST fits only the "
                            "surfaces and tabs whose targets were typed, and the values COMPUTE filled in are the "
                            "moments already reached."));
    const aero::AeroModelData& model = program->model;
    for (std::size_t b = 0; b < model.boxes.size(); ++b)
        if (model.boxes[b].componentCode >= Aileron && model.boxes[b].componentCode <= RudderTab)
            for (alglib::ae_int_t c = 0; c < model.correctionFactors.cols(); ++c)
                QVERIFY2(std::abs(model.correctionFactors[alglib::ae_int_t(b)][c] - 1.0) < 1e-9,
                         qPrintable(QString::number(model.correctionFactors[alglib::ae_int_t(b)][c], 'g', 17)));
}

// The aileron's B2 target far below what the aileron tab alone gives in the
// aileron's case, the tab without a target of its own (its target field as
// "COMPUTE" filled it, or emptied): the aileron's factors are held at the WKK
// minimum and the fit says so, with the moment reached; the tab, the elevator
// and the rudder keep their factors.
void HingeMomentPanelTest::adjustToAnUnreachableTargetStaysInsideTheRange()
{
    aero::AeroModelData& model = program->model;
    for (const bool emptied : {false, true}) {
        const QString trace = emptied ? QStringLiteral("tab target emptied") : QStringLiteral("tab target as filled");
        init();
        click(1237);
        const alglib::real_2d_array before = model.correctionFactors;
        edit(1265)->setText(QStringLiteral("0.5"));
        if (emptied)
            edit(1266)->clear();
        click(1243);
        settle();

        QVERIFY2(program->ui.messages.size() == 1, qPrintable(trace));
        const QString& told = program->ui.messages[0].text;
        QVERIFY2(told.startsWith(QStringLiteral("The hinge moments of the AILERON did not reach their targets inside "
                                                "the WKK range: B2 ")),
                 qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral(" reached for the target 0.5000, with ")), qPrintable(told));
        QVERIFY2(told.endsWith(QStringLiteral(" factors of the AILERON at the WKK range limits (0.40 to 3.00). The "
                                              "factors reached are kept.")),
                 qPrintable(told));
        QCOMPARE(edit(1289)->text(), QStringLiteral("  0.4000"));
        QCOMPARE(edit(1275)->text(), QStringLiteral("  1.0000"));
        for (std::size_t b = 0; b < model.boxes.size(); ++b) {
            const aero::ComponentCode code = model.boxes[b].componentCode;
            for (alglib::ae_int_t c = 0; c < model.correctionFactors.cols(); ++c) {
                const double factor = model.correctionFactors[alglib::ae_int_t(b)][c];
                QVERIFY2(factor >= 0.4 && factor <= 3.0, qPrintable(trace));
                if (code != Aileron)
                    QVERIFY2(factor == before[alglib::ae_int_t(b)][c],
                             qPrintable(QStringLiteral("%1: box %2, column %3").arg(trace).arg(b).arg(c)));
            }
        }
    }
}

// What cannot be meant is refused naming the field; the rows stay.
// The box that tells the moment the aileron's fit reached comes up once the
// factor and the B2 row show that moment, not over the row of before.
void HingeMomentPanelTest::theFitsMessageComesWithTheMomentsReached()
{
    click(1237);
    const QString b2Before = edit(1231)->text();
    edit(1265)->setText(QStringLiteral("0.5"));
    const auto shown = [this] { return QStringList{edit(1231)->text(), edit(1289)->text()}; };
    QStringList shownWithMessage;
    program->ui.onMessage = [&](const testing_support::ShownBox&) { shownWithMessage << shown(); };
    const auto forget = qScopeGuard([this] { program->ui.onMessage = nullptr; });
    click(1243);
    settle();
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QVERIFY2(program->ui.messages[0].text.contains(QStringLiteral(" reached for the target 0.5000")),
             qPrintable(program->ui.messages[0].text));
    QVERIFY(edit(1231)->text() != b2Before);
    QCOMPARE(shownWithMessage, shown());
}

void HingeMomentPanelTest::refusalsNameTheField()
{
    click(1237);
    const QString b2 = edit(1231)->text();
    // A target of the aileron's that a fit before a refusal would meet.
    edit(1265)->setText(QString::number(1.05 * fieldValue(edit(1231)), 'f', 5));
    const struct {
        int command, field;
        const char* text;
        const char* told;
    } cases[] = {
        {1243, 1265, "abc", "\"Aileron Adjust B2\" holds \"abc\", which is not a number."},
        {1243, 1287, "", "\"Elevator Tab WKK\" holds \"\", which is not a number."},
        {1237, 1106, "2.5x", "\"Aileron Area\" holds \"2.5x\", which is not a number."},
        {1237, 1291, "1e40%", "\"Elevator Automatism [%]\" holds \"1e40%\", which is not a number."},
        {1237, 1225, "abc", "\"Elevator CORD2R RIGHT\" holds \"abc\", which is not a whole number."},
        {1237, 1234, "99999999999",
         "\"Rudder Tab CORD2R\" holds \"99999999999\", which is beyond the range of CORD2R ids."},
        {1237, 1215, "99999", "\"Aileron CORD2R LEFT\" holds 99999, which names no CORD2R card of the model"},
        {1243, 1230, "-5", "\"Rudder CORD2R\" holds -5, which names no CORD2R card of the model"},
    };
    for (const auto& c : cases) {
        const QString kept = edit(c.field)->text();
        edit(c.field)->setText(QString::fromUtf8(c.text));
        edit(1231)->clear();
        program->ui.messages.clear();
        click(c.command);
        settle();
        QCOMPARE(program->ui.messages.size(), std::size_t(1));
        QVERIFY2(program->ui.messages[0].text.startsWith(QString::fromUtf8(c.told)),
                 qPrintable(program->ui.messages[0].text));
        QVERIFY2(edit(1231)->text().isEmpty(), c.text);  // nothing computed
        edit(c.field)->setText(kept);
    }
    click(1237);
    QCOMPARE(edit(1231)->text(), b2);
}

void HingeMomentPanelTest::applyWithNothingToCopySaysSo()
{
    auto* list = program->control<QListWidget>(HingeMoment, 1052);
    auto* left = program->control<QRadioButton>(HingeMoment, 1240);
    auto* right = program->control<QRadioButton>(HingeMoment, 1241);
    for (QRadioButton* radio : {left, right}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    const QString card = edit(1215)->text();
    list->setCurrentRow(1);
    click(1213);
    left->click();
    list->clear();  // a model without CORD2R cards
    click(1213);
    QCOMPARE(edit(1215)->text(), card);
    QCOMPARE(program->ui.messages.size(), std::size_t(2));
    QCOMPARE(program->ui.messages[0].text, QStringLiteral("Choose \"Left\" or \"Right\": APPLY changes nothing."));
    QCOMPARE(program->ui.messages[1].text,
             QStringLiteral("The model has no CORD2R card to choose: APPLY changes nothing."));

    // Before any model there is no card to choose because there is no model.
    Program fresh;
    fresh.showTab(HingeMoment);
    fresh.control<QRadioButton>(HingeMoment, 1240)->click();
    const QString unread = fresh.control<QLineEdit>(HingeMoment, 1215)->text();
    fresh.click(HingeMoment, 1213);
    QCOMPARE(fresh.ui.messages.size(), std::size_t(1));
    QCOMPARE(fresh.ui.messages[0].text, QStringLiteral("Read an aerodynamic model first."));
    QCOMPARE(fresh.control<QLineEdit>(HingeMoment, 1215)->text(), unread);
}

void HingeMomentPanelTest::applyCopiesTheChosenCard()
{
    auto* list = program->control<QListWidget>(HingeMoment, 1052);
    QVERIFY(list->count() >= 2);
    list->setCurrentRow(1);
    program->control<QRadioButton>(HingeMoment, 1241)->click();
    click(1213);  // surface 0: the right aileron field
    QCOMPARE(edit(1217)->text(), list->item(1)->text());
}

// After the model is read again the tab shows what the new model holds: its
// sizes and factors, and no rows or targets computed for the old one.
void HingeMomentPanelTest::aNewModelDropsTheOldRows()
{
    click(1237);
    edit(1289)->setText(QStringLiteral("2.5"));
    QVERIFY(!edit(1231)->text().isEmpty());
    QVERIFY(!edit(1265)->text().isEmpty());  // the targets COMPUTE filled
    program->showTab(gui::tab::AeroModel);
    QVERIFY(testing_support::readExampleAircraft(*program));
    program->showTab(HingeMoment);
    for (int id : {1214, 1231, 1259, 1261, 1216, 1232, 1260, 1262, 1218, 1235, 1238, 1248, 1281, 1288, 1249, 1265,
                   1266, 1270, 1271, 1285, 1286})
        QVERIFY2(edit(id)->text().isEmpty(), qPrintable(QString::number(id)));
    QCOMPARE(edit(1289)->text(), QStringLiteral("  1.0000"));
    click(1237);
    QVERIFY(!edit(1231)->text().isEmpty());
}

// A model without aileron, elevator or rudder boxes leaves ADJUST nothing to
// fit: it says so, and neither the fit nor the chain through APPLY WKK and
// COMPUTE touches the model.
void HingeMomentPanelTest::adjustWithoutControlSurfacesSaysSo()
{
    aero::AeroModelData& model = program->model;
    program->showTab(gui::tab::AeroModel);
    QVERIFY(testing_support::readAircraft(*program, QStringLiteral(FIXTURES_DIR "/aero/two_caero.dat")));
    QCOMPARE(model.boxes.size(), std::size_t(6));
    // Its vertical panel is a rudder: taken out of the component.
    testing_support::choose(program->control<QComboBox>(gui::tab::AeroModel, 1006), int(Rudder));
    program->click(gui::tab::AeroModel, 1010);
    const auto n = alglib::ae_int_t(model.boxes.size());
    model.correctionFactors[0][aero::casecol::AileronAsy] = 0.5;  // a column COMPUTE would copy over
    aero::applyCorrectionFactors(model);
    program->showTab(HingeMoment);
    settle();
    const alglib::real_2d_array factors = model.correctionFactors, cp = model.correctedCp;
    const std::uint32_t selectedCase = model.selectedCase;
    program->ui.messages.clear();

    click(1243);
    settle();
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QCOMPARE(program->ui.messages[0].text,
             QStringLiteral("The model has no aileron, elevator or rudder boxes: ADJUST has nothing to fit."));
    QCOMPARE(model.selectedCase, selectedCase);
    QVERIFY(edit(1231)->text().isEmpty());
    for (alglib::ae_int_t b = 0; b < n; ++b)
        for (alglib::ae_int_t c = 0; c < factors.cols(); ++c) {
            QCOMPARE(model.correctionFactors[b][c], factors[b][c]);
            QCOMPARE(model.correctedCp[b][c], cp[b][c]);
        }
    program->ui.messages.clear();
    QVERIFY(testing_support::readExampleAircraft(*program));
}

// The fixture with its wing panel made a left aileron: an aileron and a
// rudder without tabs, whose tab fields are closed and empty. ADJUST fits the
// aileron alone to its target.
void HingeMomentPanelTest::aSurfaceWithoutATabIsFittedAlone()
{
    QTemporaryDir folder;
    QFile fixture(QStringLiteral(FIXTURES_DIR "/aero/two_caero.dat"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QByteArray text = fixture.readAll();
    const QByteArray rightTip = "+CA1    0.0     0.0     0.0     2.0     1.0     4.0 ";
    QVERIFY(text.contains("RangeWingI") && text.contains(rightTip));
    text.replace("RangeWingI", "RangeAilI ");
    text.replace(rightTip, "+CA1    0.0     0.0     0.0     2.0     1.0     -4.0");
    QFile aileron(folder.filePath(QStringLiteral("aileron.dat")));
    QVERIFY(aileron.open(QIODevice::WriteOnly));
    QVERIFY(aileron.write(text) == text.size());
    aileron.close();
    program->showTab(gui::tab::AeroModel);
    QVERIFY(testing_support::readAircraft(*program, aileron.fileName()));
    program->showTab(HingeMoment);
    settle();
    for (int id : {1289, 1292})
        QVERIFY(!edit(id)->isReadOnly());
    for (int id : {1275, 1295})
        QVERIFY(edit(id)->isReadOnly() && edit(id)->text().isEmpty());
    click(1237);
    const double b2 = fieldValue(edit(1231));
    QVERIFY(b2 != 0.0);
    const double target = 1.2 * b2;
    edit(1265)->setText(QString::number(target, 'f', 5));
    program->ui.messages.clear();

    click(1243);
    settle();
    QVERIFY2(program->ui.messages.empty(), qPrintable(program->ui.messages.empty() ? QString()
                                                                                   : program->ui.messages[0].text));
    QVERIFY2(std::fabs(fieldValue(edit(1231)) - target) <= 1e-4 * std::fabs(target) + 5e-5,
             qPrintable(edit(1231)->text()));
    QVERIFY2(std::fabs(fieldValue(edit(1289)) - 1.2) <= 2e-4, qPrintable(edit(1289)->text()));  // B2 is linear in it
    for (int id : {1275, 1295})
        QVERIFY(edit(id)->text().isEmpty());
    program->ui.messages.clear();
    QVERIFY(testing_support::readExampleAircraft(*program));
}

QTEST_MAIN(HingeMomentPanelTest)
#include "test_hinge_moment_panel.moc"
