// The Pressure Adjust tab driven through its controls on the example aircraft
// with wing reference data: the strip list, the factor commands and their
// refusals, the compatible case links, the overlays of its view, the curve
// panel and its table exports; the list of a model read again.

#include <algorithm>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/steady_comparison_tables.h"
#include "aero/strip_box_sets.h"
#include "gui/curve_panel.h"
#include "gui/private_messages.h"
#include "model/components.h"
#include "model/strips.h"
#include "tests/gui/command_watch.h"
#include "tests/gui/example_aircraft.h"
#include "tests/gui/program_fixture.h"

using gui::tab::AeroModel;
using gui::tab::PressureAdjust;
using testing_support::choose;
using testing_support::Program;

namespace {

const QString exampleModel =
    QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/aero_model.dat");
const QString referenceFolder = QStringLiteral(FIXTURES_DIR "/reference/");

}  // namespace

class PressureAdjustPanelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase() { program.reset(); }

    void activationListsTheWingStripsAsTheCore();
    void factorCommandsGiveTheExpectedFactors_data();
    void factorCommandsGiveTheExpectedFactors();
    void wkkRangeThatFlipsOrEmptiesIsRefused();
    void panelCommandsTakeATypedCaeroId();
    void panelRowsStayChosenForTheNextCommand();
    void valuesOfZeroOrLessAreRefused();
    void spanXcpOnAnEngineIsRefused();
    void settlingFitEndsAndReports();
    void cancelledSpanFitKeepsFactorsAndList();
    void listClickShowsTheBoxOrAsksForOne();
    void compatibleBoxesLinkTheCaseColumns();
    void viewDrawsTheOverlaysSwitchedOn();
    void curvePanelShowsTheCurvesAndExportsTheTables();
    void aModelReadAgainListsNoPressures();

private:
    QComboBox* combo(int id) { return program->control<QComboBox>(PressureAdjust, id); }
    QLineEdit* edit(int id) { return program->control<QLineEdit>(PressureAdjust, id); }
    QCheckBox* check(int id) { return program->control<QCheckBox>(PressureAdjust, id); }
    QTreeWidget* list() { return program->control<QTreeWidget>(PressureAdjust, 1102); }
    void click(int id) { program->click(PressureAdjust, id); }
    // Runs what the last command posted (trim flags, curve redraws).
    static void settle() { QCoreApplication::processEvents(); }
    double factor(std::size_t box, int column = 0) const
    {
        return program->model.correctionFactors[alglib::ae_int_t(box)][column];
    }
    bool pressuresFollowFactors() const;

    std::unique_ptr<Program> program;
};

// Once for all tests (the window and its views take seconds to make): the
// example read on the AeroModel tab, unit-case pressures of minus the identity
// as AIC (quicker than a generated one, and lifting as well), the wing's DCP,
// CL and XCP read, then the Pressure Adjust tab shown.
void PressureAdjustPanelTest::initTestCase()
{
    program = std::make_unique<Program>();
    program->ui.files.push_back(exampleModel);
    program->click(AeroModel, 1003);
    program->click(AeroModel, 1014);
    aero::AeroModelData& model = program->model;
    const auto n = alglib::ae_int_t(model.boxes.size());
    model.aic.setlength(n, n);
    for (alglib::ae_int_t i = 0; i < n; ++i)
        for (alglib::ae_int_t j = 0; j < n; ++j)
            model.aic[i][j] = i == j ? -1.0 : 0.0;
    QVERIFY(aero::buildUnitCaseCp(model));
    aero::applyCorrectionFactors(model);
    testing_support::readWingReferences(*program, referenceFolder);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    program->window.tabBar()->setCurrentIndex(PressureAdjust);
    settle();
}

// Each test starts from factors of 1, the initial WKK range, every case
// compatible, the 3-D view shown and a fresh activation of the tab.
void PressureAdjustPanelTest::init()
{
    aero::AeroModelData& model = program->model;
    testing_support::resetCorrectionFactors(model);
    edit(1106)->setText(QStringLiteral("0.40"));
    edit(1107)->setText(QStringLiteral("3.00"));
    click(1131);
    program->control<QRadioButton>(PressureAdjust, 1289)->click();
    gui::postPrivateMessage(program->window.controlPanel(PressureAdjust), gui::PrivateMessage::TabActivated);
    settle();
    program->ui.messages.clear();
}

