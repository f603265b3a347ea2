// The GRID list of the control panel: ADD, REMOVE, CLEAN and PREVIOUS, the
// current bay's records and the GRID colours that follow it, and the bay combo.

#include <memory>

#include <QTemporaryDir>
#include <QtTest>

#include "tests/ponderel/app/ponderel_program.h"

using ponderel_test::fixture;
using ponderel_test::Program;
using ponderel_test::slurp;
namespace control = ponderel_app::control;

namespace {

std::vector<int> recordIds(const ponderel::Bay& bay)
{
    std::vector<int> ids;
    for (const ponderel::GridMass& g : bay.gridMasses)
        ids.push_back(g.gridId);
    return ids;
}

// Ids of the GRIDs drawn red.
std::vector<int> redGrids(Program& p)
{
    std::vector<int> ids;
    const auto& points = p.window.displayArrays().gridPoints;
    for (std::size_t i = 0; i < points.count; ++i) {
        if (points.vertices[i].r == 1.0f)
            ids.push_back(p.model().grids()[i].id);
    }
    return ids;
}

}  // namespace

class GridListTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        program = std::make_unique<Program>();
        program->readPlate();
        program->chooseBay(0);
    }
    void cleanup() { program.reset(); }

    void addListsEachGridOnceAndTheBayFollows();
    void removeFindsTheIdAsTyped();
    void cleanLeavesNoGridAndAllGreen();
    void previousAddsTheBayBeforesGridsOnce();
    void mirroredBayListsItsPickedGridsAndCountsItsRecords();
    void bayComboFollowsTheIdsNotTheTableOrder();
    void aDescriptionOfTheWindowsCodePageShowsItsCharacters();
    void aTableReadAgainShowsNoBayUntilOneIsChosen();
    void aMeshReadAgainMarksTheGridsOfTheBayShown();
    void withoutABayTableTheCommandsOnTheBayAskForOne();

private:
    void add(const QString& typed)
    {
        program->type(control::GridNumber, typed);
        program->click(control::Add);
    }

    std::unique_ptr<Program> program;
};

void GridListTest::addListsEachGridOnceAndTheBayFollows()
{
    Program& p = *program;
    add(QStringLiteral("103"));
    add(QStringLiteral("  101"));
    add(QStringLiteral("103"));
    QCOMPARE(p.listed(control::GridList), (QStringList{"     101", "     103"}));
    QCOMPARE(p.messageTexts(), QStringList{"This GRID was selected!!!"});
    QCOMPARE(p.ui.messages[0].caption, QStringLiteral("Attention"));
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("       2"));
    QCOMPARE(recordIds(p.model().bays[0]), (std::vector<int>{101, 103}));
    QCOMPARE(p.model().bays[0].gridMasses[1].x, 2.0f);
    QCOMPARE(redGrids(p), (std::vector<int>{101, 103}));
}

void GridListTest::removeFindsTheIdAsTyped()
{
    Program& p = *program;
    add(QStringLiteral("102"));
    add(QStringLiteral("104"));
    p.type(control::GridNumber, QStringLiteral("102"));
    p.click(control::Remove);
    QCOMPARE(p.listed(control::GridList), QStringList{"     104"});
    p.click(control::Remove);  // no longer listed: nothing happens
    QCOMPARE(recordIds(p.model().bays[0]), std::vector<int>{104});
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("       1"));
}

void GridListTest::cleanLeavesNoGridAndAllGreen()
{
    Program& p = *program;
    p.click(control::Selection);
    QCOMPARE(redGrids(p).size(), std::size_t(4));
    p.click(control::Clean);
    QVERIFY(p.listed(control::GridList).isEmpty());
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("       0"));
    QVERIFY(p.model().bays[0].gridMasses.empty());
    QVERIFY(redGrids(p).empty());
}

