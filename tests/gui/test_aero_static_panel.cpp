// The AeroStatic tab driven through its controls on the example aircraft:
// activation, the rows of a strip against the core's, the component and strip
// choices with the pivot of the view, the box edges, and the rows of a model
// read again.
//
// With SCREENSHOT_DIR set, the test saves the tab there.

#include <algorithm>
#include <memory>
#include <vector>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include "aero/case_columns.h"
#include "aero/strip_lists.h"
#include "tests/gui/example_aircraft.h"
#include "tests/gui/shown_strip.h"

using gui::tab::AeroModel;
using gui::tab::AeroStatic;
using testing_support::choose;
using testing_support::filledCells;
using testing_support::Program;

namespace {

QStringList listTexts(const QTreeWidget* list)
{
    QStringList texts;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        for (int c = 0; c < 6; ++c)
            texts << list->topLevelItem(r)->text(c);
    return texts;
}

// The rows that the core lists for `strip` of `component` in a copy of the
// model, in the model's case or `caseColumn`.
QStringList coreRows(const aero::AeroModelData& model, aero::ComponentCode component, std::uint32_t strip,
                     std::optional<std::uint32_t> caseColumn = std::nullopt)
{
    aero::AeroModelData copy = model;
    copy.selectedComponent = component;
    copy.selectedStrip = strip;
    copy.selectedCase = caseColumn.value_or(model.selectedCase);
    aero::fillAeroStaticStripList(copy);
    QStringList texts;
    for (const std::vector<std::string>& row : copy.aeroStaticStripListRows)
        for (const std::string& cell : row)
            texts << QString::fromStdString(cell);
    return texts;
}

}  // namespace

class AeroStaticPanelTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { program.reset(); }

    void activationListsTheWingsFirstStrip();
    void activationShowsTheListedStripInTheView();
    void choicesListAndCentreTheStrip();
    void trimNamesTheCaseTheListShows();
    void aModelReadAgainListsNoPressures();

private:
    template <class Widget = QWidget>
    Widget* control(int id) { return program->control<Widget>(AeroStatic, id); }

    std::unique_ptr<Program> program;
};

void AeroStaticPanelTest::init()
{
    program = std::make_unique<Program>();
    QVERIFY(testing_support::readExampleAircraft(*program));
    // The corrected pressures, as the AeroModel tab forms them with its AIC.
    aero::applyCorrectionFactors(program->model);
    program->showTab(AeroStatic);
}

void AeroStaticPanelTest::activationListsTheWingsFirstStrip()
{
    aero::AeroModelData& model = program->model;
    QCOMPARE(control<QLineEdit>(1036)->text(), QStringLiteral("  400"));
    QCOMPARE(control<QLineEdit>(1041)->text(), QString::asprintf("%5u", model.stripCount));
    QCOMPARE(control<QComboBox>(1113)->count(), int(model.stripCount));
    QCOMPARE(control<QComboBox>(1006)->currentText(), QStringLiteral("WING"));
    QCOMPARE(control<QComboBox>(1242)->currentText(), QStringLiteral("ALFA"));
    const QStringList rows = listTexts(control<QTreeWidget>(1102));
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows, coreRows(model, aero::component::Wing, 0));

    // The edges follow the check box; every visit turns them on again.
    control<QCheckBox>(1125)->click();
    QVERIFY(!program->window.displayToggles().showBoxEdges);
    control<QRadioButton>(1290)->click();
    choose(control<QComboBox>(1006), 2);
    program->showTab(AeroModel);
    program->showTab(AeroStatic);
    QVERIFY(program->window.displayToggles().showBoxEdges);
    QVERIFY(control<QCheckBox>(1125)->isChecked());
    QVERIFY(control<QRadioButton>(1289)->isChecked());
    QCOMPARE(control<QComboBox>(1006)->currentIndex(), 1);
}

// A strip chosen on Pressure Adjust does not stay highlighted or at the
// centre of the view once this tab lists the wing's first strip.
void AeroStaticPanelTest::activationShowsTheListedStripInTheView()
{
    aero::AeroModelData& model = program->model;
    program->showTab(gui::tab::PressureAdjust);
    choose(program->control<QComboBox>(gui::tab::PressureAdjust, 1113), 5);
    QCoreApplication::processEvents();
    program->showTab(AeroStatic);

    auto* list = control<QTreeWidget>(1102);
    QVERIFY(list->topLevelItemCount() > 0);
    QCOMPARE(listTexts(list), coreRows(model, aero::component::Wing, 0));
    const testing_support::ShownStrip shown = testing_support::shownStrip(model, list);
    QCOMPARE(shown.pickedOut, shown.listed);
    QCOMPARE(std::optional(testing_support::pivotOf(program->glView)), testing_support::listedCentroid(model, list));
}