// In the case shown; the compatible links change other columns' factors only.
bool PressureAdjustPanelTest::pressuresFollowFactors() const
{
    const aero::AeroModelData& model = program->model;
    const auto c = alglib::ae_int_t(model.selectedCase);
    for (alglib::ae_int_t b = 0; b < alglib::ae_int_t(model.boxes.size()); ++b)
        if (model.correctedCp[b][c] != model.unitCp[b][c] * model.correctionFactors[b][c])
            return false;
    return true;
}

void PressureAdjustPanelTest::activationListsTheWingStripsAsTheCore()
{
    const aero::AeroModelData& model = program->model;
    for (int id : {1006, 1242, 1116, 1126, 1123, 1124})
        QVERIFY2(program->control(PressureAdjust, id)->isEnabled(), qPrintable(QString::number(id)));
    QCOMPARE(model.selectedComponent, 1u);
    QCOMPARE(combo(1006)->currentText(), QStringLiteral("WING"));
    QCOMPARE(combo(1242)->itemText(2), QStringLiteral("AILERON LEFT"));
    QCOMPARE(edit(1036)->text(), QStringLiteral("     400"));  // the boxes, not one more
    QCOMPARE(edit(1041)->text().trimmed().toUInt(), model.stripCount);
    QCOMPARE(combo(1113)->count(), int(model.stripCount));
    QVERIFY(check(1125)->isChecked());
    QVERIFY(program->window.displayToggles().showBoxEdges);

    choose(combo(1113), 1);  // strip 2
    QCOMPARE(model.selectedStrip, 1u);
    const std::vector<std::size_t> boxes =
        aero::stripBoxes(model, aero::StripBoxSet::List, aero::stripStation(model, 1));
    QVERIFY(boxes.size() > 8);  // wing, aileron and tab boxes of the strip
    QCOMPARE(list()->topLevelItemCount(), int(boxes.size()));
    QCOMPARE(model.stripListRows.size(), boxes.size());
    for (int row = 0; row < list()->topLevelItemCount(); ++row) {
        for (int column = 0; column < 6; ++column)
            QCOMPARE(list()->topLevelItem(row)->text(column),
                     QString::fromStdString(model.stripListRows[std::size_t(row)][std::size_t(column)]));
        QCOMPARE(list()->topLevelItem(row)->text(0).trimmed().toUInt(), model.boxes[boxes[std::size_t(row)]].id);
    }
    QCOMPARE(program->glView.pivotY, float(model.selectionCentroid[1]));
    QVERIFY(program->glView.pivotY < 0.0f);

    // Another case shows the first strip again, and the strip list says so.
    choose(combo(1242), 4);
    QCOMPARE(model.selectedStrip, 0u);
    QCOMPARE(combo(1113)->currentIndex(), 0);
}

void PressureAdjustPanelTest::factorCommandsGiveTheExpectedFactors_data()
{
    QTest::addColumn<int>("component");
    QTest::addColumn<int>("valueEdit");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("field");  // named in the note of a clamp
    QTest::newRow("panel value 5") << 1 << 1115 << "5" << 1114 << "0.40" << "3.00" << 3.0 << "Panel Value";
    QTest::newRow("panel scale 1,5") << 1 << 1165 << "1,5" << 1166 << "0.40" << "3.00" << 1.5 << "Panel Scale";
    QTest::newRow("strip value") << 1 << 1134 << "2.5" << 1133 << "0.40" << "3.00" << 2.5 << "Strip Value";
    QTest::newRow("narrow range") << 1 << 1139 << "0.5" << 1138 << "1.2" << "2" << 1.2 << "Component Value";
    QTest::newRow("component scale") << 1 << 1137 << "2" << 1135 << "0.40" << "3.00" << 2.0 << "Component Scale";
    QTest::newRow("all aircraft value") << 0 << 1139 << "2" << 1138 << "0.40" << "3.00" << 2.0 << "Component Value";
}

