// The WKK tab on the example aircraft, driven through the tabs' controls: the
// steady road from the model file to the WKK files that the AeroModel tab reads
// back, the scaled family, the corrected AJJ files of the unsteady example set,
// and the panel's own paths: list transfers, refusals and cancelled dialogs.
//
// With SCREENSHOT_DIR set, the test saves the tab there as wkk.png.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "aero/wkk_commands.h"
#include "gui/compatible_group.h"
#include "views/command_run.h"
#include "gui/control_panel.h"
#include "model/components.h"
#include "model/correction_dmi_cards.h"
#include "model/dmi_cards.h"
#include "model/output4_readers.h"
#include "tests/gui/command_watch.h"
#include "tests/gui/example_aircraft.h"
#include "tests/gui/other_writer.h"
#include "tests/gui/program_fixture.h"
#include "tests/gui/unsteady_example.h"
#include "views/gl_view_widget.h"

using gui::tab::AeroModel;
using gui::tab::GlobalAdjust;
using gui::tab::HingeMoment;
using gui::tab::NonStationary;
using gui::tab::PressureAdjust;
using gui::tab::Wkk;
using testing_support::itemTexts;
using testing_support::lastMessage;
using testing_support::Program;
using testing_support::rightClick;
using testing_support::resetCorrectionFactors;

namespace {

const QString examples = QStringLiteral(FIXTURES_DIR "/../../examples/vavivozavev");

// The file's lines; none when it cannot be read.
QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
}

QString firstLine(const QString& path)
{
    const QStringList lines = fileLines(path);
    return lines.isEmpty() ? QString() : lines.first();
}

// The ALFA factor of each box in a diagonal WKK file: columns 33-40 of the
// second card of box i, which carries the index 2i + 2.
std::map<int, double> diagonalFactors(const QString& path)
{
    std::map<int, double> factors;
    for (const QString& line : fileLines(path)) {
        if (!line.startsWith(QStringLiteral("DMI          WKK")))
            continue;
        const int k = line.mid(16, 8).trimmed().toInt();  // 0 in the header
        if (k > 0 && k % 2 == 0)
            factors[k / 2 - 1] = line.mid(32, 8).trimmed().toDouble();
    }
    return factors;
}

// A coefficient row of the "Force" file's report, with the field of the tab
// that shows its value.
struct ReportRow {
    const char* label;
    int tab, id;
};

// The value of the report line that starts with `label`, as written; null
// when no line does.
QString reportedValue(const QStringList& lines, const char* label)
{
    for (const QString& line : lines)
        if (line.startsWith(QString::fromUtf8(label)))
            return line.mid(17, 14);
    return QString();
}

// The reference and error cells of the report line that starts with `label`.
QStringList referenceAndError(const QStringList& lines, const char* label)
{
    for (const QString& line : lines)
        if (line.startsWith(QString::fromUtf8(label)))
            return {line.mid(31, 14), line.mid(45, 14)};
    return {};
}

// A field's value as the report writes it.
QString asReported(double shown)
{
    return QString::asprintf("%14.3f", double(float(shown)));
}

std::vector<double> alfaColumn(const aero::AeroModelData& model)
{
    std::vector<double> column;
    for (alglib::ae_int_t b = 0; b < model.correctionFactors.rows(); ++b)
        column.push_back(model.correctionFactors[b][0]);
    return column;
}

std::vector<double> entries(const alglib::real_2d_array& m)
{
    std::vector<double> values;
    for (alglib::ae_int_t i = 0; i < m.rows(); ++i)
        for (alglib::ae_int_t j = 0; j < m.cols(); ++j)
            values.push_back(m[i][j]);
    return values;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of every field of the panel that holds `control`, by name.
std::map<QString, QString> panelFieldTexts(QWidget* control)
{
    QWidget* panel = control;
    while (panel && !qobject_cast<gui::ControlPanel*>(panel))
        panel = panel->parentWidget();
    std::map<QString, QString> texts;
    for (const QLineEdit* field : panel->findChildren<QLineEdit*>())
        texts[field->objectName()] = field->text();
    return texts;
}

// Counts the paints of a window's widgets while a command runs.
class PaintsDuringCommands : public QObject {
public:
    explicit PaintsDuringCommands(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintsDuringCommands() override { qApp->removeEventFilter(this); }

    int paints = 0;

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(target);
        if (event->type() == QEvent::Paint && gui::CommandRun::current() && widget && widget->window() == window_)
            ++paints;
        return false;
    }

private:
    QWidget* window_;
};

// The progress window of the command that runs, if it shows.
QWidget* commandProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("commandProgress") && w->isVisible())
            return w;
    return nullptr;
}

// A slow Global Adjust tab: each "CALCULATE" takes a while longer, so that a
// family of 13 passes runs long enough to be watched.
[[nodiscard]] auto slowCalculate(QAbstractButton* calculate, QObject* context)
{
    const QMetaObject::Connection slow = QObject::connect(calculate, &QAbstractButton::clicked, context, [] {
        QTest::qSleep(40);
    });
    return qScopeGuard([slow] { QObject::disconnect(slow); });
}

}  // namespace

class WkkPanelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase() { program.reset(); }

    void steadyRoadEndsInFilesTheAeroModelTabReadsBack();
    void forceReportsTheCoefficientsOfTheFactorsItWrites();
    void forceReportsTheTargetsTypedAndNoneElsewhere();
    void scaledFamilyIsWrittenAndTheFactorsRestored();
    void scaledFamilyThatCannotWriteChangesNothing();
    void failedFamilyBringsNoRowsOfAModelReadBefore();
    void unsteadyRoadOfTheReadmeWritesCorrectedFiles();
    void listTransfersTakeEverySelectedItem_data();
    void listTransfersTakeEverySelectedItem();
    void listTransfersWithNothingToTakeSaySo_data();
    void listTransfersWithNothingToTakeSaySo();
    void fitButtonsWriteTheirMatrices_data();
    void fitButtonsWriteTheirMatrices();
    void folderOfFactorFilesIsListedAndConverted();
    void conversionWithNothingChosenIsTold();
    void refusalsAreToldAndWriteNothing_data();
    void refusalsAreToldAndWriteNothing();
    void cancelledDialogsChangeNothing();
    void commandsWithoutModelOrMethodSaySoFirst();
    void aModelReadAgainDropsTheExtremesAndTheCases_data();
    void aModelReadAgainDropsTheExtremesAndTheCases();
    void aLongCommandRepaintsAndItsProgressStartsAtZero_data();
    void aLongCommandRepaintsAndItsProgressStartsAtZero();
    void cancelLeavesModelDisplaysAndFilesAsBefore_data();
    void cancelLeavesModelDisplaysAndFilesAsBefore();
    void cancelledAicLeavesModelDisplaysAndFilesAsBefore();
    void familyWaitsForAnotherWriterInTheWindow();

private:
    template <class Widget = QWidget>
    Widget* control(int id) { return program->control<Widget>(Wkk, id); }
    QLineEdit* edit(int tab, int id) { return program->control<QLineEdit>(tab, id); }
    void click(int id) { program->click(Wkk, id); }
    QString path(const QString& name) const { return folder.filePath(name); }
    // Selects the items of `rows` in the list, and only them.
    static void select(QListWidget* list, std::initializer_list<int> rows)
    {
        list->clearSelection();
        for (int row : rows)
            list->item(row)->setSelected(true);
    }
    QStringList valueGroup() { return {control<QLineEdit>(1271)->text(), control<QLineEdit>(1272)->text(),
                                       control<QLineEdit>(1273)->text(), control<QLineEdit>(1274)->text()}; }
    void saveScreenshot();
    // The Global Adjust tab's "Compatible" ticks, in their order on the tab.
    std::vector<bool> compatibleTicks()
    {
        std::vector<bool> ticks;
        for (int id : gui::adjustTabCompatibleIds)
            ticks.push_back(program->control<QCheckBox>(GlobalAdjust, id)->isChecked());
        return ticks;
    }
    // Ticks set as a user sets them; all of them come back at the end.
    [[nodiscard]] auto tickCompatible(const std::vector<bool>& ticks)
    {
        for (std::size_t k = 0; k < ticks.size(); ++k)
            program->control<QCheckBox>(GlobalAdjust, gui::adjustTabCompatibleIds[k])->setChecked(ticks[k]);
        return qScopeGuard([this] { program->click(GlobalAdjust, 1131); });
    }

    // "Wing" checked with the two scales; unchecked and 1.00 again at the end.
    [[nodiscard]] auto scaleWing(const QString& first, const QString& second)
    {
        control<QCheckBox>(1292)->setChecked(true);
        control<QLineEdit>(1298)->setText(first);
        control<QLineEdit>(1299)->setText(second);
        return qScopeGuard([this] {
            control<QCheckBox>(1292)->setChecked(false);
            control<QLineEdit>(1298)->setText(QStringLiteral("1.00"));
            control<QLineEdit>(1299)->setText(QStringLiteral("1.00"));
        });
    }

    std::unique_ptr<Program> program;
    QTemporaryDir folder;
};

