// The Global Adjust tab driven through its controls on the example aircraft:
// its result rows against the core's sums, the control-surface rows before and
// after a hinge moment tags their axis, the CL and CM targets and their skips,
// and the compatible case links of "CALCULATE".

#include <cmath>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest>

#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/global_coefficients.h"
#include "aero/hinge_moments.h"
#include "gui/private_messages.h"
#include "model/components.h"
#include "tests/gui/example_aircraft.h"
#include "tests/gui/program_fixture.h"

using gui::tab::GlobalAdjust;
using testing_support::Program;
using namespace aero::component;

namespace {

double fieldValue(QLineEdit* edit)
{
    return edit->text().trimmed().toDouble();
}

}  // namespace

class GlobalAdjustPanelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase() { program.reset(); }

    void referenceDataChangesOnlyWhereTyped();
    void calculateRowsEqualTheCoreSums();
    void controlSurfaceRowsWaitForAHingeAxis();
    void targetsAreReachedForCheckedComponentsOnly();
    void aTargetTheLinkUndoesIsTold();
    void refusedTargetsChangeNothing();
    void unselectKeepsTheCasesApart();
    void adjustedRowsAreThoseCalculateShows();
    void aNewBoxModelEmptiesTheRows();

private:
    QLineEdit* edit(int id) { return program->control<QLineEdit>(GlobalAdjust, id); }
    QCheckBox* check(int id) { return program->control<QCheckBox>(GlobalAdjust, id); }
    void click(int id) { program->click(GlobalAdjust, id); }
    static void settle() { QCoreApplication::processEvents(); }
    // Every result field, by name, as the tab shows it.
    QStringList rowTexts() const
    {
        QStringList texts;
        for (const QLineEdit* field : program->window.controlPanel(GlobalAdjust)->findChildren<QLineEdit*>())
            if (field->isReadOnly())
                texts << field->objectName() + QLatin1Char('=') + field->text();
        return texts;
    }
    double sum(std::initializer_list<aero::ComponentCode> codes, int selector, bool moment) const
    {
        double total = 0;
        for (aero::ComponentCode code : codes) {
            double f = 0, m = 0;
            aero::integrateCaseCoefficients(program->model, code, selector, f, m);
            total += moment ? m : f;
        }
        return total;
    }

    std::unique_ptr<Program> program;
};

// Once for all tests: the example read, unit-case pressures of minus the
// identity as AIC (quicker than a generated one), the tab shown.
void GlobalAdjustPanelTest::initTestCase()
{
    program = std::make_unique<Program>();
    QVERIFY(testing_support::readExampleAircraft(*program));
    program->window.tabBar()->setCurrentIndex(GlobalAdjust);
    settle();
}

// Factors of 1, no hinge axis tagged, every case compatible, no component
// checked, no target, and a fresh activation.
void GlobalAdjustPanelTest::init()
{
    aero::AeroModelData& model = program->model;
    testing_support::resetCorrectionFactors(model);
    for (aero::Cord2rCard& card : model.cord2rCards)
        card.hingeComponent = 0;
    for (int id : {1206, 1166, 1167, 1208, 1207, 1169, 1170, 1173, 1174})
        check(id)->setChecked(false);
    for (int id : {1197, 1193, 1178, 1155, 1143, 1192, 1199, 1184, 1161, 1149, 1202, 1211, 1212, 1152, 1146,
                   1216, 1204, 1160, 1183, 1190, 1224, 1185, 1221, 1214})
        edit(id)->clear();
    click(1131);
    gui::postPrivateMessage(program->window.controlPanel(GlobalAdjust), gui::PrivateMessage::TabActivated);
    settle();
    program->ui.messages.clear();
}

// The fields show the reference data with three decimals; "CALCULATE" keeps
// the model's own values unless a field was typed over.
void GlobalAdjustPanelTest::referenceDataChangesOnlyWhereTyped()
{
    aero::AeroModelData& model = program->model;
    const auto references = model.referenceValues;
    const double chord = references[aero::refvalue::ChordRef];
    QCOMPARE(edit(1129)->text(), QString::asprintf("%8.3f", chord));
    QVERIFY(QString::number(chord) != edit(1129)->text().trimmed());  // the field rounds it
    click(1104);
    QVERIFY(model.referenceValues == references);

    edit(1200)->setText(QStringLiteral("10,5"));
    click(1104);
    QCOMPARE(model.referenceValues[aero::refvalue::XRef], 10.5);
    QCOMPARE(model.referenceValues[aero::refvalue::ChordRef], chord);
    model.referenceValues = references;

    // A field that holds no number stops the command before it changes anything.
    edit(1129)->setText(QStringLiteral("abc"));
    edit(1127)->clear();
    click(1104);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QVERIFY(edit(1127)->text().isEmpty());
}