// The boxes each command takes get the expected factor in the case shown;
// every other box and, with no compatible case, every other column keeps 1.
// A value the WKK range clamps is told.
void PressureAdjustPanelTest::factorCommandsGiveTheExpectedFactors()
{
    QFETCH(int, component);
    QFETCH(int, valueEdit);
    QFETCH(QString, value);
    QFETCH(int, button);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(double, expected);
    QFETCH(QString, field);
    aero::AeroModelData& model = program->model;
    const aero::ComponentCode code = model.boxes[7].componentCode;
    model.boxes[7].componentCode = aero::component::AllAircraft;  // one box of no component
    const auto restore = qScopeGuard([&] { model.boxes[7].componentCode = code; });
    click(1136);  // no compatible case
    choose(combo(1006), component);
    choose(combo(1113), 1);

    // The command's box set, by box index.
    std::vector<bool> taken(model.boxes.size(), false);
    if (button == 1114 || button == 1166) {
        for (int row : {0, 2}) {
            list()->topLevelItem(row)->setSelected(true);
            taken[aero::findBoxIndex(model, list()->topLevelItem(row)->text(0).trimmed().toUInt())] = true;
        }
    } else if (button == 1133) {
        for (std::int32_t id : model.selectedBoxIds)
            taken[aero::findBoxIndex(model, std::uint32_t(id))] = true;
    } else {
        for (std::size_t b = 0; b < model.boxes.size(); ++b)
            taken[b] = model.boxes[b].componentCode == std::uint32_t(component);
    }
    edit(1106)->setText(minimum);
    edit(1107)->setText(maximum);
    edit(valueEdit)->setText(value);
    click(button);
    settle();

    const auto held = std::count(taken.begin(), taken.end(), true);
    if (expected == QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble()) {
        QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    } else {
        QCOMPARE(int(program->ui.messages.size()), 1);
        QCOMPARE(lastMessage(*program),
                 QStringLiteral("\"%1\" %2 puts %3 factors outside the WKK range %4 to %5: they are held at %6.")
                     .arg(field, value)
                     .arg(held)
                     .arg(minimum.toDouble(), 0, 'f', 2)
                     .arg(maximum.toDouble(), 0, 'f', 2)
                     .arg(expected, 0, 'f', 2));
    }
    const double others = std::min(std::max(1.0, minimum.toDouble()), maximum.toDouble());
    for (std::size_t b = 0; b < model.boxes.size(); ++b) {
        QCOMPARE(factor(b), taken[b] ? expected : others);
        QCOMPARE(factor(b, 16), 1.0);
    }
    QVERIFY(pressuresFollowFactors());
}

// Each factor command reads the range first: one that would flip or wipe out
// the pressures, that no factor fits in, that pins every factor to one value
// or that is not a number, stops it before any change, and the edits show the
// range that stays in force.
void PressureAdjustPanelTest::wkkRangeThatFlipsOrEmptiesIsRefused()
{
    const QString stays = QStringLiteral(": it stays 0.40 to 3.00 and the factors are unchanged.");
    const struct {
        const char* minimum;
        const char* maximum;
        int button;
        QString told;
    } ranges[] = {
        {"5", "3", 1138, "The WKK range's \"Minimum\" 5 is not below its \"Maximum\" 3" + stays},
        {"0.4", "0,4", 1108, "The WKK range's \"Minimum\" 0.4 is not below its \"Maximum\" 0.4" + stays},
        {"0.4", "-1", 1138, "The WKK range must be positive (\"Minimum\" 0.4, \"Maximum\" -1)" + stays},
        {"-0,5", "3", 1108, "The WKK range must be positive (\"Minimum\" -0.5, \"Maximum\" 3)" + stays},
        {"0.4", "3,5x", 1138, "\"Maximum\" holds \"3,5x\", which is not"},
    };
    aero::AeroModelData& model = program->model;
    for (const auto& r : ranges) {
        program->ui.messages.clear();
        model.correctionFactors[0][0] = 9.0;  // a clamp would show
        edit(1139)->setText(QStringLiteral("2"));
        edit(1106)->setText(QString::fromUtf8(r.minimum));
        edit(1107)->setText(QString::fromUtf8(r.maximum));
        click(r.button);
        settle();
        QCOMPARE(int(program->ui.messages.size()), 1);
        QVERIFY2(lastMessage(*program).startsWith(r.told), qPrintable(lastMessage(*program)));
        QCOMPARE(factor(0), 9.0);
        QCOMPARE(factor(1), 1.0);
        QCOMPARE(model.wkkRangeMax, 3.0);
        QCOMPARE(edit(1106)->text(), QStringLiteral("0.40"));
        QCOMPARE(edit(1107)->text(), QStringLiteral("3.00"));
    }

    // A range in force with more decimals is shown with all of them.
    edit(1106)->setText(QStringLiteral("0,405"));
    click(1108);
    edit(1107)->setText(QStringLiteral("x"));
    click(1108);
    QCOMPARE(model.wkkRangeMin, 0.405);
    QCOMPARE(edit(1106)->text(), QStringLiteral("0.405"));
    QCOMPARE(edit(1107)->text(), QStringLiteral("3.00"));
}

