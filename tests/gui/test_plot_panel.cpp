// The Plot tab driven through its controls on the example aircraft, after a
// Non Stationary "Compute" of its unsteady set: the AJJ of the set, a
// correction matrix written as a WDOWNJJ DMI file, the two products against a
// direct one, the refusals, the component, case and strip choices and the swap
// of the view and the curve panel.
//
// With SCREENSHOT_DIR set, the test saves the tab there.

#include <memory>
#include <string>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "aero/unsteady_case_columns.h"
#include "common/text_format.h"
#include "gui/curve_panel.h"
#include "model/components.h"
#include "model/dmi_cards.h"
#include "model/matrix_shape.h"
#include "model/strips.h"
#include "tests/gui/command_watch.h"
#include "tests/gui/example_aircraft.h"
#include "tests/gui/shown_strip.h"
#include "tests/gui/unsteady_example.h"

using gui::tab::NonStationary;
using gui::tab::Plot;
using testing_support::choose;
using testing_support::Program;

namespace {

const QString ajjFile = QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev/unsteady/AJJ/ajj_k0100.op4");

// 0.5 on the diagonal, -0.25 above it and 0.125 three rows below: every entry
// exact in the DMI card's 8-character fields.
alglib::real_2d_array correctionMatrix(alglib::ae_int_t n)
{
    alglib::real_2d_array f;
    f.setlength(n, n);
    for (alglib::ae_int_t i = 0; i < n; ++i)
        for (alglib::ae_int_t j = 0; j < n; ++j)
            f[i][j] = i == j ? 0.5 : j == i + 1 ? -0.25 : i == j + 3 ? 0.125 : 0.0;
    return f;
}

// a b, b or a real (the correction), summed over b's non-zero entries.
alglib::complex_2d_array directProduct(const alglib::complex_2d_array& a, const alglib::real_2d_array& f, bool pre)
{
    const alglib::ae_int_t n = a.rows();
    alglib::complex_2d_array c;
    aero::resizeZeroed(c, n, n);
    for (alglib::ae_int_t i = 0; i < n; ++i)
        for (alglib::ae_int_t k = 0; k < n; ++k)
            for (alglib::ae_int_t j = 0; j < n; ++j) {
                if (pre && f[i][k] != 0.0)
                    c[i][j] += f[i][k] * a[k][j];
                else if (!pre && f[k][j] != 0.0)
                    c[i][j] += a[i][k] * f[k][j];
            }
    return c;
}

double largestDifference(const alglib::complex_2d_array& a, const alglib::complex_2d_array& b)
{
    if (a.rows() != b.rows() || a.cols() != b.cols())
        return 1e300;
    double largest = 0.0;
    for (alglib::ae_int_t i = 0; i < a.rows(); ++i)
        for (alglib::ae_int_t j = 0; j < a.cols(); ++j)
            largest = std::max(largest, alglib::abscomplex(a[i][j] - b[i][j]));
    return largest;
}

QStringList rowTexts(const QTreeWidget* list)
{
    QStringList texts;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        for (int c = 0; c < list->columnCount(); ++c)
            texts << list->topLevelItem(r)->text(c);
    return texts;
}

QStringList rowTexts(const common::ListRows& rows)
{
    QStringList texts;
    for (const std::vector<std::string>& row : rows) {
        for (const std::string& cell : row)
            texts << QString::fromStdString(cell);
        for (std::size_t c = row.size(); c < 9; ++c)
            texts << QString();
    }
    return texts;
}

}  // namespace

class PlotPanelTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { program.reset(); }

    void activationKeepsTheUnsteadyLayout();
    void productsEqualTheDirectProduct();
    void refusedProductsChangeNothing();
    void theProductKeepsToTheAjjsFrequency();
    void theListShowsTheProductOnEveryVisit();
    void activationShowsTheListedStripInTheView();
    void theAdjustFieldNamesTheFileHeld();
    void theAicFieldNamesTheFileHeld();
    void readingTheAjjNeedsAFileAndAFormat();
    void aCancelledReadKeepsTheAjjAndItsField();
    void componentsStripsAndCurves();
    void aModelReadAgainEmptiesTheListAndTheFields();