// Once for all tests: the example read, its AIC generated and the wing's
// reference data read on the AeroModel tab.
void WkkPanelTest::initTestCase()
{
    QVERIFY(folder.isValid());
    program = std::make_unique<Program>();
    program->ui.files.push_back(examples + QStringLiteral("/aero_model.dat"));
    program->click(AeroModel, 1003);
    program->click(AeroModel, 1014);
    program->click(AeroModel, 1029);
    QVERIFY(program->model.unitCp.rows() > 0);
    testing_support::readWingReferences(*program, examples + QLatin1Char('/'));
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
}

void WkkPanelTest::init()
{
    program->showTab(Wkk);
    program->ui.messages.clear();
    program->ui.files.clear();
}

// Strips adjusted, hinge moments and global coefficients computed, then
// "Force": the file's report shows the tabs' fields and its factors are the
// model's, as the AeroModel tab reads them back.
void WkkPanelTest::steadyRoadEndsInFilesTheAeroModelTabReadsBack()
{
    aero::AeroModelData& model = program->model;
    program->showTab(PressureAdjust);
    program->click(PressureAdjust, 1117);  // DCP fit over every wing strip
    QCoreApplication::processEvents();
    QCOMPARE(lastMessage(*program), QStringLiteral("Strip 1: no tunnel DCP, skipped."));  // the tip: no tap near
    program->ui.messages.clear();
    program->showTab(HingeMoment);
    program->click(HingeMoment, 1237);
    program->showTab(GlobalAdjust);
    program->click(GlobalAdjust, 1104);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));

    program->showTab(Wkk);
    const QString force = path(QStringLiteral("force.dat"));
    program->ui.files.push_back(force);
    click(1325);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    const std::vector<double> written = alfaColumn(model);
    QVERIFY2(std::any_of(written.begin(), written.end(), [](double f) { return std::abs(f - 1.0) > 1e-3; }),
             "the strip fit changed some factors");

    const QStringList lines = fileLines(force);
    QVERIFY(lines.size() > 40);
    QCOMPARE(lines[0], QStringLiteral("$") + QString(79, QLatin1Char('-')));
    QCOMPARE(lines[4], QStringLiteral("$    MACH ") + edit(AeroModel, 1267)->text());
    const ReportRow rows[] = {
        {"$    CL wing     ", GlobalAdjust, 1181},
        {"$    CL total    ", GlobalAdjust, 1127},
        {"$    CY vtail    ", GlobalAdjust, 1145},
        {"$  Aileron     B2", HingeMoment, 1231},
        {"$  Rudder      B3", HingeMoment, 1281},
    };
    for (const auto& r : rows) {
        const QString value = reportedValue(lines, r.label);
        QVERIFY2(!value.isNull(), r.label);
        const double shown = edit(r.tab, r.id)->text().trimmed().toDouble();
        QVERIFY2(shown != 0.0, r.label);
        QCOMPARE(value, asReported(shown));
    }
    const std::map<int, double> cards = diagonalFactors(force);
    QCOMPARE(cards.size(), model.boxes.size());

    // The comparison tables of the adjusted wing.
    for (int id : {1103, 1104, 1105}) {
        const QString table = path(QStringLiteral("table_%1.dat").arg(id));
        program->ui.files.push_back(table);
        click(id);
        QVERIFY(fileLines(table).size() > 10);
    }
    QVERIFY(firstLine(path(QStringLiteral("table_1103.dat"))).contains(QStringLiteral(" WING ")));

    // Read back on the AeroModel tab over other factors.
    for (alglib::ae_int_t b = 0; b < model.correctionFactors.rows(); ++b)
        model.correctionFactors[b][0] = 2.0;
    program->showTab(AeroModel);
    program->ui.files.push_back(force);
    program->click(AeroModel, 1056);
    program->click(AeroModel, 1057);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    const std::vector<double> read = alfaColumn(model);
    for (std::size_t b = 0; b < read.size(); ++b) {
        QVERIFY2(std::abs(read[b] - written[b]) <= 0.5e-4 + 1e-9, qPrintable(QString::number(b)));
        QCOMPARE(read[b], double(float(cards.at(int(b)))));
    }
}

// "Force" before any CALCULATE, and again after the factors changed: each
// report holds the coefficients of the factors its file holds, as the Hinge
// Moment and Global Adjust tabs compute them, and the Mach as read.
void WkkPanelTest::forceReportsTheCoefficientsOfTheFactorsItWrites()
{
    aero::AeroModelData& model = program->model;
    const ReportRow rows[] = {
        {"$    CL wing     ", GlobalAdjust, 1181},
        {"$    CL total    ", GlobalAdjust, 1127},
        {"$    CM total    ", GlobalAdjust, 1126},
        {"$  Aileron     B1", HingeMoment, 1214},
    };
    // As at start: nothing computed on the other tabs.
    for (const auto& r : rows)
        edit(r.tab, r.id)->clear();
    edit(AeroModel, 1267)->setText(QStringLiteral("0,7"));
    const auto restore = qScopeGuard([this] { edit(AeroModel, 1267)->setText(QStringLiteral("0.50")); });
    // Later tests start from factors of 1, whatever this one left.
    const auto reset = qScopeGuard([&model] { resetCorrectionFactors(model); });

    QString firstWing;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)  // a later fit: the wing's factors change
            for (std::size_t b = 0; b < model.boxes.size(); ++b)
                if (model.boxes[b].componentCode == aero::component::Wing)
                    model.correctionFactors[alglib::ae_int_t(b)][0] *= 1.25;
        const QString file = path(QStringLiteral("force_%1.dat").arg(pass));
        program->ui.files.push_back(file);
        click(1325);
        QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
        const QStringList lines = fileLines(file);
        QCOMPARE(lines.at(4), QStringLiteral("$    MACH 0.70"));
        for (const auto& r : rows) {
            const double shown = edit(r.tab, r.id)->text().trimmed().toDouble();
            QVERIFY2(shown != 0.0, r.label);
            QCOMPARE(reportedValue(lines, r.label), asReported(shown));
        }
        if (pass == 0)
            firstWing = reportedValue(lines, "$    CL wing     ");
        else
            QVERIFY(reportedValue(lines, "$    CL wing     ") != firstWing);
    }

    // A Mach that is not a number is refused before anything is written.
    edit(AeroModel, 1267)->setText(QStringLiteral("abc"));
    program->ui.files.push_back(path(QStringLiteral("force_refused.dat")));
    click(1325);
    QVERIFY(lastMessage(*program).contains(QStringLiteral("Mach to generate AIC")));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("force_refused.dat"))));
}

// A hinge-moment target and a coefficient target typed: their rows show them
// and the error against them; a target field that still holds what "COMPUTE"
// wrote there, and every row without a target field, shows "-" for both.
void WkkPanelTest::forceReportsTheTargetsTypedAndNoneElsewhere()
{
    const auto clear = qScopeGuard([this] {
        for (const auto& [tab, id] : {std::pair(HingeMoment, 1265), std::pair(HingeMoment, 1266),
                                      std::pair(GlobalAdjust, 1197)})
            edit(tab, id)->clear();
    });
    program->showTab(HingeMoment);
    program->click(HingeMoment, 1237);  // fills the empty targets with the rows
    edit(HingeMoment, 1265)->setText(QStringLiteral("0,5"));
    edit(GlobalAdjust, 1197)->setText(QStringLiteral("3.8"));
    program->showTab(Wkk);
    const QString file = path(QStringLiteral("force_targets.dat"));
    program->ui.files.push_back(file);
    click(1325);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    const QStringList lines = fileLines(file);

    const auto errorText = [](const QLineEdit* shown, float target) {
        const float adjusted = float(shown->text().trimmed().toDouble());
        return QString::asprintf("%14.3f", double(100.0f * (adjusted - target) / target));
    };
    const QString dash = QStringLiteral("%1").arg(QStringLiteral("-"), 14);
    QCOMPARE(referenceAndError(lines, "$  Aileron     B2"),
             QStringList({QString::asprintf("%14.3f", 0.5), errorText(edit(HingeMoment, 1231), 0.5f)}));
    QCOMPARE(referenceAndError(lines, "$    CL wing     "),
             QStringList({QString::asprintf("%14.3f", 3.8), errorText(edit(GlobalAdjust, 1181), 3.8f)}));
    for (const char* label : {"$  Aileron     B1", "$  Aileron     B3", "$  Rudder      B2", "$    CL total    ",
                              "$    CL wing/body", "$    CY vtail    "})
        QCOMPARE(referenceAndError(lines, label), QStringList({dash, dash}));
}