// A box id typed into "CAERO" is the box of the "Panel" commands when no row
// is selected; typing clears the selection. The field holds the list's ids.
void PressureAdjustPanelTest::panelCommandsTakeATypedCaeroId()
{
    aero::AeroModelData& model = program->model;
    QLineEdit* caero = edit(1030);
    QVERIFY(!caero->isReadOnly());
    QVERIFY(caero->width() > caero->fontMetrics().horizontalAdvance(list()->topLevelItem(0)->text(0)));

    click(1136);  // no compatible case
    list()->topLevelItem(0)->setSelected(true);
    const std::size_t selected = aero::findBoxIndex(model, list()->topLevelItem(0)->text(0).trimmed().toUInt());
    const std::size_t typed = aero::findBoxIndex(model, 2010001);  // an elevator box, in no wing strip
    QVERIFY(typed < model.boxes.size());
    caero->clear();
    QTest::keyClicks(caero, QStringLiteral("2010001"));
    QVERIFY(list()->selectedItems().isEmpty());
    edit(1115)->setText(QStringLiteral("2.5"));
    click(1114);
    settle();
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    QCOMPARE(factor(typed), 2.5);
    QCOMPARE(factor(selected), 1.0);

    edit(1165)->setText(QStringLiteral("2"));
    click(1166);  // Panel Scale
    QCOMPARE(factor(typed), 3.0);  // 2.5 x 2, held at the maximum

    QTest::keyClicks(caero, QStringLiteral("9"));  // 20100019: no such box
    click(1114);
    QCOMPARE(lastMessage(*program), QStringLiteral("No box has the id 20100019."));
    QCOMPARE(factor(typed), 3.0);

    // The id a click shows is no command's box once the row is deselected:
    // with no box chosen the command says so and changes nothing.
    const QTreeWidgetItem* second = list()->topLevelItem(1);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(second).center());
    QCOMPARE(caero->text(), second->text(0));
    list()->clearSelection();
    program->ui.messages.clear();
    model.correctionFactors[0][0] = 9.0;  // a clamp would show
    click(1114);
    QCOMPARE(int(program->ui.messages.size()), 1);
    QCOMPARE(lastMessage(*program), QStringLiteral("\"Panel Value\" acts on no box: select rows of the strip list, "
                                                   "or type a box id in \"CAERO\". The factors are unchanged."));
    QCOMPARE(factor(aero::findBoxIndex(model, second->text(0).trimmed().toUInt())), 1.0);
    QCOMPARE(factor(0), 9.0);
}

// The list is rebuilt after each command; the rows chosen stay chosen, so a
// second "Value" acts on the same boxes instead of on none.
void PressureAdjustPanelTest::panelRowsStayChosenForTheNextCommand()
{
    click(1136);  // no compatible case
    std::vector<std::size_t> chosen;
    for (int row : {0, 2}) {
        list()->topLevelItem(row)->setSelected(true);
        chosen.push_back(aero::findBoxIndex(program->model, list()->topLevelItem(row)->text(0).trimmed().toUInt()));
    }
    for (const double value : {1.25, 1.5}) {
        edit(1115)->setText(QString::number(value));
        click(1114);
        settle();
        QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
        for (std::size_t box : chosen)
            QCOMPARE(factor(box), value);
        QCOMPARE(int(list()->selectedItems().size()), 2);
    }
    QCOMPARE(factor(aero::findBoxIndex(program->model, list()->topLevelItem(1)->text(0).trimmed().toUInt())), 1.0);
}

