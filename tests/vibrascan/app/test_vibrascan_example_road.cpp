// The road of examples/vibrascan/README.md taken through the windows' controls,
// each figure it quotes checked against one worked out by hand from the
// example files (linear interpolation of the damping across the level, the
// standard atmosphere of the flutter table).

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QComboBox>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

#include "tests/vibrascan/app/vibrascan_program.h"
#include "vibrascan/app/data/program_state.h"
#include "vibrascan/app/explorer_window.h"
#include "vibrascan/controls/emf_rich_text_box.h"
#include "vibrascan/controls/transparent_label.h"
#include "vibrascan/controls/x_axis.h"

using namespace vibrascan_test;

namespace {

const std::filesystem::path examples =
    std::filesystem::path(FIXTURES_DIR).parent_path().parent_path() / "examples" / "vibrascan";

std::string example(const char* name)
{
    return (examples / name).string();
}

std::string contentOf(const QString& file)
{
    std::ifstream in(file.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Cell reference -> the text of its value (shared strings by their index).
std::map<QString, QString> sheetCells(const QString& workbook)
{
    const QString command = QStringLiteral("unzip -p '%1' xl/worksheets/sheet1.xml").arg(workbook);
    FILE* pipe = popen(command.toLocal8Bit().constData(), "r");
    std::string xml;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        xml.append(buffer, n);
    pclose(pipe);
    std::map<QString, QString> cells;
    static const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"[^>]*><v>([^<]*)</v></c>"));
    for (const QRegularExpressionMatch& m : cell.globalMatch(QString::fromStdString(xml)))
        cells[m.captured(1)] = m.captured(2);
    return cells;
}

// The workspace's lines with the folders of its files taken out; its
// description and dates are left out, as no road fixes them, and so is the
// header's place, which follows the width of a text in the fonts at hand.
QStringList comparableLines(std::string text, const std::string& folder)
{
    for (std::size_t at; !folder.empty() && (at = text.find(folder)) != std::string::npos;)
        text.erase(at, folder.size());
    QStringList lines;
    for (const QString& line : QString::fromStdString(text).split(QStringLiteral("\r\n")))
        if (!line.startsWith(QStringLiteral("Analysis_Description=")) && !line.startsWith(QStringLiteral("Date_")) &&
            !line.startsWith(QStringLiteral("HeadPos=")))
            lines << line;
    return lines;
}

// The header's place a workspace holds, in twips.
QPointF headerPlace(const std::string& workspace)
{
    const std::size_t start = workspace.find("HeadPos=") + 8;
    const std::size_t separator = workspace.find('\0', start);
    const std::size_t end = workspace.find("\r\n", separator);
    return {std::stod(workspace.substr(start, separator - start)),
            std::stod(workspace.substr(separator + 1, end - separator - 1))};
}

}  // namespace

class ExampleRoadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { home = std::make_unique<ConfigHome>(); }

    void theRoadEndsAsTheReadmeSays()
    {
        QTemporaryDir mine;
        // 1. The three evolutions on the command line: in the explorer, not in the grid.
        Program program({example("tp100_sym_hf.evm"), example("tp100_sym_lf_old.ev2"),
                         example("tp100_sym_hf_soft_aileron.ev2")});
        program.window.setDocumentOpener([](const QString&) { return true; });
        vibrascan::ExplorerWindow& explorer = program.window.explorerWindow();
        QTreeWidget& tree = explorer.tvwEvolExplorer();
        QCOMPARE(explorer.node(QStringLiteral("Evols"))->childCount(), 3);
        QCOMPARE(program.grid().Rows(), 1);
        explorer.node(QStringLiteral("Evols"))->setExpanded(true);
        const auto clickOn = [&tree](const char* name, Qt::KeyboardModifiers keys = {},
                                     Qt::MouseButton button = Qt::LeftButton) {
            QTreeWidgetItem* item = tree.findItems(QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive)[0];
            tree.scrollToItem(item);
            QTest::mouseClick(tree.viewport(), button, keys, tree.visualItemRect(item).center());
        };

        // 2. Click, Ctrl+click and the green arrow: mode 1 of each, grey and blue.
        clickOn("tp100_sym_hf.evm");
        clickOn("tp100_sym_lf_old.ev2", Qt::ControlModifier);
        explorer.tbrEvolExp().findChild<QAction*>(QStringLiteral("Select"))->trigger();
        // 3. "Select multiple modes" on the soft aileron: its mode 4, green.
        program.ui.popupChoices = {1};
        // The right press makes the row current; the tree's menu is asked for
        // as the tree asks for it.
        clickOn("tp100_sym_hf_soft_aileron.ev2", {}, Qt::RightButton);
        emit tree.customContextMenuRequested(tree.visualItemRect(tree.currentItem()).center());
        program.find<QListWidget>("lst_AllModes")->item(3)->setSelected(true);
        program.click("cmd_Add");
        program.click("cmd_Ok");
        const auto& series = program.active().SeriesCollection();
        QCOMPARE(series.size(), std::size_t(3));
        const std::int16_t modes[] = {1, 1, 4};
        for (std::size_t r = 0; r < 3; ++r) {
            QCOMPARE(series[r]->AeMode->Id, modes[r]);
            QCOMPARE(series[r]->ColorIndex, vibrascan::ModeColorTable[r]);
            QCOMPARE(program.grid().TextMatrix(int(r) + 1, 2), QString::number(r + 1));  // the tag
        }

        // 4. and 5. The reference, then the aircraft information through "...".
        program.ui.popupChoices = {0};
        emit tree.customContextMenuRequested(tree.visualItemRect(tree.currentItem()).center());
        QVERIFY(tree.currentItem()->font(0).bold());
        program.trigger("mnuOptions");
        program.ui.files.push_back(QString::fromStdString(example("Vibrascan.inp")));
        program.click("btnAcInfo");
        program.click("btnOK");
        auto* mechanisms = program.find<QComboBox>("cmbFlutMech");
        QCOMPARE(mechanisms->count(), 2);
        QCOMPARE(mechanisms->itemText(0), QStringLiteral("WBT"));
        QCOMPARE(mechanisms->itemText(1), QStringLiteral("AIL"));

        // 6. Header and the envelope's speeds at Mach 0.80.
        program.click("btnMakHead");
        QCOMPARE(program.active().Header()->Text(),
                 QStringLiteral("TP-100 - Configuration HF\r\nPKNL Method - Mach No. 0.80\r\n"));
        program.click("btnAutoRef");
        QStringList marks;
        for (const vibrascan::RefThick& mark : program.active().velAxis()->refs())
            marks << QStringLiteral("%1 %2").arg(mark.Caption.trimmed()).arg(double(mark.Position));
        QCOMPARE(marks, (QStringList{"Ceiling 280", "VD 420", "1.15 VD 483"}));
        QVERIFY(program.ui.messages.empty());

        // 7. The flutter table, Mach 0.8 typed for the .evm.
        const QString workbook = mine.filePath(QStringLiteral("flutter.xlsx"));
        program.ui.texts = {QStringLiteral("0"), QStringLiteral("700"), QStringLiteral("0.8")};
        program.ui.files.push_back(workbook);
        program.trigger("mnuFlutCalc");
        QCOMPARE(program.ui.textPrompts.size(), std::size_t(3));
        const std::map<QString, QString> cells = sheetCells(workbook);
        // By hand: speed and frequency where the damping line crosses g = 0,
        // altitude from that speed (equivalent, kn) and the Mach number.
        const struct {
            const char* cell;
            double value;
        } figures[] = {
            {"D2", 0.8},    {"E2", 1}, {"F2", 0.168712}, {"G2", 700}, {"H2", 412.963104},
            {"J2", 3.40988898}, {"L2", 13094.8420},
            {"D3", 0.7},    {"E3", 1}, {"F3", 0.15871},  {"G3", 700}, {"H3", 437.524567},
            {"J3", 3.44363403}, {"L3", 3101.44719},
            {"D4", 0.8},    {"E4", 4}, {"F4", 0.0097},   {"G4", 400}, {"H4", 281.690155},
            {"I4", 568.309875}, {"J4", 9.38817883}, {"K4", 9.21182060}, {"L4", 31023.3754},
            {"M4", -4003.05194},
        };
        for (const auto& figure : figures) {
            QVERIFY2(cells.count(QString::fromLatin1(figure.cell)), figure.cell);
            const double value = cells.at(QString::fromLatin1(figure.cell)).toDouble();
            // The hand figures carry nine significant digits.
            QVERIFY2(std::fabs(value - figure.value) <= 5e-9 * std::fabs(figure.value) + 1e-12,
                     qPrintable(QStringLiteral("%1 holds %2").arg(figure.cell).arg(value, 0, 'g', 17)));
        }
        QVERIFY(!cells.count(QStringLiteral("C2")) && !cells.count(QStringLiteral("C3")));
        QVERIFY(!cells.count(QStringLiteral("I2")) && !cells.count(QStringLiteral("N2")));

        // 8. The workspace is the example's, but for folders, description and dates.
        const QString workspace = mine.filePath(QStringLiteral("tp100_flutter.vsw"));
        program.ui.files.push_back(workspace);
        program.trigger("mnuSaveWorkspace");
        const std::string saved = contentOf(workspace);
        const std::string exampleWorkspace = contentOf(QString::fromStdString(example("tp100_flutter.vsw")));
        QCOMPARE(comparableLines(saved, examples.string() + "/"), comparableLines(exampleWorkspace, {}));
        // The header starts where the frequency axis's label ends, and its place
        // is saved as laid out. That label's width follows the fonts: the
        // example's place is Arial's (as the set-up machine has it), and any
        // other sans-serif font must come within ten pixels of it.
        const vibrascan::trspLabel& label = *program.active().freqAxislabel();
        const vibrascan::emfRichTextBox& header = *program.active().Header();
        QCOMPARE(header.x(), label.x() + label.width());
        QCOMPARE(headerPlace(saved), QPointF(header.Left(), header.Top()));
        QCOMPARE(headerPlace(saved).y(), headerPlace(exampleWorkspace).y());
        const double twipsPerPixel = header.Left() / header.x();
        QVERIFY2(std::fabs(headerPlace(saved).x() - headerPlace(exampleWorkspace).x()) <= 10 * twipsPerPixel,
                 qPrintable(QStringLiteral("the header at %1 twips").arg(headerPlace(saved).x())));

        // 9. The mixed file, read back as an .evm: one mode of each in row order.
        const QString mixed = mine.filePath(QStringLiteral("tp100_mode1.mix"));
        program.ui.files.push_back(mixed);
        program.trigger("ExportMenu");
        const std::string mix = contentOf(mixed);
        QVERIFY(mix.find("\r\n   1   2   3" + std::string(68, ' ') + "\r\n") != std::string::npos);
        const QString asEvm = mine.filePath(QStringLiteral("tp100_mode1_mix.evm"));
        QVERIFY(QFile::copy(mixed, asEvm));
        program.ui.files.push_back(asEvm);
        program.trigger("AddMenu");
        const auto& loaded = program.window.state().EvolCollection.items();
        QCOMPARE(loaded.size(), std::size_t(4));
        QCOMPARE(loaded[3]->Modes.size(), std::size_t(3));
        for (std::size_t m = 0; m < 3; ++m) {
            const auto& kept = loaded[3]->Modes[m]->Points;
            const auto& source = series[m]->AeMode->Points;
            QCOMPARE(kept.size(), source.size());
            for (std::size_t i = 0; i < kept.size(); ++i) {
                QCOMPARE(kept[i].speed, source[i].speed);
                QCOMPARE(kept[i].G, source[i].G);
                QVERIFY(std::fabs(kept[i].f - source[i].f) <= 0.0005f);  // three decimals in the file
            }
        }
        QCOMPARE(program.grid().TextMatrix(4, 3), QStringLiteral("7"));
        program.grid().setTextMatrix(4, 3, QStringLiteral("3"));
        program.click("cmdDrawPlot");
        QCOMPARE(series.size(), std::size_t(4));
        QCOMPARE(series[3]->AeMode, loaded[3]->Modes[2]);
        QCOMPARE(series[3]->ColorIndex, vibrascan::ModeColorTable[3]);  // red

        // Closing asks, and "Save" writes the workspace again where step 8 put it.
        program.ui.answers = {common::Answer::Save};
        QVERIFY(program.window.close());
        QCOMPARE(program.ui.questions.size(), std::size_t(1));
        QVERIFY(contentOf(workspace).find("File(4)=" + asEvm.toStdString()) != std::string::npos);
    }

private:
    std::unique_ptr<ConfigHome> home;
};

QTEST_MAIN(ExampleRoadTest)
#include "test_vibrascan_example_road.moc"