void AeroStaticPanelTest::choicesListAndCentreTheStrip()
{
    aero::AeroModelData& model = program->model;
    auto* list = control<QTreeWidget>(1102);
    // A control surface preselects its case column; a component without boxes
    // lists nothing on its one strip and leaves the pivot where it was.
    const struct {
        int component;
        int caseIndex;
        int strip;
    } choices[] = {{10, 2, 1}, {3, 1, 2}, {4, 0, 0}};
    for (const auto& c : choices) {
        program->glView.pivotX = 123.0f;
        choose(control<QComboBox>(1006), c.component);
        QCOMPARE(control<QComboBox>(1242)->currentIndex(), c.caseIndex);
        QCOMPARE(control<QLineEdit>(1041)->text(), QString::asprintf("%8u", model.stripCount));
        QCOMPARE(control<QComboBox>(1113)->count(), int(model.stripCount));
        choose(control<QComboBox>(1113), c.strip);
        const QStringList expected = coreRows(model, aero::ComponentCode(c.component), std::uint32_t(c.strip));
        QCOMPARE(listTexts(list), expected);
        if (expected.isEmpty()) {
            QCOMPARE(control<QComboBox>(1113)->itemText(0), QStringLiteral("  1"));
            QCOMPARE(program->glView.pivotX, 123.0f);
        } else {
            QCOMPARE(program->glView.pivotX, float(model.selectionCentroid[0]));
        }
    }

    // The picture shows the pressures of a generated AIC beside the tunnel's.
    program->showTab(AeroModel);
    program->click(AeroModel, 1029);
    testing_support::readWingReferences(*program, QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/"));
    QVERIFY2(program->ui.messages.empty(), qPrintable(testing_support::lastMessage(*program)));
    program->showTab(AeroStatic);
    choose(control<QComboBox>(1006), 1);
    choose(control<QComboBox>(1113), 4);
    QCOMPARE(listTexts(list), coreRows(model, aero::component::Wing, 4));
    program->glView.rotX = -55.0f;
    program->glView.rotY = 25.0f;
    program->window.refreshViews();
    QCoreApplication::processEvents();
    auto* view = program->window.view(AeroStatic);
    const QImage frame = view->grabFramebuffer();
    QVERIFY(testing_support::PixelCensus(frame).white > 0);
    testing_support::saveScreenshot(view, frame, "aero_static.png");
}

// The list shows the steady values of one case under headers that name them,
// and "Trim" names that case: the one a component brings, or the one chosen.
void AeroStaticPanelTest::trimNamesTheCaseTheListShows()
{
    aero::AeroModelData& model = program->model;
    auto* list = control<QTreeWidget>(1102);
    auto* trim = control<QComboBox>(1242);
    QStringList headers;
    for (int c = 0; c < list->columnCount(); ++c)
        headers << list->headerItem()->text(c);
    QCOMPARE(headers, QStringList({"CAERO", "WKK", "ADJUST", "NASTRAN", "TUNNEL", "(T+N)/2"}));
    QVERIFY(!model.aeroStaticStripListRows.empty());
    QCOMPARE(model.aeroStaticStripListRows[0].size(), std::size_t(list->columnCount()));

    const struct {
        int component;
        const char* named;  // the case the component brings
        int chosen;
        const char* chosenName;
    } choices[] = {{1, "ALFA", 13, "RUDDER TAB"}, {10, "AILERON SYM", 4, "ELEVATOR SYM"},
                   {3, "BETA", 2, "AILERON SYM"}, {12, "RUDDER", 0, "ALFA"}};
    for (const auto& c : choices) {
        choose(control<QComboBox>(1006), c.component);
        QCOMPARE(trim->currentText(), QString::fromUtf8(c.named));
        const auto component = aero::ComponentCode(c.component);
        QCOMPARE(listTexts(list), coreRows(model, component, 0));
        choose(control<QComboBox>(1113), 1);
        choose(trim, c.chosen);
        QCOMPARE(trim->currentText(), QString::fromUtf8(c.chosenName));
        QCOMPARE(model.selectedCase, std::uint32_t(c.chosen));
        QCOMPARE(model.selectedStrip, 1u);
        const QStringList rows = listTexts(list);
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows, coreRows(model, component, 1, std::uint32_t(c.chosen)));
        QVERIFY(rows != coreRows(model, component, 1, aero::caseColumnOfComponent(component)));
    }
}

// A strip among the wing's taps lists every pressure of its wing boxes once
// the references are read. The boxes of a model read again keep their factors; the pressures of
// before went with the old boxes, and the tunnel DCP comes back when it is
// read again.
void AeroStaticPanelTest::aModelReadAgainListsNoPressures()
{
    auto* list = control<QTreeWidget>(1102);
    const auto listTappedStrip = [this] {
        program->showTab(AeroStatic);
        choose(control<QComboBox>(1113), 3);
    };
    // The tunnel DCP never reaches the aileron and tab boxes of the strip.
    const auto perComponent = [this, list](const char* wing, const char* controlSurface) {
        return testing_support::cellsPerComponent(list, program->model, wing, controlSurface);
    };
    const QString references = QStringLiteral(FIXTURES_DIR "/reference/");
    testing_support::readWingReferences(*program, references);
    listTappedStrip();
    QVERIFY(list->topLevelItemCount() > 0);
    QCOMPARE(filledCells(list, 6), perComponent("xxxxxx", "xxxx--"));

    testing_support::readExampleAircraftAgain(*program);
    QVERIFY2(program->ui.messages.empty(), qPrintable(testing_support::lastMessage(*program)));
    listTappedStrip();
    QVERIFY(list->topLevelItemCount() > 0);
    QCOMPARE(filledCells(list, 6), perComponent("xx----", "xx----"));
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("   1.000"));

    testing_support::readWingReferences(*program, references);
    listTappedStrip();
    QVERIFY(list->topLevelItemCount() > 0);
    QCOMPARE(filledCells(list, 6), perComponent("xx--x-", "xx----"));
    bool dcpShown = false;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        dcpShown = dcpShown || list->topLevelItem(r)->text(4).trimmed().toDouble() != 0.0;
    QVERIFY(dcpShown);
}

QTEST_MAIN(AeroStaticPanelTest)
#include "test_aero_static_panel.moc"