// Wing scaled by "1,10" and 0.90, from factors whose right wing is not the
// mirror of the left: six files, in order, named with a point; every pass
// presses "CALCULATE", which mirrors the factors, before it builds its files,
// so each WKK twin holds the scaled, mirrored wing and the rest as mirrored,
// and its WDOWNJJ is built from those same factors: the WDOWNJJ diagonal over
// the WKK factor is the same on both wings. Afterwards the factors are the
// unscaled mirrored ones and the extremes shown are those of wkk.
void WkkPanelTest::scaledFamilyIsWrittenAndTheFactorsRestored()
{
    aero::AeroModelData& model = program->model;
    for (alglib::ae_int_t b = 0; b < model.correctionFactors.rows(); ++b)
        model.correctionFactors[b][0] = (model.boxes[std::size_t(b)].centre[1] > 0.0 ? 1.25 : 1.0) + 0.001 * double(b % 50);
    const std::vector<aero::MirrorPair> pairs = aero::mirrorPairs(model);
    std::vector<double> mirrored = alfaColumn(model);
    for (const aero::MirrorPair& pair : pairs)
        mirrored[pair.right] = mirrored[pair.left];
    const auto reset = qScopeGuard([&model] { resetCorrectionFactors(model); });
    const auto unscale = scaleWing(QStringLiteral("1,10"), QStringLiteral("0.90"));
    const std::vector<bool> ticks = {true, false, true, false, false, true, true, false, false, true, true, false, true};
    const auto untick = tickCompatible(ticks);
    const QString base = path(QStringLiteral("run.dat"));
    program->ui.files.push_back(base);
    click(1253);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));

    const QStringList names = {"_wing_1.10", "_wing_1.10_WKK", "_wing_0.90", "_wing_0.90_WKK", "", "_WKK"};
    auto previous = std::filesystem::file_time_type::min();
    for (const QString& suffix : names) {
        const QString name = base + suffix;
        QVERIFY2(QFileInfo::exists(name), qPrintable(name));
        const auto time = std::filesystem::last_write_time(name.toStdString());
        QVERIFY2(time >= previous, qPrintable(name));
        previous = time;
        QVERIFY(firstLine(name).startsWith(QStringLiteral("$---")));
    }
    const std::map<std::string, double> scale = {{"_wing_1.10", 1.1f}, {"_wing_0.90", 0.9f}, {"", 1.0}};
    for (const auto& [suffix, s] : scale) {
        const QString name = base + QString::fromStdString(suffix);
        const std::map<int, double> factors = diagonalFactors(name + QStringLiteral("_WKK"));
        QCOMPARE(factors.size(), model.boxes.size());
        for (std::size_t b = 0; b < model.boxes.size(); ++b) {
            const double expected = model.boxes[b].componentCode == aero::component::Wing ? s * mirrored[b] : mirrored[b];
            QVERIFY2(std::abs(factors.at(int(b)) - expected) <= 0.5e-4 + 1e-6, qPrintable(name));
        }
        aero::AeroModelData cards;
        cards.boxes = model.boxes;
        QVERIFY2(aero::readDmiMatrix(cards, name.toStdString()), qPrintable(name));
        for (const aero::MirrorPair& pair : pairs) {
            if (model.boxes[pair.left].componentCode != aero::component::Wing)
                continue;
            const auto ratio = [&](std::size_t b) {
                return cards.complexFactors[alglib::ae_int_t(b)][alglib::ae_int_t(b)].x / factors.at(int(b));
            };
            QVERIFY2(std::abs(ratio(pair.left) - ratio(pair.right)) < 1e-3,
                     qPrintable(QStringLiteral("%1: boxes %2 and %3: %4 and %5")
                                    .arg(name)
                                    .arg(model.boxes[pair.left].id)
                                    .arg(model.boxes[pair.right].id)
                                    .arg(ratio(pair.left))
                                    .arg(ratio(pair.right))));
        }
    }

    QVERIFY(alfaColumn(model) == mirrored);
    const auto* progress = control<QProgressBar>(1313);
    QVERIFY2(progress->maximum() > 0 && progress->value() == progress->maximum(), "the passes shown on the tab");
    QVERIFY2(compatibleTicks() == ticks, "the user's compatible cases given back");
    const aero::MatrixExtremes extremes = aero::matrixExtremes(model.wkk);
    QCOMPARE(control<QLineEdit>(1271)->text(), QString::asprintf("%8.5f", extremes.maxDiagonal));
    QCOMPARE(control<QLineEdit>(1274)->text(), QString::asprintf("%8.5f", extremes.minEntry));
}

// A folder that takes no file after the first pass of the family (it turns
// into a file when the second pass presses "CALCULATE"): the write error is
// told, and the factors, the corrected pressures, the Hinge Moment and Global
// Adjust fields, the user's "Compatible" ticks and the three exports (after
// the Pressure Adjust tab has recomputed its curves) are as before.
void WkkPanelTest::scaledFamilyThatCannotWriteChangesNothing()
{
    aero::AeroModelData& model = program->model;
    const auto reset = qScopeGuard([&model] { resetCorrectionFactors(model); });
    for (alglib::ae_int_t b = 0; b < model.correctionFactors.rows(); ++b)
        for (alglib::ae_int_t c = 0; c < model.correctionFactors.cols(); ++c)
            model.correctionFactors[b][c] = 0.9 + 0.002 * double((b + 7 * c) % 100);
    const std::vector<bool> ticks = {true, true, false, false, true, false, true, false, true, false, true, true, false};
    const auto untick = tickCompatible(ticks);
    program->showTab(HingeMoment);
    program->click(HingeMoment, 1237);
    program->showTab(GlobalAdjust);
    program->click(GlobalAdjust, 1104);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));

    const auto exportTables = [this](const QString& prefix) {
        program->showTab(PressureAdjust);
        program->showTab(Wkk);
        for (int id : {1103, 1104, 1105}) {
            program->ui.files.push_back(path(prefix + QString::number(id)));
            click(id);
        }
    };
    exportTables(QStringLiteral("before_"));
    const std::vector<double> factors = entries(model.correctionFactors);
    const std::vector<double> corrected = entries(model.correctedCp);
    QWidget* hingeMoment = program->control(HingeMoment, 1237);
    QWidget* globalAdjust = program->control(GlobalAdjust, 1104);
    const std::map<QString, QString> hingeFields = panelFieldTexts(hingeMoment);
    const std::map<QString, QString> globalFields = panelFieldTexts(globalAdjust);
    const QStringList values = valueGroup();

    const auto unscale = scaleWing(QStringLiteral("1,10"), QStringLiteral("0,90"));
    const QString family = path(QStringLiteral("family"));
    QVERIFY(QDir().mkpath(family));
    int calculations = 0;
    const QMetaObject::Connection blocking =
        connect(program->control<QAbstractButton>(GlobalAdjust, 1104), &QAbstractButton::clicked, this, [&] {
            if (++calculations != 2)
                return;
            QVERIFY(QDir().rename(family, path(QStringLiteral("family_taken"))));
            QFile file(family);
            QVERIFY(file.open(QIODevice::WriteOnly));
        });
    const auto unblock = qScopeGuard([&blocking] { disconnect(blocking); });
    program->ui.files.push_back(family + QStringLiteral("/run.dat"));
    click(1253);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QVERIFY2(lastMessage(*program).contains(QStringLiteral("run.dat_wing_0.90\" could not be written")),
             qPrintable(lastMessage(*program)));
    // None of the family's files, not even those of the pass before.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("family_taken/run.dat_wing_1.10"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("family_taken/run.dat_wing_1.10_WKK"))));

    QVERIFY(entries(model.correctionFactors) == factors);
    QVERIFY(entries(model.correctedCp) == corrected);
    QVERIFY(panelFieldTexts(hingeMoment) == hingeFields);
    QVERIFY(panelFieldTexts(globalAdjust) == globalFields);
    QVERIFY2(compatibleTicks() == ticks, "the user's compatible cases given back");
    QCOMPARE(valueGroup(), values);
    program->ui.messages.clear();
    exportTables(QStringLiteral("after_"));
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    for (int id : {1103, 1104, 1105}) {
        const QByteArray before = fileBytes(path(QStringLiteral("before_%1").arg(id)));
        QVERIFY(!before.isEmpty());
        QVERIFY2(fileBytes(path(QStringLiteral("after_%1").arg(id))) == before, qPrintable(QString::number(id)));
    }
}