// A value or scale of 0 or less is refused naming its field; nothing changes.
void PressureAdjustPanelTest::valuesOfZeroOrLessAreRefused()
{
    const struct {
        int edit, button;
        const char* text;
        const char* field;
    } typed[] = {
        {1115, 1114, "-1", "Panel Value"},
        {1115, 1114, "0", "Panel Value"},
        {1165, 1166, "0", "Panel Scale"},
        {1132, 1130, "-0,5", "Strip Scale"},
        {1139, 1138, "0", "Component Value"},
        {1137, 1135, "-2", "Component Scale"},
    };
    aero::AeroModelData& model = program->model;
    for (const auto& t : typed) {
        list()->topLevelItem(0)->setSelected(true);
        model.correctionFactors[7][0] = 9.0;  // a clamp would show
        program->ui.messages.clear();
        edit(t.edit)->setText(QString::fromUtf8(t.text));
        click(t.button);
        settle();
        QCOMPARE(int(program->ui.messages.size()), 1);
        QCOMPARE(lastMessage(*program),
                 QStringLiteral("\"%1\" must be above 0 (it holds %2): 0 or less would wipe out or flip the "
                                "pressures. The factors are unchanged.")
                     .arg(QString::fromUtf8(t.field), QString::fromUtf8(t.text).replace(QLatin1Char(','), QLatin1Char('.'))));
        QCOMPARE(factor(0), 1.0);
        QCOMPARE(factor(7), 9.0);
        QCOMPARE(model.refClWeights[aero::WingSurface][0], 1.0);
    }
}

void PressureAdjustPanelTest::spanXcpOnAnEngineIsRefused()
{
    choose(combo(1006), 4);  // ENGINE HORIZONTAL
    program->model.correctionFactors[0][0] = 9.0;
    click(1120);
    settle();
    QCOMPARE(lastMessage(*program), QStringLiteral("Selecionar ASA, HTAIL, VTAIL"));
    QCOMPARE(program->ui.messages.back().caption, QString());
    QCOMPARE(factor(0), 9.0);  // not even clamped
}

void PressureAdjustPanelTest::settlingFitEndsAndReports()
{
    click(1122);
    settle();
    QVERIFY(!program->ui.messages.empty());
    QCOMPARE(program->ui.messages.back().caption, QStringLiteral("Pressure Adjust"));
    QVERIFY2(lastMessage(*program).startsWith(QStringLiteral("CL / Xcp fit of the WING")),
             qPrintable(lastMessage(*program)));
    QVERIFY(pressuresFollowFactors());
    bool changed = false;
    for (std::size_t b = 0; b < program->model.boxes.size(); ++b)
        changed = changed || factor(b) != 1.0;
    QVERIFY(changed);
}

// "Cancel" pressed while every strip is fitted: the factors, the pressures,
// the strip list shown and the bar stay as they were.
void PressureAdjustPanelTest::cancelledSpanFitKeepsFactorsAndList()
{
    const aero::AeroModelData& model = program->model;
    const alglib::real_2d_array factors = model.correctionFactors;
    QStringList rows;
    for (int r = 0; r < list()->topLevelItemCount(); ++r)
        rows << list()->topLevelItem(r)->text(2);
    testing_support::CommandWatch watch(program->control<QProgressBar>(PressureAdjust, 1118),
                                        testing_support::CommandWatch::Cancel::AtOnce);
    testing_support::BarBeforeCommand bar(program->control<QProgressBar>(PressureAdjust, 1118));
    watch.run([this] { click(1122); });
    QVERIFY(watch.cancelPressed);
    QVERIFY2(bar.standsAsBefore(), qPrintable(bar.shown()));
    QVERIFY(program->ui.messages.empty());
    for (alglib::ae_int_t b = 0; b < factors.rows(); ++b)
        for (alglib::ae_int_t c = 0; c < factors.cols(); ++c)
            QCOMPARE(model.correctionFactors[b][c], factors[b][c]);
    QVERIFY(pressuresFollowFactors());
    QStringList shown;
    for (int r = 0; r < list()->topLevelItemCount(); ++r)
        shown << list()->topLevelItem(r)->text(2);
    QCOMPARE(shown, rows);
}