private:
    template <class Widget = QWidget>
    Widget* control(int id) { return program->control<Widget>(Plot, id); }
    void click(int id) { program->click(Plot, id); }
    void computeUnsteadyExample();
    void readAjj(const QString& file = ajjFile);
    void pickCorrection(const QString& file);
    void multiply(int sideId, const QString& kr);

    std::unique_ptr<Program> program;
    QTemporaryDir folder;
    QString dmiFile;
};

void PlotPanelTest::init()
{
    program = std::make_unique<Program>();
    QVERIFY(testing_support::readExampleAircraft(*program));
    const auto n = alglib::ae_int_t(program->model.boxes.size());
    std::string cards;
    aero::appendDmiWdownjj(correctionMatrix(n), cards);
    dmiFile = folder.filePath(QStringLiteral("wdownjj.dat"));
    QFile file(dmiFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cards.data(), qint64(cards.size()));
    file.close();
    program->showTab(Plot);
}

// The reduced frequencies 0.1 and 0.3 computed on the Non Stationary tab.
void PlotPanelTest::computeUnsteadyExample()
{
    program->showTab(NonStationary);
    testing_support::prepareUnsteadyCompute(*program);
    program->click(NonStationary, 1104);
    QVERIFY2(program->ui.messages.empty(), qPrintable(testing_support::lastMessage(*program)));
    QCOMPARE(program->model.unsteadyFrequencies, (std::vector<double>{0.1, 0.3}));
    program->showTab(Plot);
}

void PlotPanelTest::readAjj(const QString& file)
{
    program->ui.files.push_back(file);
    click(1106);
    control<QRadioButton>(1380)->click();
    click(1107);
}

void PlotPanelTest::pickCorrection(const QString& file)
{
    program->ui.files.push_back(file);
    click(1108);
}

void PlotPanelTest::multiply(int sideId, const QString& kr)
{
    control<QRadioButton>(sideId)->click();
    control<QLineEdit>(1128)->setText(kr);
    click(1103);
}

void PlotPanelTest::activationKeepsTheUnsteadyLayout()
{
    aero::AeroModelData& model = program->model;
    QCOMPARE(control<QLineEdit>(1036)->text(), QStringLiteral("     400"));
    QCOMPARE(control<QLineEdit>(1041)->text(), QString::asprintf("%8u", model.stripCount));
    QCOMPARE(control<QComboBox>(1113)->count(), int(model.stripCount));
    QCOMPARE(control<QComboBox>(1006)->currentText(), QStringLiteral("WING"));
    QCOMPARE(control<QComboBox>(1006)->itemText(16), QStringLiteral("T-TAIL"));
    QCOMPARE(control<QComboBox>(1242)->itemText(15), QStringLiteral("MODE SHAPE"));
    QCOMPARE(control<QLineEdit>(1128)->text(), QStringLiteral("0.00"));
    QVERIFY(!control(1103)->isEnabled());
    QVERIFY(!control(1006)->isEnabled());
    for (int id : {1048, 1049, 1050, 1051, 1052, 1053, 1055})
        QVERIFY(control(id));

    // The Non Stationary tab's results of three modes stay addressable.
    model.modeCount = 3;
    program->showTab(NonStationary);
    program->showTab(Plot);
    QCOMPARE(model.modeCount, 3u);
    QCOMPARE(model.currentFrequency, 0u);
}