// The Hinge Moment tab not visited since the model was read again still shows
// the rows and targets of the model before; the family's refresh empties them
// for the new model. Failing, the family gives the model back as it found it,
// and with it the tab's rows: the next visit empties them, never shows them as
// the new model's.
void WkkPanelTest::failedFamilyBringsNoRowsOfAModelReadBefore()
{
    Program fresh;
    QVERIFY(testing_support::readExampleAircraft(fresh));
    fresh.showTab(HingeMoment);
    fresh.click(HingeMoment, 1237);
    const int rowAndTargetIds[] = {1214, 1231, 1259, 1216, 1232, 1260, 1218, 1235, 1238, 1248, 1265, 1266, 1270};
    for (int id : rowAndTargetIds)
        QVERIFY2(!fresh.control<QLineEdit>(HingeMoment, id)->text().isEmpty(), qPrintable(QString::number(id)));
    QVERIFY(testing_support::readExampleAircraft(fresh));
    QVERIFY(!fresh.model.hingeFields.shown);

    fresh.showTab(Wkk);
    fresh.control<QCheckBox>(Wkk, 1292)->setChecked(true);
    fresh.control<QLineEdit>(Wkk, 1298)->setText(QStringLiteral("1.10"));
    fresh.ui.files.push_back(path(QStringLiteral("no_such_folder/run.dat")));
    fresh.click(Wkk, 1253);
    QCOMPARE(fresh.ui.messages.size(), std::size_t(1));
    QVERIFY2(lastMessage(fresh).contains(QStringLiteral("could not be written")), qPrintable(lastMessage(fresh)));
    QVERIFY(!fresh.model.hingeFields.shown);
    fresh.showTab(HingeMoment);
    for (int id : rowAndTargetIds)
        QVERIFY2(fresh.control<QLineEdit>(HingeMoment, id)->text().isEmpty(), qPrintable(QString::number(id)));
}

// The unsteady road of the examples' README, followed step by step on a copy
// of the AJJ folder (the corrected files are written beside the AJJ files):
// "AIC" before the corrected pressures are brought to the reference writes
// the AJJ read and says so over the extremes written; after "Comp" "Real" and "Imag" the files differ
// from the AJJ read, and the "Value" group shows the last correction.
void WkkPanelTest::unsteadyRoadOfTheReadmeWritesCorrectedFiles()
{
    const QString unsteadySet = examples + QStringLiteral("/unsteady");
    const QString ajjFolder = path(QStringLiteral("AJJ"));
    QVERIFY(QDir().mkpath(ajjFolder));
    for (const char* name : {"ajj_k0100.op4", "ajj_k0300.op4"})
        QVERIFY(QFile::copy(unsteadySet + QStringLiteral("/AJJ/") + QString::fromUtf8(name),
                            ajjFolder + QLatin1Char('/') + QString::fromUtf8(name)));
    program->showTab(NonStationary);
    for (const char* k : {"0.1", "0.3"}) {
        edit(NonStationary, 1278)->setText(QString::fromUtf8(k));
        program->click(NonStationary, 1343);
    }
    program->ui.files.push_back(ajjFolder + QStringLiteral("/ajj_k0100.op4"));
    program->click(NonStationary, 1042);
    select(program->control<QListWidget>(NonStationary, 1337), {0, 1});
    program->click(NonStationary, 1367);
    program->ui.answers.push_back(common::Answer::Yes);
    program->ui.files.push_back(unsteadySet + QStringLiteral("/modes.pch"));
    program->click(NonStationary, 1043);
    // The trim tree: PITCH and the MODE folder under the first frequency's
    // WING, PITCH under the second's.
    auto* tree = program->control<QTreeWidget>(NonStationary, 1373);
    for (int f = 0; f < 2; ++f) {
        QTreeWidgetItem* wing = tree->topLevelItem(f)->child(0);
        rightClick(*program, wing, 0);
        rightClick(*program, wing->child(0), 1,
                   unsteadySet + QStringLiteral("/PITCH_k0%1.dat").arg(f == 0 ? 100 : 300));
        if (f == 0) {
            rightClick(*program, wing, 15);
            rightClick(*program, wing->child(1), 2);
            rightClick(*program, wing->child(1)->child(0), 1, unsteadySet + QStringLiteral("/MODE/WING_MODE_001.dat"));
        }
    }
    program->control<QRadioButton>(NonStationary, 1380)->click();
    program->click(NonStationary, 1104);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));

    program->showTab(Wkk);
    auto* offered = control<QListWidget>(1263);
    QCOMPARE(offered->count(), 15 + 3);
    QCOMPARE(offered->item(0)->text(), QStringLiteral("1.PITCH"));
    control<QListWidget>(1264)->clear();
    select(offered, {0, 15, 16});  // 1.PITCH, Mode 1, Mode 2
    click(1265);
    control<QRadioButton>(1375)->click();
    for (int id : {1271, 1272, 1273, 1274})
        control<QLineEdit>(id)->setText(QStringLiteral("old"));

    const auto n = alglib::ae_int_t(program->model.boxes.size());
    // The largest change of a corrected file against its AJJ, relative to the AJJ's largest entry.
    const auto change = [&](const char* name) {
        aero::AeroModelData input, corrected;
        input.boxes = corrected.boxes = program->model.boxes;
        const std::string ajj = (ajjFolder + QLatin1Char('/') + QString::fromUtf8(name)).toStdString();
        if (!aero::readAjjOp4Ascii(input, ajj) || !aero::readAjjOp4Ascii(corrected, ajj + "_giesing") ||
            corrected.ajj.rows() != n)
            return -1.0;
        double largest = 0.0, difference = 0.0;
        for (alglib::ae_int_t i = 0; i < n; ++i)
            for (alglib::ae_int_t j = 0; j < n; ++j) {
                largest = std::max(largest, alglib::abscomplex(input.ajj[i][j]));
                difference = std::max(difference, alglib::abscomplex(corrected.ajj[i][j] - input.ajj[i][j]));
            }
        return difference / largest;
    };

    // Before the corrected pressures are brought to the reference. The box
    // that says so comes up over the extremes of the files written.
    QStringList shownWhenTold;
    program->ui.onMessage = [&](const testing_support::ShownBox&) { shownWhenTold = valueGroup(); };
    click(1275);
    program->ui.onMessage = nullptr;
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QCOMPARE(shownWhenTold, valueGroup());
    QVERIFY2(lastMessage(*program).startsWith(QStringLiteral("At every reduced frequency")),
             qPrintable(lastMessage(*program)));
    for (const char* name : {"ajj_k0100.op4", "ajj_k0300.op4"})
        QVERIFY2(change(name) >= 0.0 && change(name) < 1e-6, name);
    // The correction is the identity: its smallest entries, zero give or take
    // a rounding, are written unsigned.
    QCOMPARE(valueGroup(), QStringList({" 1.00000", " 1.00000", " 1.00000", " 0.00000"}));

    // "Comp" "Real" and "Imag" on the Non Stationary tab, then "AIC" again.
    program->ui.messages.clear();
    program->showTab(NonStationary);
    program->click(NonStationary, 1378);
    program->click(NonStationary, 1377);
    program->showTab(Wkk);
    click(1275);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    for (const char* name : {"ajj_k0100.op4", "ajj_k0300.op4"})
        QVERIFY2(change(name) > 1e-3, name);
    const aero::MatrixExtremes shown{valueGroup()[0].toDouble(), valueGroup()[1].toDouble(),
                                     valueGroup()[2].toDouble(), valueGroup()[3].toDouble()};
    QVERIFY(shown.maxDiagonal >= shown.minDiagonal && shown.maxEntry >= shown.maxDiagonal);
    QVERIFY2(valueGroup()[0] != QStringLiteral(" 1.00000") || valueGroup()[1] != QStringLiteral(" 1.00000"),
             qPrintable(valueGroup().join(QLatin1Char('|'))));
    QCOMPARE(program->model.frequencyCount, 2u);
    saveScreenshot();
}