void PressureAdjustPanelTest::listClickShowsTheBoxOrAsksForOne()
{
    QWidget* viewport = list()->viewport();
    list()->setCurrentItem(nullptr);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 3));
    QCOMPARE(lastMessage(*program), QStringLiteral("You must select a CAERO!"));
    QCOMPARE(program->ui.messages.back().caption, QStringLiteral("Attention!"));

    const QTreeWidgetItem* second = list()->topLevelItem(1);
    const std::size_t box = aero::findBoxIndex(program->model, second->text(0).trimmed().toUInt());
    program->model.correctionFactors[alglib::ae_int_t(box)][0] = 1.25;
    edit(1165)->setText(QStringLiteral("7"));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, list()->visualItemRect(second).center());
    QCOMPARE(edit(1030)->text(), second->text(0));
    QCOMPARE(edit(1115)->text(), QStringLiteral("   1.250"));
    QCOMPARE(edit(1165)->text(), QStringLiteral("1.000"));
    QCOMPARE(int(program->ui.messages.size()), 1);
}

// Per the flags: "Aileron" alone links AILERON SYM and ASY of the aileron
// boxes; "Select" alone changes nothing until the next command.
void PressureAdjustPanelTest::compatibleBoxesLinkTheCaseColumns()
{
    aero::AeroModelData& model = program->model;
    click(1136);  // Unselect
    check(1247)->setChecked(true);  // Aileron
    choose(combo(1006), 10);  // AILERON: case AILERON LEFT (column 2)
    QCOMPARE(model.selectedCase, 2u);
    edit(1139)->setText(QStringLiteral("2"));
    click(1138);
    QCOMPARE(factor(aero::findBoxIndex(model, 1010001), 3), 1.0);  // linked only once posted
    settle();
    for (std::size_t b = 0; b < model.boxes.size(); ++b) {
        const bool aileron = model.boxes[b].componentCode == aero::component::Aileron;
        QCOMPARE(factor(b, 2), aileron ? 2.0 : 1.0);
        QCOMPARE(factor(b, 3), aileron ? 2.0 : 1.0);
        QCOMPARE(factor(b, 0), 1.0);
    }

    click(1131);  // Select: all checked, nothing linked yet
    settle();
    for (int id : {1245, 1246, 1247, 1248, 1249, 1250, 1251, 1252, 1268, 1255, 1269, 1270, 1271})
        QVERIFY(check(id)->isChecked());
    QCOMPARE(factor(aero::findBoxIndex(model, 1010001), 4), 1.0);
}

void PressureAdjustPanelTest::viewDrawsTheOverlaysSwitchedOn()
{
    QWidget* view = program->window.view(PressureAdjust);
    auto* glView = program->window.view(PressureAdjust);
    choose(combo(1113), 3);
    program->click(PressureAdjust, 1049);  // from the side, where the lifts show
    for (int id : {1126, 1116}) {  // DCP Spline, DCP Input
        settle();
        const QImage off = glView->grabFramebuffer();
        check(id)->click();
        settle();
        const QImage on = glView->grabFramebuffer();
        QVERIFY2(on != off, qPrintable(QString::number(id)));
        check(id)->click();
        settle();
        QCOMPARE(glView->grabFramebuffer(), off);
    }
    QVERIFY(view->isVisible());
}