// The product forms the block of its reduced frequency with the corrected AJJ;
// the reference pressures and the other frequency's block stay.
void PlotPanelTest::productsEqualTheDirectProduct()
{
    aero::AeroModelData& model = program->model;
    computeUnsteadyExample();
    const alglib::complex_2d_array reference = model.unsteadyTunnelCp, computed = model.unsteadyCp;
    const alglib::real_2d_array f = correctionMatrix(alglib::ae_int_t(model.boxes.size()));
    pickCorrection(dmiFile);
    QVERIFY(control(1103)->isEnabled());
    QCOMPARE(control<QLineEdit>(1104)->text(), dmiFile);

    const struct {
        int sideId;
        bool pre;
    } sides[] = {{1382, true}, {1383, false}};
    for (const auto& side : sides) {
        readAjj();
        QCOMPARE(model.ajj.rows(), alglib::ae_int_t(400));
        const alglib::complex_2d_array expected = directProduct(model.ajj, f, side.pre);
        program->glView.rotX = 30.0f;
        multiply(side.sideId, QStringLiteral("0,1"));
        QCOMPARE(program->ui.messages.size(), std::size_t(0));
        QVERIFY(largestDifference(model.ajj, expected) < 1e-12);
        QCOMPARE(program->glView.rotX, 0.0f);
    }

    // The block of the typed frequency: plunge's downwash is i 2 k / c nz, its
    // pressures are those of the last product.
    QCOMPARE(model.currentFrequency, 0u);
    QCOMPARE(model.modeCount, 3u);
    QCOMPARE(model.unsteadyCp.cols(), alglib::ae_int_t(2 * 18));
    const double g = 2.0 * 0.1 / model.referenceValues[aero::refvalue::ChordRef];
    QCOMPARE(model.unsteadyDownwash[0][aero::unsteadycol::PlungeZ].y, g * model.boxes[0].normal[2]);
    const auto n = model.ajj.rows();
    for (alglib::ae_int_t i : {alglib::ae_int_t(0), n / 2, n - 1}) {
        alglib::complex cp(0.0);
        for (alglib::ae_int_t j = 0; j < n; ++j)
            cp += model.ajj[i][j] * model.unsteadyDownwash[j][aero::unsteadycol::PlungeZ];
        QVERIFY(alglib::abscomplex(model.unsteadyCp[i][aero::unsteadycol::PlungeZ] - cp) < 1e-9);
        QVERIFY(model.correctedUnsteadyCp[i][aero::unsteadycol::PlungeZ] == model.unsteadyCp[i][aero::unsteadycol::PlungeZ]);
    }
    for (alglib::ae_int_t i = 0; i < n; ++i)
        for (alglib::ae_int_t c = 0; c < 2 * 18; ++c) {
            QVERIFY(model.unsteadyTunnelCp[i][c] == reference[i][c]);
            if (c >= 18)
                QVERIFY(model.unsteadyCp[i][c] == computed[i][c]);
        }
    QVERIFY(control(1006)->isEnabled());
    QVERIFY(control(1242)->isEnabled());
    auto* list = control<QTreeWidget>(1102);
    QVERIFY(list->topLevelItemCount() > 0);
    QCOMPARE(rowTexts(list), rowTexts(model.unsteadyStripListRows));
}