void WkkPanelTest::listTransfersTakeEverySelectedItem_data()
{
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("add");
    QTest::addColumn<int>("remove");
    QTest::addColumn<int>("clean");
    QTest::newRow("fit cases") << 1258 << 1262 << 1259 << 1260 << 1261;
    QTest::newRow("unsteady items") << 1263 << 1264 << 1265 << 1266 << 1267;
}

void WkkPanelTest::listTransfersTakeEverySelectedItem()
{
    QFETCH(int, offered);
    QFETCH(int, used);
    QFETCH(int, add);
    QFETCH(int, remove);
    QFETCH(int, clean);
    auto* from = control<QListWidget>(offered);
    auto* to = control<QListWidget>(used);
    if (from->count() < 4) {
        from->clear();
        from->addItems({"A", "B", "C", "D"});
    }
    to->clear();
    const QStringList before = itemTexts(from);
    select(from, {3, 0, 2});
    click(add);
    select(from, {1});
    click(add);
    QCOMPARE(itemTexts(from), before);
    QCOMPARE(itemTexts(to), QStringList({before[0], before[2], before[3], before[1]}));
    select(to, {1, 2});
    click(remove);
    QCOMPARE(itemTexts(to), QStringList({before[0], before[1]}));
    click(clean);
    QCOMPARE(to->count(), 0);
}

void WkkPanelTest::listTransfersWithNothingToTakeSaySo_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("used");
    QTest::addColumn<QStringList>("offeredItems");  // the fit cases stay as they are
    QTest::addColumn<QStringList>("usedItems");
    QTest::addColumn<QString>("told");
    const QString trim = QStringLiteral("\"Trim - Jadic / Giesing\"");
    const QString aic = QStringLiteral("\"AIC unsteady matrix adjust\"");
    const QStringList some = {"1.PITCH", "Mode 1"};
    QTest::newRow("fit cases, add none") << 1259 << 1258 << 1262 << QStringList() << QStringList()
                                         << "Select the cases to add in the left-hand list of " + trim + " first.";
    QTest::newRow("fit cases, remove from none")
        << 1260 << 1258 << 1262 << QStringList() << QStringList()
        << "The right-hand list of " + trim + " is empty: nothing to remove.";
    QTest::newRow("fit cases, remove none") << 1260 << 1258 << 1262 << QStringList() << QStringList({"ALFA"})
                                            << "Select the cases to remove in the right-hand list of " + trim + " first.";
    QTest::newRow("fit cases, clean none") << 1261 << 1258 << 1262 << QStringList() << QStringList()
                                           << "The right-hand list of " + trim + " is empty: nothing to clean.";
    QTest::newRow("unsteady items, add from none")
        << 1265 << 1263 << 1264 << QStringList() << QStringList()
        << "The left-hand list of " + aic +
               " is empty: press \"Compute\" on the Non Stationary tab, or pick a folder of WKK files to convert, "
               "first.";
    QTest::newRow("unsteady items, add none") << 1265 << 1263 << 1264 << some << QStringList()
                                              << "Select the items to add in the left-hand list of " + aic + " first.";
    QTest::newRow("unsteady items, remove none")
        << 1266 << 1263 << 1264 << some << some << "Select the items to remove in the right-hand list of " + aic + " first.";
    QTest::newRow("unsteady items, clean none") << 1267 << 1263 << 1264 << some << QStringList()
                                                << "The right-hand list of " + aic + " is empty: nothing to clean.";
}

// A transfer button with nothing to take says what to choose or do first, and
// both lists stay as they were.
void WkkPanelTest::listTransfersWithNothingToTakeSaySo()
{
    QFETCH(int, button);
    QFETCH(int, offered);
    QFETCH(int, used);
    QFETCH(QStringList, offeredItems);
    QFETCH(QStringList, usedItems);
    QFETCH(QString, told);
    auto* from = control<QListWidget>(offered);
    auto* to = control<QListWidget>(used);
    if (offered == 1263) {
        from->clear();
        from->addItems(offeredItems);
    }
    to->clear();
    to->addItems(usedItems);
    from->clearSelection();
    to->clearSelection();
    const QStringList before = itemTexts(from);
    click(button);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QCOMPARE(lastMessage(*program), told);
    QCOMPARE(itemTexts(from), before);
    QCOMPARE(itemTexts(to), usedItems);
    to->clear();
}

void WkkPanelTest::fitButtonsWriteTheirMatrices_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("showsExtremes");
    QTest::newRow("DownWash - Jadic") << 1254 << "DMI      WDOWNJJ       0       1       1       1" << true;
    QTest::newRow("Giesing") << 1255 << "DMI          WKK       0       1       2       0" << false;
    QTest::newRow("DownWash - Giesing") << 1268 << "DMI      WDOWNJJ       0       1       2       0" << false;
    QTest::newRow("Jadic - WJJ") << 1257 << "DMI          WJJ       0       1       1       2" << false;
}

// ALFA and ELEVATOR TAB used: each button writes its card file, and only
// "DownWash - Jadic" shows its matrix's extremes.
void WkkPanelTest::fitButtonsWriteTheirMatrices()
{
    QFETCH(int, button);
    QFETCH(QString, header);
    QFETCH(bool, showsExtremes);
    auto* cases = control<QListWidget>(1258);
    control<QListWidget>(1262)->clear();
    select(cases, {0, 8});
    click(1259);
    for (int id : {1271, 1272, 1273, 1274})
        control<QLineEdit>(id)->clear();
    const QString file = path(QStringLiteral("fit_%1.dat").arg(button));
    program->ui.files.push_back(file);
    click(button);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    QVERIFY(firstLine(file).startsWith(header));
    QCOMPARE(!control<QLineEdit>(1271)->text().isEmpty(), showsExtremes);
    if (showsExtremes)
        QCOMPARE(control<QLineEdit>(1273)->text(),
                 QString::asprintf("%8.5f", aero::matrixExtremes(program->model.wdownjjJadic).maxEntry));
}

// A chosen folder's files (no folders) offered by name in place of the
// unsteady cases; "OK" writes the WDOWNJJ file of each used item beside it,
// and the cases come back for a later "AIC".
void WkkPanelTest::folderOfFactorFilesIsListedAndConverted()
{
    const QStringList cases = {"1.PITCH", "2.YAW", "3.ROLL", "Mode 1"};
    control<QListWidget>(1263)->clear();
    control<QListWidget>(1263)->addItems(cases);
    control<QListWidget>(1264)->clear();
    select(control<QListWidget>(1263), {0, 3});
    click(1265);
    const QString factors = path(QStringLiteral("factors"));
    QVERIFY(QDir().mkpath(factors + QStringLiteral("/sub")));
    QVERIFY(QFile::copy(path(QStringLiteral("force.dat")), factors + QStringLiteral("/b.dat")));
    QVERIFY(QFile::copy(path(QStringLiteral("force.dat")), factors + QStringLiteral("/a.dat")));
    QVERIFY(!control(1397)->isEnabled() || control<QLineEdit>(1115)->text() != factors);
    program->ui.files.push_back(factors);
    click(1396);
    QCOMPARE(control<QLineEdit>(1115)->text(), factors);
    QCOMPARE(itemTexts(control<QListWidget>(1263)), QStringList({"a.dat", "b.dat"}));
    QVERIFY(control(1397)->isEnabled());
    QCOMPARE(control<QListWidget>(1264)->count(), 0);

    select(control<QListWidget>(1263), {1});
    click(1265);
    click(1397);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    const QStringList lines = fileLines(factors + QStringLiteral("/b.dat_WDOWNJJ"));
    QVERIFY(lines.size() > 40);
    QVERIFY(lines.first().startsWith(QStringLiteral("$---")));
    QVERIFY(lines.join(QLatin1Char('\n')).contains(QStringLiteral("DMI      WDOWNJJ")));
    QVERIFY(!QFileInfo::exists(factors + QStringLiteral("/a.dat_WDOWNJJ")));
    QCOMPARE(itemTexts(control<QListWidget>(1263)), cases);
    QCOMPARE(itemTexts(control<QListWidget>(1264)), QStringList({"1.PITCH", "Mode 1"}));
    QVERIFY(!control(1397)->isEnabled());

    // "AIC" while the lists hold the folder's files works on the cases.
    program->ui.files.push_back(factors);
    click(1396);
    QCOMPARE(itemTexts(control<QListWidget>(1263)), QStringList({"a.dat", "b.dat", "b.dat_WDOWNJJ"}));
    QCOMPARE(control<QListWidget>(1264)->count(), 0);
    click(1275);
    QCOMPARE(itemTexts(control<QListWidget>(1263)), cases);
    QCOMPARE(itemTexts(control<QListWidget>(1264)), QStringList({"1.PITCH", "Mode 1"}));
    QVERIFY(!control(1397)->isEnabled());
    program->ui.messages.clear();
}

