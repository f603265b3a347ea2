// The Hinge Moment tab driven through its controls on the example aircraft:
// "COMPUTE" against the core's hinge moments, and "ADJUST" to targets 5 %
// above the computed rows, chained through "APPLY WKK" to a new "COMPUTE".

#include <cmath>
#include <memory>

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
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
    void applyCopiesTheChosenCard();

private:
    QLineEdit* edit(int id) { return program->control<QLineEdit>(HingeMoment, id); }
    void click(int id) { program->click(HingeMoment, id); }
    static void settle()
    {
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::processEvents();
    }
    double ch(aero::ComponentCode code, int column, int cardField, int area, int chord)
    {
        return aero::computeHingeMoment(program->model, code, column, int(fieldValue(edit(cardField))), 'l',
                                        fieldValue(edit(chord)), fieldValue(edit(area)));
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
    click(1237);
    QVERIFY2(program->ui.messages.empty(), qPrintable(program->ui.messages.empty() ? QString() : program->ui.messages[0].text));
    const aero::AeroModelData& model = program->model;
    for (const aero::Cord2rCard& card : model.cord2rCards)
        if (card.cid == int(fieldValue(edit(1215))))
            QCOMPARE(card.hingeComponent, Aileron);
    QCOMPARE(model.selectedCase, std::uint32_t(aero::casecol::AileronTabSym));

    const QString b2 = edit(1231)->text();
    QCOMPARE(b2, QString::asprintf("%8.4f", ch(AileronTab, 2, 1215, 1106, 1107) + ch(Aileron, 2, 1215, 1106, 1107)));
    QCOMPARE(edit(1222)->text(),
             QString::asprintf("%8.4f", ch(ElevatorTab, 0, 1223, 1110, 1111) + ch(Elevator, 0, 1223, 1110, 1111)));
    QCOMPARE(edit(1265)->text(), b2);  // an empty target takes the computed row
    QCOMPARE(edit(1261)->text(), b2);  // "Automatism" at 0 %
    QVERIFY(fieldValue(edit(1231)) != 0.0);
}

void HingeMomentPanelTest::adjustReachesTheTargetsThroughTheChain()
{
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
    // "COMPUTE" ran last, on the factors that "APPLY WKK" wrote.
    const aero::AeroModelData& model = program->model;
    QCOMPARE(model.selectedCase, std::uint32_t(aero::casecol::AileronTabSym));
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

void HingeMomentPanelTest::applyCopiesTheChosenCard()
{
    auto* list = program->control<QListWidget>(HingeMoment, 1052);
    QVERIFY(list->count() >= 2);
    list->setCurrentRow(1);
    program->control<QRadioButton>(HingeMoment, 1241)->click();
    click(1213);  // surface 0: the right aileron field
    QCOMPARE(edit(1217)->text(), list->item(1)->text());
}

QTEST_MAIN(HingeMomentPanelTest)
#include "test_hinge_moment_panel.moc"