// Without a side, before a Compute, or at a "Kr" that is not a computed
// reduced frequency, "Ok" says why and reads nothing: the AJJ, the correction
// matrix and every pressure stay.
void PlotPanelTest::refusedProductsChangeNothing()
{
    aero::AeroModelData& model = program->model;
    pickCorrection(dmiFile);
    const QString notComputed = QStringLiteral("which is not one of the reduced frequencies computed (0.1, 0.3).");
    const struct {
        bool computeFirst;
        int sideId;  // 0: none chosen
        QString kr;
        QString message;
    } cases[] = {
        {false, 0, QStringLiteral("0.1"),
         QStringLiteral("Choose \"Premultiply\" or \"Posmultiply\" first: without a side nothing is multiplied.")},
        {false, 1382, QStringLiteral("0.1"),
         QStringLiteral("\"Kr\" holds 0.1, but no unsteady pressures have been computed: press \"Compute\" on the Non "
                        "Stationary tab first.")},
        {true, 1382, QStringLiteral("0.1x"), QStringLiteral("\"Kr\" holds \"0.1x\", which is not a number.")},
        {true, 1382, QStringLiteral("0.2"), QStringLiteral("\"Kr\" holds 0.2, ") + notComputed},
        {true, 1383, QStringLiteral("0"), QStringLiteral("\"Kr\" holds 0, ") + notComputed},
        {true, 1383, QStringLiteral("-0,1"), QStringLiteral("\"Kr\" holds -0.1, ") + notComputed},
    };
    for (const auto& c : cases) {
        if (c.computeFirst && model.unsteadyFrequencies.empty()) {
            program->ui.messages.clear();
            computeUnsteadyExample();
            readAjj();
        }
        program->ui.messages.clear();
        const alglib::complex_2d_array ajj = model.ajj, factors = model.complexFactors,
                                       cp = model.unsteadyCp, reference = model.unsteadyTunnelCp;
        if (c.sideId != 0)
            control<QRadioButton>(c.sideId)->click();
        control<QLineEdit>(1128)->setText(c.kr);
        click(1103);
        QCOMPARE(program->ui.messages.size(), std::size_t(1));
        QCOMPARE(program->ui.messages[0].text, c.message);
        QCOMPARE(largestDifference(model.ajj, ajj), 0.0);
        QCOMPARE(largestDifference(model.complexFactors, factors), 0.0);
        QCOMPARE(largestDifference(model.unsteadyCp, cp), 0.0);
        QCOMPARE(largestDifference(model.unsteadyTunnelCp, reference), 0.0);
        QVERIFY(!control(1006)->isEnabled());
    }
}

// An AJJ read from a file of the Non Stationary list, by its "Compute" or by
// "Input AIC", is that file's frequency's: "Ok" at another "Kr" says which
// file and frequency it holds and changes nothing.
void PlotPanelTest::theProductKeepsToTheAjjsFrequency()
{
    aero::AeroModelData& model = program->model;
    computeUnsteadyExample();
    pickCorrection(dmiFile);
    const QString lastOfCompute = QFileInfo(ajjFile).absolutePath() + QStringLiteral("/ajj_k0300.op4");
    const auto refusal = [](const QString& kr, const QString& file, const QString& own) {
        return QStringLiteral("\"Kr\" holds %1, but the AJJ held was read from \"%2\", the AJJ file of the reduced "
                              "frequency %3 in the Non Stationary list: read the AJJ of %1 in \"Input AIC\" or type "
                              "%3 in \"Kr\". Nothing was multiplied.")
            .arg(kr, file, own);
    };
    const auto refusedAt = [&](const QString& kr, const QString& message) {
        program->ui.messages.clear();
        const alglib::complex_2d_array ajj = model.ajj, cp = model.unsteadyCp;
        multiply(1382, kr);
        QCOMPARE(program->ui.messages.size(), std::size_t(1));
        QCOMPARE(program->ui.messages[0].text, message);
        QCOMPARE(largestDifference(model.ajj, ajj), 0.0);
        QCOMPARE(largestDifference(model.unsteadyCp, cp), 0.0);
    };

    refusedAt(QStringLiteral("0.1"), refusal(QStringLiteral("0.1"), lastOfCompute, QStringLiteral("0.3")));
    QVERIFY(!control(1006)->isEnabled());

    readAjj();
    program->ui.messages.clear();
    multiply(1382, QStringLiteral("0.1"));
    QVERIFY2(program->ui.messages.empty(), qPrintable(testing_support::lastMessage(*program)));
    QCOMPARE(model.currentFrequency, 0u);
    refusedAt(QStringLiteral("0,3"), refusal(QStringLiteral("0.3"), ajjFile, QStringLiteral("0.1")));
}