// "OK" with no file moved to the right-hand list says so and writes nothing.
void WkkPanelTest::conversionWithNothingChosenIsTold()
{
    const QString factors = path(QStringLiteral("factors"));
    QVERIFY(QDir().mkpath(factors));
    QVERIFY(QFile::copy(path(QStringLiteral("force.dat")), factors + QStringLiteral("/c.dat")));
    program->ui.files.push_back(factors);
    click(1396);
    QVERIFY(control(1397)->isEnabled());
    click(1397);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QVERIFY2(lastMessage(*program).startsWith(QStringLiteral("Nothing to convert")),
             qPrintable(lastMessage(*program)));
    QVERIFY(!QFileInfo::exists(factors + QStringLiteral("/c.dat_WDOWNJJ")));
}

void WkkPanelTest::refusalsAreToldAndWriteNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("refused");
    QTest::newRow("scale leaving the folder") << 1253 << "../x" << "" << "../x";
    QTest::newRow("scale not a number") << 1253 << "1.1x" << "" << "1.1x";
    QTest::newRow("report target, Force") << 1325 << "1.00" << "abc" << "abc";
    QTest::newRow("report target, family") << 1253 << "1.00" << "abc" << "abc";
}

// A checked Rudder scale and a Global Adjust target that the report shows:
// text that is not a number is told, and no file is written.
void WkkPanelTest::refusalsAreToldAndWriteNothing()
{
    QFETCH(int, button);
    QFETCH(QString, scale);
    QFETCH(QString, target);
    QFETCH(QString, refused);
    const QDir dir(folder.path());
    const QStringList before = dir.entryList(QDir::Files);
    control<QCheckBox>(1297)->setChecked(true);
    control<QLineEdit>(1308)->setText(scale);
    edit(GlobalAdjust, 1197)->setText(target);
    const auto restore = qScopeGuard([this] {
        control<QCheckBox>(1297)->setChecked(false);
        control<QLineEdit>(1308)->setText(QStringLiteral("1.00"));
        edit(GlobalAdjust, 1197)->clear();
    });
    program->ui.files.push_back(path(QStringLiteral("refused.dat")));
    click(button);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QVERIFY2(lastMessage(*program).contains(refused), qPrintable(lastMessage(*program)));
    QCOMPARE(dir.entryList(QDir::Files), before);
    QVERIFY2(program->ui.files.size() == 1, "refused before the save dialog");
}

// Every file and folder dialog cancelled: no file, no list or field changed.
void WkkPanelTest::cancelledDialogsChangeNothing()
{
    const QDir dir(folder.path());
    const QStringList before = dir.entryList(QDir::Files);
    const QStringList offered = itemTexts(control<QListWidget>(1263));
    const QString conversion = control<QLineEdit>(1115)->text();
    const bool convertEnabled = control(1397)->isEnabled();
    for (int id : {1325, 1253, 1254, 1256, 1255, 1268, 1257, 1103, 1104, 1105, 1396})
        click(id);
    QCOMPARE(dir.entryList(QDir::Files), before);
    QCOMPARE(itemTexts(control<QListWidget>(1263)), offered);
    QCOMPARE(control<QLineEdit>(1115)->text(), conversion);
    QCOMPARE(control(1397)->isEnabled(), convertEnabled);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
}

// With no model read, every file and folder command and "AIC" say what to do
// first before any dialog, and so do the commands that need the pressures with
// a model without an AIC; with a model, "AIC" without a method says so and
// leaves the counts as they were.
void WkkPanelTest::commandsWithoutModelOrMethodSaySoFirst()
{
    {
        Program fresh;
        fresh.showTab(Wkk);
        fresh.control<QRadioButton>(Wkk, 1376)->click();  // a method, but no model
        for (int id : {1325, 1253, 1254, 1256, 1255, 1268, 1257, 1103, 1104, 1105, 1396, 1275}) {
            fresh.ui.messages.clear();
            fresh.ui.files = {path(QStringLiteral("no_model.dat"))};
            fresh.click(Wkk, id);
            QCOMPARE(fresh.ui.messages.size(), std::size_t(1));
            QCOMPARE(lastMessage(fresh), QStringLiteral("Read an aerodynamic model first."));
            QVERIFY2(fresh.ui.files.size() == 1, qPrintable(QStringLiteral("dialog of %1 opened").arg(id)));
        }
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("no_model.dat"))));
    }
    {
        // A model without an AIC: "Force" reports coefficients of pressures it
        // has not got, so it says so before its save dialog too.
        Program fresh;
        fresh.ui.files.push_back(examples + QStringLiteral("/aero_model.dat"));
        fresh.click(AeroModel, 1003);
        fresh.click(AeroModel, 1014);
        QVERIFY(!fresh.model.boxes.empty());
        fresh.showTab(Wkk);
        for (int id : {1325, 1253}) {
            fresh.ui.messages.clear();
            fresh.ui.files = {path(QStringLiteral("no_aic.dat"))};
            fresh.click(Wkk, id);
            QCOMPARE(fresh.ui.messages.size(), std::size_t(1));
            QVERIFY2(lastMessage(fresh).startsWith(QStringLiteral("The model has no unit-case pressures")),
                     qPrintable(lastMessage(fresh)));
            QVERIFY2(fresh.ui.files.size() == 1, qPrintable(QStringLiteral("dialog of %1 opened").arg(id)));
        }
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("no_aic.dat"))));
    }

    QButtonGroup* methods = control<QRadioButton>(1375)->group();
    methods->setExclusive(false);
    for (QAbstractButton* radio : methods->buttons())
        radio->setChecked(false);
    methods->setExclusive(true);
    aero::AeroModelData& model = program->model;
    const std::uint32_t frequencies = model.frequencyCount;
    model.frequencyCount = 99;
    const auto restore = qScopeGuard([&model, frequencies] { model.frequencyCount = frequencies; });
    const QStringList used = itemTexts(control<QListWidget>(1264));
    click(1275);
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QVERIFY2(lastMessage(*program).startsWith(QStringLiteral("Choose the correction method in the \"Method\" group")),
             qPrintable(lastMessage(*program)));
    QCOMPARE(model.frequencyCount, 99u);
    QCOMPARE(itemTexts(control<QListWidget>(1264)), used);
}

void WkkPanelTest::aModelReadAgainDropsTheExtremesAndTheCases_data()
{
    QTest::addColumn<bool>("folderListed");
    QTest::newRow("the cases listed") << false;
    QTest::newRow("a folder listed for a conversion") << true;
}

// The extremes of a matrix of the old boxes and the cases and modes computed
// for them are gone once a model read again is shown; a folder's files listed
// for a conversion stay, and the cases that come back after it are those the
// new model holds computed: none before its "Compute".
void WkkPanelTest::aModelReadAgainDropsTheExtremesAndTheCases()
{
    QFETCH(bool, folderListed);
    Program fresh;
    QVERIFY(testing_support::readExampleAircraft(fresh));
    fresh.showTab(NonStationary);
    testing_support::prepareUnsteadyCompute(fresh);
    fresh.click(NonStationary, 1104);
    QVERIFY2(fresh.ui.messages.empty(), qPrintable(lastMessage(fresh)));
    fresh.showTab(Wkk);
    auto* offered = fresh.control<QListWidget>(Wkk, 1263);
    auto* used = fresh.control<QListWidget>(Wkk, 1264);
    QCOMPARE(offered->count(), 15 + 3);
    select(offered, {0, 15});  // 1.PITCH, Mode 1
    fresh.click(Wkk, 1265);
    fresh.ui.files.push_back(path(QStringLiteral("before_read.dat")));
    fresh.click(Wkk, 1253);
    QVERIFY2(fresh.ui.messages.empty(), qPrintable(lastMessage(fresh)));
    QVERIFY(!fresh.control<QLineEdit>(Wkk, 1271)->text().isEmpty());
    const QString factors = path(QStringLiteral("listed"));
    if (folderListed) {
        QVERIFY(QDir().mkpath(factors));
        QVERIFY(QFile::copy(path(QStringLiteral("before_read.dat_WKK")), factors + QStringLiteral("/x.dat")));
        fresh.ui.files.push_back(factors);
        fresh.click(Wkk, 1396);
        QCOMPARE(itemTexts(offered), QStringList({"x.dat"}));
    }

    fresh.showTab(AeroModel);
    QVERIFY(testing_support::readExampleAircraft(fresh));
    fresh.showTab(Wkk);
    for (int id : {1271, 1272, 1273, 1274})
        QVERIFY2(fresh.control<QLineEdit>(Wkk, id)->text().isEmpty(), qPrintable(QString::number(id)));
    if (folderListed) {
        QCOMPARE(itemTexts(offered), QStringList({"x.dat"}));
        QCOMPARE(fresh.control<QLineEdit>(Wkk, 1115)->text(), factors);
        fresh.control<QRadioButton>(Wkk, 1375)->click();
        fresh.click(Wkk, 1275);  // the cases come back; no pressures to correct
        QCOMPARE(fresh.ui.messages.size(), std::size_t(1));
    }
    QCOMPARE(itemTexts(offered), QStringList());
    QCOMPARE(itemTexts(used), QStringList());
}