void GridListTest::previousAddsTheBayBeforesGridsOnce()
{
    Program& p = *program;
    p.click(control::Previous);  // the first bay has none before it
    QVERIFY(p.listed(control::GridList).isEmpty());

    add(QStringLiteral("101"));
    add(QStringLiteral("102"));
    p.chooseBay(1);
    add(QStringLiteral("102"));
    add(QStringLiteral("105"));
    p.click(control::Previous);
    QCOMPARE(p.listed(control::GridList), (QStringList{"     101", "     102", "     105"}));
    // The count is the bay before's; the current bay's own records change only
    // with the next command on the list.
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("       2"));
    QCOMPARE(redGrids(p), (std::vector<int>{101, 102}));
    QCOMPARE(recordIds(p.model().bays[1]), (std::vector<int>{102, 105}));
}

void GridListTest::mirroredBayListsItsPickedGridsAndCountsItsRecords()
{
    Program& p = *program;
    p.click(control::Fuselage);
    p.click(control::ReadBayTable);
    p.chooseBay(0);
    for (const char* id : {"101", "102", "103", "104"})
        add(QString::fromUtf8(id));
    QCOMPARE(p.model().bays[0].gridMasses.size(), std::size_t(8));
    p.chooseBay(1);
    p.chooseBay(0);
    QCOMPARE(p.listed(control::GridList).size(), 4);
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("       8"));
}

void GridListTest::bayComboFollowsTheIdsNotTheTableOrder()
{
    Program& p = *program;
    QTemporaryDir folder;
    const std::string table = slurp(fixture("plate_bays.dat"));
    const std::size_t second = table.find('\n') + 1;
    const QString reversed = folder.filePath("reversed.dat");
    {
        QFile out(reversed);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write((table.substr(second) + table.substr(0, second)).c_str());
    }
    p.chooseFile(control::ChooseBayTable, reversed);
    p.click(control::ReadBayTable);
    const QComboBox* combo = p.control<QComboBox>(control::BayCombo);
    QCOMPARE(combo->count(), 2);  // the earlier table's entries are gone
    QCOMPARE(combo->itemText(0), QStringLiteral("    1"));
    QCOMPARE(p.model().bays[0].id, 2);
    p.chooseBay(0);
    QCOMPARE(p.edit(control::Mass)->text(), QStringLiteral("   4.000"));
    QVERIFY(p.edit(control::Description)->text().startsWith(QStringLiteral("WING BAY 1")));
}

// A bay table a Windows editor saved holds "Ü" and "°" a byte each, in its
// code page: the panel shows the characters.
void GridListTest::aDescriptionOfTheWindowsCodePageShowsItsCharacters()
{
    Program& p = *program;
    QTemporaryDir folder;
    std::string table = slurp(fixture("plate_bays.dat"));
    const std::string plate = "WING BAY 1 - PLATE";
    table.replace(table.find(plate), plate.size(), "FL\xDCGEL 1 - H\xD6HE 5\xB0");
    const QString windows = folder.filePath("windows.dat");
    {
        QFile out(windows);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(table.c_str());
    }
    p.chooseFile(control::ChooseBayTable, windows);
    p.click(control::ReadBayTable);
    p.chooseBay(0);
    QVERIFY2(p.edit(control::Description)->text().startsWith(QString::fromUtf8("FL\xC3\x9CGEL 1 - H\xC3\x96HE 5\xC2\xB0")),
             qPrintable(p.edit(control::Description)->text()));
}