// "Ok" at the second reduced frequency lists that block's new pressures,
// and so does every later visit while the block holds them; the view picks
// out the strip listed.
void PlotPanelTest::theListShowsTheProductOnEveryVisit()
{
    aero::AeroModelData& model = program->model;
    computeUnsteadyExample();
    auto* list = control<QTreeWidget>(1102);
    const QStringList listedBefore = rowTexts(list);
    QVERIFY(!listedBefore.isEmpty());
    pickCorrection(dmiFile);
    multiply(1382, QStringLiteral("0.3"));  // the AJJ "Compute" read last, the one of 0.3
    QVERIFY2(program->ui.messages.empty(), qPrintable(testing_support::lastMessage(*program)));

    const auto expectProductListed = [&] {
        QVERIFY(list->topLevelItemCount() > 0);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const std::size_t b = aero::findBoxIndex(model, list->topLevelItem(row)->text(0).toUInt());
            const alglib::complex cp = model.unsteadyCp[alglib::ae_int_t(b)][18 + aero::unsteadycol::Pitch];
            QCOMPARE(list->topLevelItem(row)->text(1), QString::fromStdString(common::cformat("%8.3f", cp.x)));
            QCOMPARE(list->topLevelItem(row)->text(2), QString::fromStdString(common::cformat("%8.3f", cp.y)));
        }
        QVERIFY(rowTexts(list) != listedBefore);
        const testing_support::ShownStrip shown = testing_support::shownStrip(model, list);
        QCOMPARE(shown.pickedOut, shown.listed);
    };
    expectProductListed();
    for (int tab : {NonStationary, gui::tab::AeroModel}) {
        if (QTest::currentTestFailed())
            return;
        program->showTab(tab);
        program->showTab(Plot);
        expectProductListed();
    }
}

// A visit picks out and turns about the strip it lists, not one chosen on
// another tab. (The list stays empty until "Compute".)
void PlotPanelTest::activationShowsTheListedStripInTheView()
{
    aero::AeroModelData& model = program->model;
    computeUnsteadyExample();
    program->showTab(gui::tab::PressureAdjust);
    choose(program->control<QComboBox>(gui::tab::PressureAdjust, 1113), 5);
    program->showTab(Plot);
    auto* list = control<QTreeWidget>(1102);
    QVERIFY(list->topLevelItemCount() > 0);
    const testing_support::ShownStrip shown = testing_support::shownStrip(model, list);
    QCOMPARE(shown.pickedOut, shown.listed);
    QCOMPARE(std::optional(testing_support::pivotOf(program->glView)), testing_support::listedCentroid(model, list));
}

// "Input Adjust" names the file whose matrix the model holds: a file the DMI
// reader refuses gives way to the one read before, or to nothing.
void PlotPanelTest::theAdjustFieldNamesTheFileHeld()
{
    computeUnsteadyExample();
    readAjj();
    control<QRadioButton>(1383)->click();
    control<QLineEdit>(1128)->setText(QStringLiteral("0.1"));
    const QString notDmi = QFileInfo(ajjFile).absoluteFilePath();
    pickCorrection(notDmi);
    click(1103);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QCOMPARE(control<QLineEdit>(1104)->text(), QString());
    pickCorrection(dmiFile);
    click(1103);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    pickCorrection(notDmi);
    click(1103);
    QCOMPARE(program->ui.messages.size(), std::size_t(2));
    QCOMPARE(control<QLineEdit>(1104)->text(), dmiFile);
}

// "Input AIC" names the file whose AJJ the model holds, whichever tab read it:
// a refused file gives way to it, a file picked and not read yet stays, and a
// model read again, which drops the AJJ, empties the field.
void PlotPanelTest::theAicFieldNamesTheFileHeld()
{
    computeUnsteadyExample();
    auto* field = control<QLineEdit>(1105);
    const QString lastOfCompute = QFileInfo(ajjFile).absolutePath() + QStringLiteral("/ajj_k0300.op4");
    QCOMPARE(field->text(), lastOfCompute);
    readAjj();
    QCOMPARE(field->text(), ajjFile);
    const alglib::complex_2d_array held = program->model.ajj;
    program->ui.messages.clear();
    program->ui.questions.clear();
    readAjj(QStringLiteral(FIXTURES_DIR "/output4/complex3.op4"));
    QCOMPARE(program->ui.messages.size() + program->ui.questions.size(), std::size_t(1));
    QCOMPARE(field->text(), ajjFile);
    QCOMPARE(largestDifference(program->model.ajj, held), 0.0);

    const QString picked = QString(ajjFile).replace(QStringLiteral("k0100"), QStringLiteral("k0300"));
    program->ui.files.push_back(picked);
    click(1106);
    program->showTab(NonStationary);
    program->showTab(Plot);
    QCOMPARE(field->text(), picked);
    click(1107);
    QCOMPARE(field->text(), picked);

    program->showTab(gui::tab::AeroModel);
    program->click(gui::tab::AeroModel, 1014);
    program->showTab(Plot);
    QCOMPARE(field->text(), QString());
}