void WkkPanelTest::aLongCommandRepaintsAndItsProgressStartsAtZero_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("watched");  // long enough here to watch the window repaint
    QTest::newRow("DownWash - Force") << 1253 << "watched.dat_WKK" << true;
    QTest::newRow("Jadic - WJJ") << 1257 << "watched.dat" << false;
    QTest::newRow("DownWash - Jadic") << 1254 << "watched.dat" << false;
}

// The tab's bar, full from the command before, starts again at zero, moves
// on through the command's steps and ends full. Of the family (its Global
// Adjust tab made slow), a timer started before the click fires while it
// runs, and the main window paints meanwhile.
void WkkPanelTest::aLongCommandRepaintsAndItsProgressStartsAtZero()
{
    QFETCH(int, button);
    QFETCH(QString, written);
    QFETCH(bool, watched);
    aero::AeroModelData& model = program->model;
    const auto reset = qScopeGuard([&model] { resetCorrectionFactors(model); });
    const auto slow = slowCalculate(program->control<QAbstractButton>(GlobalAdjust, 1104), this);
    const auto unscale = scaleWing(QStringLiteral("1.10"), QStringLiteral("0.90"));
    control<QListWidget>(1262)->clear();
    select(control<QListWidget>(1258), {0, 10});
    click(1259);
    auto* bar = control<QProgressBar>(1313);
    bar->setRange(0, 10);
    bar->setValue(10);
    QList<int> values;
    const QMetaObject::Connection recording =
        connect(bar, &QProgressBar::valueChanged, this, [&values](int value) { values << value; });
    const auto unrecord = qScopeGuard([&recording] { disconnect(recording); });
    int firedDuring = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        if (gui::CommandRun::current()) {
            ++firedDuring;
            program->window.update();
        }
    });
    timer.start(10);
    const PaintsDuringCommands paints(&program->window);
    QFile::remove(path(written));
    program->ui.files.push_back(path(QStringLiteral("watched.dat")));
    click(button);
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    QVERIFY(QFileInfo::exists(path(written)));
    QVERIFY(values.size() > 2);
    QCOMPARE(values.first(), 0);
    QVERIFY2(std::is_sorted(values.begin(), values.end()), "the bar never goes back");
    QCOMPARE(bar->value(), bar->maximum());
    if (watched) {
        QVERIFY2(firedDuring > 0, "a timer fires while the command runs");
        QVERIFY2(paints.paints > 0, "the main window paints while the command runs");
    }
}

void WkkPanelTest::cancelLeavesModelDisplaysAndFilesAsBefore_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("DownWash - Force") << 1253;
    QTest::newRow("Jadic - WJJ") << 1257;
    QTest::newRow("DownWash - Jadic") << 1254;
    QTest::newRow("conversion") << 1397;
}