void PressureAdjustPanelTest::curvePanelShowsTheCurvesAndExportsTheTables()
{
    aero::AeroModelData& model = program->model;
    choose(combo(1113), 5);
    edit(1106)->setText(QStringLiteral("0.05"));  // room for the fit to meet the reference
    click(1119);  // span CL fit
    settle();
    program->control<QRadioButton>(PressureAdjust, 1290)->click();
    settle();
    gui::CurvePanel* curves = program->window.steadyCurvePanel();
    QVERIFY(curves->isVisible());
    QVERIFY(!program->window.view(PressureAdjust)->isVisible());
    int tunnelRed = 0, nastranBlue = 0;
    const QImage& image = curves->image();
    for (int y = 0; y < 375; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            tunnelRed += c == QColor(200, 0, 0);
            nastranBlue += c == QColor(0, 0, 200);
        }
    }
    QVERIFY(tunnelRed > 50);
    QVERIFY(nastranBlue > 50);

    QTemporaryDir folder;
    const struct {
        int id;
        aero::ComparisonTable table;
        const char* firstLine;
    } exports[] = {
        {1103, aero::ComparisonTable::Dcp, "$ **************************** WING **************************** $"},
        {1104, aero::ComparisonTable::Cl, "$ ************************ WING - NASTRAN ************************ $"},
        {1105, aero::ComparisonTable::Xca, "$ ************************ WING - NASTRAN ************************ $"},
    };
    choose(combo(1006), 2);  // the selection the exports must keep
    const std::uint32_t strips = model.stripCount;
    for (const auto& e : exports) {
        auto* button = curves->findChild<QPushButton*>(gui::controlName(e.id));
        QVERIFY(button);
        const QString path = folder.filePath(QStringLiteral("table%1.dat").arg(e.id));
        program->ui.files.push_back(path);
        button->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith(QByteArray(e.firstLine) + '\n'));
        QCOMPARE(text, QByteArray::fromStdString(aero::comparisonTableText(model, e.table)));
        QCOMPARE(model.selectedComponent, 2u);
        QCOMPARE(model.stripCount, strips);
    }
    program->ui.files.push_back(QString());  // cancelled
    curves->findChild<QPushButton*>(gui::controlName(1103))->click();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 3);

    program->control<QRadioButton>(PressureAdjust, 1289)->click();
    QVERIFY(!curves->isVisible());
    QVERIFY(program->window.view(PressureAdjust)->isVisible());
}


// A strip among the wing's taps lists every pressure of its wing boxes once
// the references are read. The boxes of a model read again keep their factors; the pressures of
// before went with the old boxes, and the tunnel DCP comes back when it is
// read again. On a program of its own: the other tests keep the shared one's
// model.
void PressureAdjustPanelTest::aModelReadAgainListsNoPressures()
{
    Program own;
    QVERIFY(testing_support::readExampleAircraft(own));
    aero::applyCorrectionFactors(own.model);
    auto* list = own.control<QTreeWidget>(PressureAdjust, 1102);
    const auto listTappedStrip = [&own] {
        own.showTab(PressureAdjust);
        choose(own.control<QComboBox>(PressureAdjust, 1113), 3);
    };
    // The tunnel DCP never reaches the aileron and tab boxes of the strip.
    const auto perComponent = [&own, list](const char* wing, const char* controlSurface) {
        return testing_support::cellsPerComponent(list, own.model, wing, controlSurface);
    };
    testing_support::readWingReferences(own, referenceFolder);
    listTappedStrip();
    QVERIFY(list->topLevelItemCount() > 0);
    QCOMPARE(testing_support::filledCells(list, 6), perComponent("xxxxxx", "xxxx--"));

    testing_support::readExampleAircraftAgain(own);
    QVERIFY2(own.ui.messages.empty(), qPrintable(lastMessage(own)));
    listTappedStrip();
    QVERIFY(list->topLevelItemCount() > 0);
    QCOMPARE(testing_support::filledCells(list, 6), perComponent("xx----", "xx----"));
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("   1.000"));

    testing_support::readWingReferences(own, referenceFolder);
    listTappedStrip();
    QVERIFY(list->topLevelItemCount() > 0);
    QCOMPARE(testing_support::filledCells(list, 6), perComponent("xx--x-", "xx----"));
    bool dcpShown = false;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        dcpShown = dcpShown || list->topLevelItem(r)->text(4).trimmed().toDouble() != 0.0;
    QVERIFY(dcpShown);
}

QTEST_MAIN(PressureAdjustPanelTest)
#include "test_pressure_adjust_panel.moc"