// "Cancel" pressed while another AJJ is read: the AJJ held and the field
// naming its file stay.
void PlotPanelTest::aCancelledReadKeepsTheAjjAndItsField()
{
    readAjj();
    const alglib::complex_2d_array held = program->model.ajj;
    program->ui.files.push_back(QString(ajjFile).replace(QStringLiteral("k0100"), QStringLiteral("k0300")));
    click(1106);
    testing_support::CommandWatch watch(control<QProgressBar>(1118), testing_support::CommandWatch::Cancel::AtOnce);
    watch.run([this] { click(1107); });
    QVERIFY(watch.cancelPressed);
    QVERIFY(program->ui.messages.empty());
    QCOMPARE(control<QLineEdit>(1105)->text(), ajjFile);
    QCOMPARE(largestDifference(program->model.ajj, held), 0.0);
}

// "Ok" of the AJJ says what is missing and changes nothing, the view included.
void PlotPanelTest::readingTheAjjNeedsAFileAndAFormat()
{
    aero::AeroModelData& model = program->model;
    const struct {
        QString path;
        bool ascii;
        QString message;
    } cases[] = {
        {ajjFile, false, QStringLiteral("Select type of matrix to read\n\n       ASCII or Binary        \n\n")},
        {QStringLiteral("  "), true, QStringLiteral("\"Input AIC\" is empty: choose the AJJ file with \"...\".")},
    };
    for (const auto& c : cases) {
        control<QLineEdit>(1105)->setText(c.path);
        if (c.ascii)
            control<QRadioButton>(1380)->click();
        program->glView.rotX = 30.0f;
        program->ui.messages.clear();
        click(1107);
        QCOMPARE(program->ui.messages.size(), std::size_t(1));
        QCOMPARE(program->ui.messages[0].text, c.message);
        QCOMPARE(program->ui.messages[0].caption, QStringLiteral("Attention!!!"));
        QCOMPARE(model.ajj.rows(), alglib::ae_int_t(0));
        QCOMPARE(program->glView.rotX, 30.0f);
    }
}