// "Cancel" pressed in the progress window as soon as it shows: the tab's bar
// stands as before and moves no more; the model's
// factors, pressures and matrices, the tab's lists and fields, the other
// tabs' fields and the files are as before the command; an existing file it
// would have replaced keeps its bytes and time, and no file is added.
void WkkPanelTest::cancelLeavesModelDisplaysAndFilesAsBefore()
{
    QFETCH(int, button);
    aero::AeroModelData& model = program->model;
    const auto reset = qScopeGuard([&model] { resetCorrectionFactors(model); });
    gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(0));
    const auto delay = qScopeGuard([] { gui::CommandRun::setProgressWindowDelay(std::chrono::milliseconds(500)); });
    const auto slow = slowCalculate(program->control<QAbstractButton>(GlobalAdjust, 1104), this);
    const auto unscale = scaleWing(QStringLiteral("1.10"), QStringLiteral("0.90"));
    control<QListWidget>(1262)->clear();
    select(control<QListWidget>(1258), {0, 10});
    click(1259);

    const QString place = path(QStringLiteral("cancelled_%1").arg(button));
    QVERIFY(QDir().mkpath(place));
    QFile old(place + QStringLiteral("/run.dat"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the file of before\n");
    old.close();
    if (button == 1397) {
        std::string factorCards;
        aero::appendWkkDiagonalDmi(model, aero::WkkComments::ComponentOnly, factorCards);
        QFile factorFile(place + QStringLiteral("/a.dat"));
        QVERIFY(factorFile.open(QIODevice::WriteOnly));
        factorFile.write(factorCards.data(), qint64(factorCards.size()));
        factorFile.close();
        program->ui.files.push_back(place);
        click(1396);
        select(control<QListWidget>(1263), {0});
        click(1265);
    } else {
        program->ui.files.push_back(place + QStringLiteral("/run.dat"));
    }
    const QStringList filesBefore = QDir(place).entryList(QDir::Files | QDir::Hidden);
    const auto timeBefore = std::filesystem::last_write_time((place + QStringLiteral("/run.dat")).toStdString());
    const std::vector<double> factors = entries(model.correctionFactors);
    const std::vector<double> corrected = entries(model.correctedCp);
    const std::vector<double> wkk = entries(model.wkk);
    const std::vector<double> wjj = entries(model.wjjJadic);
    const std::vector<double> wdownjj = entries(model.wdownjjJadic);
    const std::map<QString, QString> hingeFields = panelFieldTexts(program->control(HingeMoment, 1237));
    const std::map<QString, QString> globalFields = panelFieldTexts(program->control(GlobalAdjust, 1104));
    const std::map<QString, QString> wkkFields = panelFieldTexts(control(1253));
    std::map<int, QStringList> lists;
    for (int id : {1258, 1262, 1263, 1264})
        lists[id] = itemTexts(control<QListWidget>(id));

    QString caption;
    QTimer cancel;
    connect(&cancel, &QTimer::timeout, this, [&] {
        QWidget* shown = commandProgress();
        auto* button = shown ? shown->findChild<QPushButton*>(QStringLiteral("commandCancel")) : nullptr;
        if (button) {
            caption = shown->findChild<QLabel*>(QStringLiteral("commandTitle"))->text();
            button->click();
            cancel.stop();
        }
    });
    cancel.start(0);
    control<QProgressBar>(1313)->setRange(0, 100);
    control<QProgressBar>(1313)->setValue(100);  // full, as a command before leaves it
    testing_support::BarBeforeCommand bar(control<QProgressBar>(1313));
    click(button);
    QVERIFY2(!caption.isEmpty(), "the progress window showed with Cancel");
    QVERIFY2(bar.standsAsBefore(), qPrintable(bar.shown()));
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    QCOMPARE(QDir(place).entryList(QDir::Files | QDir::Hidden), filesBefore);
    QCOMPARE(fileBytes(place + QStringLiteral("/run.dat")), QByteArray("the file of before\n"));
    QVERIFY(std::filesystem::last_write_time((place + QStringLiteral("/run.dat")).toStdString()) == timeBefore);
    QVERIFY(entries(model.correctionFactors) == factors);
    QVERIFY(entries(model.correctedCp) == corrected);
    QVERIFY(entries(model.wkk) == wkk);
    QVERIFY(entries(model.wjjJadic) == wjj);
    QVERIFY(entries(model.wdownjjJadic) == wdownjj);
    QVERIFY(panelFieldTexts(program->control(HingeMoment, 1237)) == hingeFields);
    QVERIFY(panelFieldTexts(program->control(GlobalAdjust, 1104)) == globalFields);
    QVERIFY(panelFieldTexts(control(1253)) == wkkFields);
    for (const auto& [id, texts] : lists)
        QVERIFY2(itemTexts(control<QListWidget>(id)) == texts, qPrintable(QString::number(id)));
    QVERIFY2(!commandProgress(), "the progress window goes with the command");
}

// "Cancel" pressed as soon as the progress window of "AIC" shows: no
// corrected AJJ is added or replaced (one of before keeps its bytes and
// time), the model's AJJ, its counts and its pressures, and the tabs' lists
// and fields are as before the command.
void WkkPanelTest::cancelledAicLeavesModelDisplaysAndFilesAsBefore()
{
    const QString ajjFolder = path(QStringLiteral("AJJ_cancelled"));
    QVERIFY(QDir().mkpath(ajjFolder));
    for (const char* name : {"ajj_k0100.op4", "ajj_k0300.op4"})
        QVERIFY(QFile::copy(testing_support::exampleAjjFolder() + QLatin1Char('/') + QString::fromUtf8(name),
                            ajjFolder + QLatin1Char('/') + QString::fromUtf8(name)));
    Program fresh;
    QVERIFY(testing_support::readExampleAircraft(fresh));
    fresh.showTab(NonStationary);
    testing_support::prepareUnsteadyCompute(fresh, ajjFolder);
    fresh.click(NonStationary, 1104);
    QVERIFY2(fresh.ui.messages.empty(), qPrintable(lastMessage(fresh)));
    const QString corrected = ajjFolder + QStringLiteral("/ajj_k0100.op4_giesing");
    QFile old(corrected);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the file of before\n");
    old.close();
    fresh.showTab(Wkk);
    select(fresh.control<QListWidget>(Wkk, 1263), {0, 15});  // 1.PITCH, Mode 1
    fresh.click(Wkk, 1265);
    fresh.control<QRadioButton>(Wkk, 1375)->click();  // Giesing

    aero::AeroModelData& model = fresh.model;
    const QStringList filesBefore = QDir(ajjFolder).entryList(QDir::Files | QDir::Hidden);
    const auto timeBefore = std::filesystem::last_write_time(corrected.toStdString());
    const auto complexEntries = [](const alglib::complex_2d_array& m) {
        std::vector<double> values;
        for (alglib::ae_int_t i = 0; i < m.rows(); ++i)
            for (alglib::ae_int_t j = 0; j < m.cols(); ++j)
                values.insert(values.end(), {m[i][j].x, m[i][j].y});
        return values;
    };
    const std::vector<double> ajj = complexEntries(model.ajj);
    const std::vector<double> cp = complexEntries(model.unsteadyCp);
    const std::vector<double> correctedCp = complexEntries(model.correctedUnsteadyCp);
    const std::string ajjFile = model.ajjFile;
    const std::uint32_t counts[] = {model.frequencyCount, model.modeCount, model.currentFrequency};
    const std::map<QString, QString> wkkFields = panelFieldTexts(fresh.control(Wkk, 1253));
    const std::map<QString, QString> unsteadyFields = panelFieldTexts(fresh.control(NonStationary, 1104));
    std::map<int, QStringList> lists;
    for (int id : {1258, 1262, 1263, 1264})
        lists[id] = itemTexts(fresh.control<QListWidget>(Wkk, id));

    testing_support::CommandWatch watch(fresh.control<QProgressBar>(Wkk, 1313),
                                        testing_support::CommandWatch::Cancel::AtOnce);
    watch.run([&fresh] { fresh.click(Wkk, 1275); });
    QVERIFY(watch.cancelPressed);
    QCOMPARE(watch.firstBarValue, 0);
    QVERIFY2(fresh.ui.messages.empty(), qPrintable(lastMessage(fresh)));
    QCOMPARE(QDir(ajjFolder).entryList(QDir::Files | QDir::Hidden), filesBefore);
    QCOMPARE(fileBytes(corrected), QByteArray("the file of before\n"));
    QVERIFY(std::filesystem::last_write_time(corrected.toStdString()) == timeBefore);
    QVERIFY(complexEntries(model.ajj) == ajj);
    QVERIFY(complexEntries(model.unsteadyCp) == cp);
    QVERIFY(complexEntries(model.correctedUnsteadyCp) == correctedCp);
    QCOMPARE(model.ajjFile, ajjFile);
    QCOMPARE(model.frequencyCount, counts[0]);
    QCOMPARE(model.modeCount, counts[1]);
    QCOMPARE(model.currentFrequency, counts[2]);
    QVERIFY(panelFieldTexts(fresh.control(Wkk, 1253)) == wkkFields);
    QVERIFY(panelFieldTexts(fresh.control(NonStationary, 1104)) == unsteadyFields);
    for (const auto& [id, texts] : lists)
        QVERIFY2(itemTexts(fresh.control<QListWidget>(Wkk, id)) == texts, qPrintable(QString::number(id)));
    QVERIFY2(!commandProgress(), "the progress window goes with the command");

    // Not cancelled, the same command writes both corrected files.
    fresh.click(Wkk, 1275);
    QVERIFY(fileBytes(corrected) != QByteArray("the file of before\n"));
    QVERIFY(QFileInfo::exists(ajjFolder + QStringLiteral("/ajj_k0300.op4_giesing")));
}

// Another program writes a file of the family when "DownWash - Force" would
// put its files in place: the progress window says so, with a busy bar and
// "Cancel", and the window keeps painting. "Cancel" stops the wait at once:
// no file is written or replaced, the factors are as before, and the message
// says that the user stopped the wait; the file freed meanwhile, the family
// is written.
void WkkPanelTest::familyWaitsForAnotherWriterInTheWindow()
{
    aero::AeroModelData& model = program->model;
    const auto reset = qScopeGuard([&model] { resetCorrectionFactors(model); });
    const auto unscale = scaleWing(QStringLiteral("1.10"), QStringLiteral("0.90"));
    const QString place = path(QStringLiteral("waited"));
    QVERIFY(QDir().mkpath(place));
    QFile old(place + QStringLiteral("/run.dat"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the file of before\n");
    old.close();
    const QString locked = place + QStringLiteral("/run.dat_wing_0.90");
    const std::vector<double> factors = entries(model.correctionFactors);
    using testing_support::OtherWriter;
    {
        OtherWriter other(locked.toStdString(), &program->window, OtherWriter::Then::Cancel);
        program->ui.files.push_back(place + QStringLiteral("/run.dat"));
        click(1253);
        QCOMPARE(other.told, "Waiting for another program to finish writing \"" + locked + "\".");
        QVERIFY2(other.busy, "the bar counts no steps while it waits");
        QVERIFY(other.cancelOffered);
        QVERIFY2(other.paintsDuringWait > 0, "the window repaints while it waits");
    }
    QCOMPARE(program->ui.messages.size(), std::size_t(1));
    QCOMPARE(lastMessage(*program), "\"" + locked + "\" could not be written. Nothing was written to \"" + locked
                                        + "\": another program is writing it, and you stopped the wait for it. None "
                                          "of the command's files was written.");
    QCOMPARE(QDir(place).entryList(QDir::Files | QDir::Hidden), QStringList({"run.dat"}));
    QCOMPARE(fileBytes(place + QStringLiteral("/run.dat")), QByteArray("the file of before\n"));
    QVERIFY(entries(model.correctionFactors) == factors);

    program->ui.messages.clear();
    {
        OtherWriter other(locked.toStdString(), &program->window, OtherWriter::Then::Free);
        program->ui.files.push_back(place + QStringLiteral("/run.dat"));
        click(1253);
        QVERIFY(other.acted);
    }
    QVERIFY2(program->ui.messages.empty(), qPrintable(lastMessage(*program)));
    QCOMPARE(QDir(place).entryList(QDir::Files | QDir::Hidden).size(), 6);
    QVERIFY(firstLine(place + QStringLiteral("/run.dat")).startsWith(QStringLiteral("$---")));
}

void WkkPanelTest::saveScreenshot()
{
    // The unsteady road turned the shared camera to a strip: the picture shows
    // the aircraft whole, as after "Reset" on another tab.
    program->showTab(gui::tab::PressureAdjust);
    program->click(gui::tab::PressureAdjust, 1055);
    program->showTab(Wkk);
    program->window.refreshViews();
    QCoreApplication::processEvents();
    views::GlViewWidget* view = program->window.view(Wkk);
    testing_support::saveScreenshot(view, view->grabFramebuffer(), "wkk.png");
}

QTEST_MAIN(WkkPanelTest)
#include "test_wkk_panel.moc"