void GlobalAdjustPanelTest::calculateRowsEqualTheCoreSums()
{
    click(1104);
    const struct {
        int id;
        std::initializer_list<aero::ComponentCode> codes;
        int selector;
        bool moment;
    } rows[] = {
        {1127, {AllAircraft}, 0, false},
        {1181, {Wing, Aileron, AileronTab, Winglet}, 0, false},
        {1159, {Wing, Aileron, AileronTab, Winglet, HorizontalFuselage}, 0, false},
        {1126, {AllAircraft}, 0, true},
        {1139, {HorizontalTail, Elevator, ElevatorTab}, 0, false},
        {1133, {AllAircraft}, 1, false},
        {1145, {VerticalTail, Rudder, RudderTab}, 1, false},
        {1163, {HorizontalTail, Elevator, ElevatorTab}, aero::betaRollingMomentSelector, true},
        {1147, {AllAircraft}, 7, false},
        {1201, {AllAircraft}, 14, true},
        {1222, {VerticalTail, Rudder, RudderTab}, 15, true},
        {1232, {AllAircraft}, 16, true},
    };
    for (const auto& r : rows) {
        const char* format = r.id == 1163 ? "%8.4f" : "%8.3f";
        QCOMPARE(edit(r.id)->text(), QString::asprintf(format, sum(r.codes, r.selector, r.moment)));
    }
    QVERIFY(fieldValue(edit(1127)) != 0.0);
}

void GlobalAdjustPanelTest::controlSurfaceRowsWaitForAHingeAxis()
{
    click(1104);
    for (int id : {1162, 1168, 1141, 1187, 1164, 1134})
        QVERIFY2(edit(id)->text().isEmpty(), qPrintable(QString::number(id)));

    // A hinge moment of the elevator about the model's first CORD2R card tags it.
    aero::AeroModelData& model = program->model;
    QVERIFY(!model.cord2rCards.empty());
    aero::computeHingeMoment(model, Elevator, aero::casecol::ElevatorSym, model.cord2rCards[0].cid, 'l', 1.0, 1.0);
    click(1104);
    const auto& n = model.cord2rCards[0].axis1;
    const double lever = std::sqrt(n[1] * n[1] + n[2] * n[2]);
    QCOMPARE(edit(1187)->text(),
             QString::asprintf("%8.3f", lever * sum({HorizontalTail, Elevator, ElevatorTab}, 4, false)));
    QVERIFY(edit(1162)->text().isEmpty());

    // Its target asks for the hinge moments of the surfaces that have none.
    check(1206)->setChecked(true);
    edit(1211)->setText(QStringLiteral("0.1"));
    click(1106);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QVERIFY(program->ui.messages[0].text.contains(QStringLiteral("compute the hinge moment first")));
}

// The compatible links would copy ALFA's factors over the adjusted PITCH
// column: the cases are kept apart.
void GlobalAdjustPanelTest::targetsAreReachedForCheckedComponentsOnly()
{
    click(1136);
    click(1104);
    const double fuselage = fieldValue(edit(1196));
    const double wing = fieldValue(edit(1181));
    const double fuselageMoment = fieldValue(edit(1188));
    QVERIFY(wing != 0.0 && fuselage != 0.0 && fuselageMoment != 0.0);
    edit(1204)->setText(QString::number(1.05 * fuselage, 'f', 4));
    edit(1197)->setText(QString::number(1.05 * wing, 'f', 4));  // WING stays unchecked
    edit(1192)->setText(QString::number(1.05 * fuselageMoment, 'f', 4));
    check(1208)->setChecked(true);
    click(1106);
    click(1107);
    settle();
    click(1104);
    QVERIFY2(std::abs(fieldValue(edit(1196)) - 1.05 * fuselage) <= 1e-3, qPrintable(edit(1196)->text()));
    QVERIFY2(std::abs(fieldValue(edit(1188)) - 1.05 * fuselageMoment) <= 1e-3, qPrintable(edit(1188)->text()));
    QCOMPARE(fieldValue(edit(1181)), wing);
    QVERIFY2(program->ui.messages.empty(),
             qPrintable(program->ui.messages.empty() ? QString() : program->ui.messages[0].text));
}