// The panel showed the bay chosen before while the combo named the table's
// first, and RUN fitted that one over the other's GRIDs.
void GridListTest::aTableReadAgainShowsNoBayUntilOneIsChosen()
{
    Program& p = *program;
    p.chooseBay(1);
    add(QStringLiteral("102"));
    add(QStringLiteral("105"));
    p.click(control::Gradient);
    p.click(control::Run);
    QCOMPARE(p.edit(control::Mass)->text(), QStringLiteral("   2.000"));
    // The eight lines and "Not converged: Ixx": the tip's GRIDs carry no Ixx.
    QCOMPARE(p.listed(control::ResultList).size(), 9);

    p.click(control::ReadBayTable);
    QCOMPARE(p.control<QComboBox>(control::BayCombo)->currentText(), QStringLiteral("    1"));
    for (int id : {control::Description, control::Mass, control::CgX, control::Ixx,
                   control::ToleranceIxx, control::TotalGrid, control::SmallerMass,
                   control::BiggerMassGrid})
        QVERIFY2(p.edit(id)->text().isEmpty(), qPrintable(QString::number(id)));
    QVERIFY(p.listed(control::GridList).isEmpty());
    QVERIFY(p.listed(control::ResultList).isEmpty());
    QVERIFY(redGrids(p).empty());
    QCOMPARE(p.window.displayArrays().marker.count, std::size_t(0));
    QCOMPARE(p.window.displayArrays().bayBox.count, std::size_t(0));

    // The commands on GRIDs and RUN have no bay to act on until one is chosen;
    // the clip box an earlier bay left in the panel selects nothing.
    for (int command : {control::Selection, control::Previous, control::Clean, control::Run}) {
        p.ui.messages.clear();
        p.click(command);
        QCOMPARE(p.messageTexts(), QStringList{"No bay is shown: choose one in the bay combo first."});
    }
    p.ui.messages.clear();
    add(QStringLiteral("102"));
    QCOMPARE(p.messageTexts(), QStringList{"No bay is shown: choose one in the bay combo first."});
    QVERIFY(p.listed(control::GridList).isEmpty());
    QCOMPARE(p.edit(control::TotalGrid)->text(), QString());
    QVERIFY(redGrids(p).empty());
    for (const ponderel::Bay& bay : p.model().bays) {
        QVERIFY(bay.gridMasses.empty());
        QCOMPARE(bay.modelCg, (std::array<float, 3>{}));
    }

    p.chooseBay(0);
    QCOMPARE(p.edit(control::Mass)->text(), QStringLiteral("   4.000"));
    QVERIFY(p.listed(control::GridList).isEmpty());
    p.click(control::Selection);
    p.click(control::Run);
    QCOMPARE(recordIds(p.model().bays[0]), (std::vector<int>{101, 102, 103, 104}));
    QCOMPARE(p.listed(control::ResultList)[0], QStringLiteral("Mass:      4.000"));
    QVERIFY(p.model().bays[1].gridMasses.empty());
}

// Red marks the GRIDs that carry the mass of the bay the panel shows, also
// after the mesh is read again.
void GridListTest::aMeshReadAgainMarksTheGridsOfTheBayShown()
{
    Program& p = *program;
    add(QStringLiteral("101"));
    add(QStringLiteral("103"));
    p.chooseBay(1);
    add(QStringLiteral("104"));
    p.click(control::ReadFem);
    QCOMPARE(redGrids(p), std::vector<int>{104});
    p.chooseBay(0);
    p.click(control::ReadFem);
    QCOMPARE(redGrids(p), (std::vector<int>{101, 103}));
}

// With a mesh and no bay table there is no bay for the GRIDs to go to.
void GridListTest::withoutABayTableTheCommandsOnTheBayAskForOne()
{
    program.reset();
    program = std::make_unique<Program>();
    Program& p = *program;
    p.chooseFile(control::ChooseFem, fixture("plate_mesh.dat"));
    p.click(control::ReadFem);
    p.click(control::Wing);
    p.click(control::Gradient);
    const QString ask =
        QStringLiteral("No bay table is read: read one first, then choose a bay in the bay combo.");
    for (int command : {control::Selection, control::Run, control::Previous, control::Clean}) {
        p.ui.messages.clear();
        p.click(command);
        QCOMPARE(p.messageTexts(), QStringList{ask});
        QCOMPARE(p.ui.messages[0].caption, QStringLiteral("Attention"));
    }
    p.ui.messages.clear();
    add(QStringLiteral("101"));
    QCOMPARE(p.messageTexts(), QStringList{ask});
    QVERIFY(p.listed(control::GridList).isEmpty());
    QCOMPARE(p.edit(control::TotalGrid)->text(), QString());
    QVERIFY(p.listed(control::ResultList).isEmpty());
    QVERIFY(redGrids(p).empty());
    QVERIFY(p.model().bays.empty());
}

QTEST_MAIN(GridListTest)
#include "test_ponderel_grid_list.moc"