void PlotPanelTest::componentsStripsAndCurves()
{
    aero::AeroModelData& model = program->model;
    computeUnsteadyExample();
    readAjj(QString(ajjFile).replace(QStringLiteral("k0100"), QStringLiteral("k0300")));
    pickCorrection(dmiFile);
    multiply(1383, QStringLiteral("0.3"));
    QVERIFY(program->ui.messages.empty());
    QCOMPARE(model.currentFrequency, 1u);

    // Each component preselects its case column; one without boxes has a
    // single strip with nothing to list, and the view keeps its pivot.
    const struct {
        int component;
        int caseIndex;
    } choices[] = {{10, 2}, {3, 1}, {4, 0}};
    auto* list = control<QTreeWidget>(1102);
    for (const auto& c : choices) {
        program->glView.pivotX = 123.0f;
        choose(control<QComboBox>(1006), c.component);
        QCOMPARE(control<QComboBox>(1242)->currentIndex(), c.caseIndex);
        std::size_t boxes = 0;
        for (const aero::AeroBox& box : model.boxes)
            boxes += box.componentCode == aero::ComponentCode(c.component) ? 1 : 0;
        QCOMPARE(control<QLineEdit>(1040)->text(), QString::asprintf("%8zu", boxes));
        QCOMPARE(control<QLineEdit>(1041)->text(), QString::asprintf("%8u", model.stripCount));
        QCOMPARE(control<QComboBox>(1113)->count(), int(model.stripCount));
        QCOMPARE(list->topLevelItemCount(), int(model.unsteadyStripListRows.size()));
        if (boxes == 0) {
            QCOMPARE(control<QComboBox>(1113)->itemText(0), QStringLiteral("  1"));
            QCOMPARE(list->topLevelItemCount(), 0);
            QCOMPARE(program->glView.pivotX, 123.0f);
        } else {
            QVERIFY(list->topLevelItemCount() > 0);
            QCOMPARE(program->glView.pivotX, float(model.selectionCentroid[0]));
        }
    }

    // A case lists its pressures at once, from strip 1 on.
    choose(control<QComboBox>(1006), 1);
    choose(control<QComboBox>(1242), 8);
    QCOMPARE(control<QComboBox>(1113)->currentIndex(), 0);
    QVERIFY(list->topLevelItemCount() > 0);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const std::size_t b = aero::findBoxIndex(model, list->topLevelItem(row)->text(0).toUInt());
        QVERIFY(qAbs(model.boxes[b].centre[1] - aero::stripStation(model, 0)) < 0.001);
        const alglib::complex cp = model.unsteadyCp[alglib::ae_int_t(b)][18 + 8];
        QCOMPARE(list->topLevelItem(row)->text(1), QString::fromStdString(common::cformat("%8.3f", cp.x)));
    }

    // A wing strip of PITCH, listed and centred on; then the curves in place
    // of the view.
    choose(control<QComboBox>(1242), 0);
    choose(control<QComboBox>(1113), 4);
    QCOMPARE(model.selectedStrip, 4u);
    QCOMPARE(rowTexts(list), rowTexts(model.unsteadyStripListRows));
    QCOMPARE(program->glView.pivotY, float(model.selectionCentroid[1]));
    program->glView.rotX = -55.0f;
    program->glView.rotY = 25.0f;
    program->window.refreshViews();
    QCoreApplication::processEvents();
    auto* view = program->window.view(Plot);
    const QImage frame = view->grabFramebuffer();
    QVERIFY(testing_support::PixelCensus(frame).white > 0);
    testing_support::saveScreenshot(view, frame, "plot.png");

    click(1290);
    gui::CurvePanel* curves = program->window.unsteadyCurvePanel();
    QVERIFY(curves->isVisible());
    QVERIFY(!view->isVisible());
    QVERIFY(!model.unsteadySpanClReal.empty());
    click(1289);
    QVERIFY(view->isVisible());
    QVERIFY(!curves->isVisible());
}

// The product's rows and the correction matrix went with the boxes of the
// model read before: the list and "Input Adjust" are empty, as "Input AIC" is.
// A visit lists what the model holds for the strip the visit shows.
void PlotPanelTest::aModelReadAgainEmptiesTheListAndTheFields()
{
    computeUnsteadyExample();
    readAjj();
    pickCorrection(dmiFile);
    multiply(1383, QStringLiteral("0.1"));
    QVERIFY2(program->ui.messages.empty(), qPrintable(testing_support::lastMessage(*program)));
    auto* list = control<QTreeWidget>(1102);
    QVERIFY(list->topLevelItemCount() > 0);
    program->showTab(NonStationary);
    program->showTab(Plot);
    QCOMPARE(rowTexts(list), rowTexts(program->model.unsteadyStripListRows));
    QVERIFY(list->topLevelItemCount() > 0);
    QCOMPARE(control<QLineEdit>(1104)->text(), dmiFile);

    program->showTab(gui::tab::AeroModel);
    QVERIFY(testing_support::readExampleAircraft(*program));
    program->showTab(Plot);
    QCOMPARE(list->topLevelItemCount(), 0);
    for (int id : {1104, 1105})
        QCOMPARE(control<QLineEdit>(id)->text(), QString());
    choose(control<QComboBox>(1006), 1);
    QCOMPARE(list->topLevelItemCount(), 0);
}

QTEST_MAIN(PlotPanelTest)
#include "test_plot_panel.moc"