// With every case compatible, the link that follows CL copies the fuselage's
// ALFA factors over the PITCH ones it scaled: CALCULATE shows the row as it
// was, and CL says so rather than nothing.
void GlobalAdjustPanelTest::aTargetTheLinkUndoesIsTold()
{
    click(1104);
    const double fuselage = fieldValue(edit(1196));
    QVERIFY(fuselage != 0.0);
    const double target = 1.05 * fuselage;
    edit(1204)->setText(QString::number(target, 'f', 4));
    check(1208)->setChecked(true);
    click(1106);
    settle();
    click(1104);
    QCOMPARE(fieldValue(edit(1196)), fuselage);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    const QString told = program->ui.messages[0].text;
    const QString expected = QString::asprintf(
        "Targets not reached within 0.1 %%:\nCL - TRIM PITCH, FUS: %.4f reached for the target %.4f; \"Compatible\" "
        "copies the factors of the linked cases into PITCH.",
        sum({HorizontalFuselage}, aero::casecol::Pitch, false), fieldValue(edit(1204)));
    QVERIFY2(told == expected, qPrintable(told));
}

// A target that is no number, or a checked component without a target:
// told, and no factor changes nor any case is linked.
void GlobalAdjustPanelTest::refusedTargetsChangeNothing()
{
    click(1104);
    const QString wing = edit(1181)->text();
    aero::AeroModelData& model = program->model;
    alglib::ae_int_t wingBox = 0;
    while (model.boxes[std::size_t(wingBox)].componentCode != Wing)
        ++wingBox;
    model.correctionFactors[wingBox][aero::casecol::Alfa] = 1.5;  // a link would copy it into PITCH
    check(1206)->setChecked(true);
    const struct {
        const char* target;
        const char* told;
    } cases[] = {
        {"abc", "\"CL - TRIM ALFA WING\" holds \"abc\", which is not a number."},
        {"0", "WING is checked, but no target of it for CL holds a number other than 0"},
        {"", "WING is checked, but no target of it for CL holds a number other than 0"},
        // Without the wing's reference curve the rule cannot scale it.
        {"3.8", "The WING has no reference spanwise CL curve"},
    };
    for (const auto& c : cases) {
        program->ui.messages.clear();
        edit(1197)->setText(QString::fromUtf8(c.target));
        click(1106);
        settle();
        QCOMPARE(program->ui.messages.size(), std::size_t(1));
        QVERIFY2(program->ui.messages[0].text.startsWith(QString::fromUtf8(c.told)),
                 qPrintable(program->ui.messages[0].text));
        QCOMPARE(model.correctionFactors[wingBox][aero::casecol::Pitch], 1.0);
        // The rows stay those of the last "CALCULATE", not of the factors now held.
        QCOMPARE(edit(1181)->text(), wing);
    }
    model.correctionFactors[wingBox][aero::casecol::Alfa] = 1.0;
    click(1104);
    QCOMPARE(edit(1181)->text(), wing);
}

// A factor changed in ALFA reaches PITCH only while the boxes are checked.
void GlobalAdjustPanelTest::unselectKeepsTheCasesApart()
{
    aero::AeroModelData& model = program->model;
    alglib::ae_int_t wingBox = 0;
    while (model.boxes[std::size_t(wingBox)].componentCode != Wing)
        ++wingBox;
    click(1136);
    model.correctionFactors[wingBox][aero::casecol::Alfa] = 1.5;
    click(1104);
    QCOMPARE(model.correctionFactors[wingBox][aero::casecol::Pitch], 1.0);
    click(1131);
    click(1104);
    QCOMPARE(model.correctionFactors[wingBox][aero::casecol::Pitch], 1.5);

    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
        edit(1197)->setText(QStringLiteral("0.9"));
        check(1206)->setChecked(true);
        program->window.grab().save(qEnvironmentVariable("SCREENSHOT_DIR") + "/global_adjust.png");
    }
}

// After every kind of rule that changes factors the rows are those a press of
// "CALCULATE" then shows, the adjusted row on its target.
void GlobalAdjustPanelTest::adjustedRowsAreThoseCalculateShows()
{
    // A generated AIC: the tail has its share of the elevator's case, which
    // the lever-factor rule scales.
    program->showTab(gui::tab::AeroModel);
    program->click(gui::tab::AeroModel, 1029);
    program->showTab(GlobalAdjust);
    aero::AeroModelData& model = program->model;
    aero::computeHingeMoment(model, Elevator, aero::casecol::ElevatorSym, model.cord2rCards[0].cid, 'l', 1.0, 1.0);
    click(1136);  // no case linked over the one adjusted
    const struct {
        const char* rule;
        int check, target, row, command;
    } rules[] = {
        {"HTAIL, HTAIL LOCAL", 1166, 1146, 1140, 1106},
        {"HTAIL, ELEVATOR (lever factor)", 1166, 1212, 1187, 1106},
        {"HTAIL, PITCH", 1166, 1190, 1191, 1106},
        {"VTAIL, YAW", 1167, 1214, 1215, 1106},
        {"FUS HOR, PITCH", 1208, 1204, 1196, 1106},
        {"FUS VERT, BETA", 1207, 1199, 1195, 1106},
        {"FUS HOR, CM", 1208, 1192, 1188, 1107},
    };
    QCOMPARE(rowTexts().size(), aero::globalRowCount);
    for (const auto& r : rules) {
        testing_support::resetCorrectionFactors(model);
        click(1104);
        const double target = 1.05 * fieldValue(edit(r.row));
        QVERIFY2(target != 0.0, r.rule);
        edit(r.target)->setText(QString::number(target, 'f', 4));
        check(r.check)->setChecked(true);
        click(r.command);
        settle();
        const QStringList shown = rowTexts();
        QVERIFY2(std::abs(fieldValue(edit(r.row)) - target) <= 1e-3, qPrintable(r.rule + (" " + edit(r.row)->text())));
        click(1104);
        QVERIFY2(rowTexts() == shown, r.rule);
        check(r.check)->setChecked(false);
        edit(r.target)->clear();
    }
    QVERIFY2(program->ui.messages.empty(),
             qPrintable(program->ui.messages.empty() ? QString() : program->ui.messages[0].text));
    QVERIFY(testing_support::readExampleAircraft(*program));
}

// The rows computed for the boxes of before go with them when the model is
// read again or a division applied, even once the new boxes have pressures;
// the typed targets stay.
void GlobalAdjustPanelTest::aNewBoxModelEmptiesTheRows()
{
    edit(1197)->setText(QStringLiteral("3.8"));
    for (const bool divided : {false, true}) {
        click(1104);
        QVERIFY(!edit(1127)->text().isEmpty());
        program->showTab(gui::tab::AeroModel);
        if (divided) {
            // The first wing panel in 4 chordwise divisions instead of 8.
            const std::size_t boxes = program->model.boxes.size();
            program->control<QRadioButton>(gui::tab::AeroModel, 1046)->click();
            auto* caero = program->control<QComboBox>(gui::tab::AeroModel, 1030);
            testing_support::choose(caero, caero->findText(QStringLiteral(" 1200001")));
            testing_support::choose(program->control<QComboBox>(gui::tab::AeroModel, 1034), 3);
            program->click(gui::tab::AeroModel, 1042);
            QCOMPARE(program->model.boxes.size(), boxes - 24);
        } else {
            QVERIFY(testing_support::readExampleAircraft(*program));
        }
        program->ui.messages.clear();
        program->showTab(GlobalAdjust);
        for (const QString& row : rowTexts())
            QVERIFY2(row.endsWith(QLatin1Char('=')), qPrintable(row));
        QCOMPARE(edit(1197)->text(), QStringLiteral("3.8"));
    }
    QVERIFY(testing_support::readExampleAircraft(*program));
    program->showTab(GlobalAdjust);
    click(1104);
    QVERIFY(!edit(1127)->text().isEmpty());
    edit(1197)->clear();
}

QTEST_MAIN(GlobalAdjustPanelTest)
#include "test_global_adjust_panel.moc"
