// examples/ponderel/README.md followed through the panel: what each step shows
// and what the two files hold, checked by sums of the written CONM2 cards at
// the mesh's GRIDs; and the same road with "Fuselage", whose "$ MODEL" line
// gives both sides.

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "common/numbers.h"
#include "tests/ponderel/app/ponderel_program.h"

using ponderel_test::Program;
using ponderel_test::slurp;
namespace control = ponderel_app::control;

namespace {

// The example's files are two folders above the fixtures folder; init copies them from here into a
// scratch folder, so the README's steps never write into the example itself.
const QString exampleFolder = QString::fromUtf8(FIXTURES_DIR) + QStringLiteral("/../../examples/ponderel/");
// A card whose GRID id is above this value is a right-side copy of GRID (id minus this value); the
// wing test checks that the panel shows the same offset after reading the mesh.
constexpr long long kRightSide = 1000000;

using Point = std::array<double, 3>;

// One CONM2 line read in small-field columns: element id from column 8, GRID id from 16 and mass
// from 32, each eight wide.
struct Card {
    long long elementId;
    long long gridId;
    double mass;
};

// One bay's block of the distribution file: its "$" lines by label and its cards.
struct BayBlock {
    // Numbers after each label; a second line with the same label replaces the first.
    std::map<std::string, std::vector<double>> lines;
    std::vector<Card> cards;
};

// Splits the rest of the line at whitespace; a word strictReal rejects becomes NaN rather than
// being dropped, so field positions stay fixed and a later comparison fails. A column past the
// line's end makes substr throw std::out_of_range.
std::vector<double> numbersAfter(const std::string& line, std::size_t column)
{
    std::vector<double> numbers;
    std::istringstream in(line.substr(column));
    for (std::string word; in >> word;)
        numbers.push_back(common::strictReal(word).value_or(NAN));
    return numbers;
}

// Each "$ BAY:" line opens a new block, and lines before the first one are skipped. An unreadable
// id becomes 0 and an unreadable mass NaN. A CONM2 line shorter than 32 characters makes substr
// throw.
std::vector<BayBlock> bayBlocks(const std::string& text)
{
    std::vector<BayBlock> blocks;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("$ BAY:")) {
            blocks.emplace_back();
        } else if (blocks.empty()) {
            continue;
        } else if (line.starts_with("CONM2")) {
            blocks.back().cards.push_back({common::strictInt(line.substr(8, 8)).value_or(0),
                                           common::strictInt(line.substr(16, 8)).value_or(0),
                                           common::strictReal(line.substr(32, 8)).value_or(NAN)});
        } else {
            // ERROR FINAL's numbers start at column 40 and the other labels' at column 8; lines
            // with any other label are ignored.
            for (const char* label : {"$ DATA", "$ MODEL", "$ ERROR FINAL"}) {
                if (line.starts_with(label))
                    blocks.back().lines[label] = numbersAfter(line, line.starts_with("$ ERROR") ? 40 : 8);
            }
        }
    }
    return blocks;
}

// The GRIDs of a small-field mesh.
std::map<long long, Point> meshGrids(const std::string& text)
{
    std::map<long long, Point> grids;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The trailing space keeps large-field "GRID*" lines out.
        if (!line.starts_with("GRID "))
            continue;
        // Padding to 48 characters lets the three eight-wide coordinate fields from column 24 be
        // cut even when trailing fields were left off.
        line.resize(48, ' ');
        Point p;
        for (std::size_t a = 0; a < 3; ++a)
            p[a] = common::strictReal(line.substr(24 + 8 * a, 8)).value_or(NAN);
        // A repeated GRID id keeps the last line's point.
        grids[common::strictInt(line.substr(8, 8)).value_or(0)] = p;
    }
    return grids;
}

// Mass, centre of gravity and the inertias about it of point masses:
// mass, cg x, y, z, Ixx, Iyy, Izz.
std::array<double, 7> massProperties(const std::vector<std::pair<double, Point>>& masses)
{
    // m[1..3] first hold mass times coordinate and become the centre of gravity after dividing by
    // the total. With no masses the total is 0 and the centre is NaN.
    std::array<double, 7> m{};
    for (const auto& [mass, p] : masses) {
        m[0] += mass;
        for (std::size_t a = 0; a < 3; ++a)
            m[1 + a] += mass * p[a];
    }
    for (std::size_t a = 0; a < 3; ++a)
        m[1 + a] /= m[0];
    // Inertias are summed directly about the centre just found; point masses have no inertia of
    // their own. Example: 1 at y = 0 and 3 at y = 2 gives cg y = 6 / 4 = 1.5 and Ixx = 1 × 2.25 +
    // 3 × 0.25 = 3.0.
    for (const auto& [mass, p] : masses) {
        const Point d = {p[0] - m[1], p[1] - m[2], p[2] - m[3]};
        m[4] += mass * (d[1] * d[1] + d[2] * d[2]);
        m[5] += mass * (d[0] * d[0] + d[2] * d[2]);
        m[6] += mass * (d[0] * d[0] + d[1] * d[1]);
    }
    return m;
}

// The cards of a block at the mesh's GRIDs, a right-side copy at the mirror of
// its GRID; `leftOnly` leaves the copies out.
std::vector<std::pair<double, Point>> placedMasses(const BayBlock& block,
                                                   const std::map<long long, Point>& grids,
                                                   bool leftOnly)
{
    // grids.at throws if a card's GRID is not in the mesh.
    std::vector<std::pair<double, Point>> masses;
    for (const Card& card : block.cards) {
        const bool copy = card.gridId > kRightSide;
        if (copy && leftOnly)
            continue;
        Point p = grids.at(copy ? card.gridId - kRightSide : card.gridId);
        // The mirror flips only y.
        if (copy)
            p[1] = -p[1];
        masses.push_back({card.mass, p});
    }
    return masses;
}

// The "$ MODEL" line against the sums of the cards it speaks for, each within
// half a unit of its last printed digit and what the card masses' last digits
// (the fifth decimal of a mass below 100) may move; ERROR FINAL the same
// against (target - sum) x 100 / target.
void compareModelLine(const BayBlock& block, const std::array<double, 7>& sums)
{
    // at() throws if the block lacks any of the three lines, which ends the test.
    const std::vector<double>& model = block.lines.at("$ MODEL");
    const std::vector<double>& data = block.lines.at("$ DATA");
    const std::vector<double>& error = block.lines.at("$ ERROR FINAL");
    QCOMPARE(model.size(), std::size_t(7));
    // Half a unit in the fifth decimal for each card, added over all of them; 15 cards give
    // 7.5e-5.
    const double cardRounding = 5e-6 * double(block.cards.size());
    // The mass is printed to three decimals, the centre to four and the inertias to one. For 15
    // cards the limits are 5.75e-4 for the mass, 1.25e-4 for each cg coordinate and 0.05075 for
    // the inertias, which take the card allowance ten times.
    const double within[7] = {5e-4 + cardRounding, 5e-5 + cardRounding, 5e-5 + cardRounding,
                              5e-5 + cardRounding, 0.05 + cardRounding * 10, 0.05 + cardRounding * 10,
                              0.05 + cardRounding * 10};
    for (std::size_t k = 0; k < 7; ++k)
        QVERIFY2(std::fabs(model[k] - sums[k]) <= within[k],
                 qPrintable(QStringLiteral("$ MODEL field %1: %2 in the file, %3 summed")
                                .arg(k).arg(model[k]).arg(sums[k], 0, 'f', 6)));
    // DATA gives the inertia targets to one decimal.
    for (std::size_t a = 0; a < 3; ++a) {
        const double target = data[4 + a];
        // The percentage is taken the way ERROR FINAL states it. Example: target 180.0 and sum
        // 179.91 give 0.05.
        const double summed = (target - sums[4 + a]) * 100.0 / target;
        // The limit allows 0.05 for the error's single printed decimal, plus how far target
        // rounding and the sum's allowance can move the percentage. For target 180 and 15 cards
        // that is 0.05 + 100 × 0.10075 / 180 ≈ 0.106.
        QVERIFY2(std::fabs(error[a] - summed) <= 0.05 + 100.0 * (0.05 + within[4 + a]) / target,
                 qPrintable(QStringLiteral("ERROR FINAL %1: %2 in the file, %3 summed")
                                .arg(a).arg(error[a]).arg(summed)));
    }
}

}  // namespace

// Each test slot gets a fresh copy of the example and a fresh program, so no panel state or
// written file carries over between tests.
class ExampleRoadTest : public QObject {
    Q_OBJECT
private slots:
    // A copy of the example, as the README works on.
    void init()
    {
        // A new temporary directory for each test, so both copies land where no file of that name
        // exists yet.
        scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch->isValid());
        for (const char* name : {"wing_mesh.dat", "wing_bays.dat"})
            QVERIFY(QFile::copy(exampleFolder + name, scratch->filePath(name)));
        program = std::make_unique<Program>();
    }
    void cleanup()
    {
        // The program is released before the directory and its files are deleted.
        program.reset();
        scratch.reset();
    }

    void wingRoadEndsAsTheReadmeSays();
    void fuselageModelLineGivesBothSides();

private:
    // The bay is chosen before the method and the selection are set, and Run comes last; the
    // returned list holds the result lines.
    QStringList fitBay(int position);

    // Valid only between init and cleanup, while scratch exists.
    QString inCopy(const char* name) const { return scratch->filePath(QString::fromUtf8(name)); }

    std::unique_ptr<Program> program;
    std::unique_ptr<QTemporaryDir> scratch;
};

// The bay at `position` chosen, "SELECTION" and "RUN" by "Gradient".
QStringList ExampleRoadTest::fitBay(int position)
{
    Program& p = *program;
    p.chooseBay(position);
    p.click(control::Gradient);
    p.click(control::Selection);
    p.click(control::Run);
    return p.listed(control::ResultList);
}

void ExampleRoadTest::wingRoadEndsAsTheReadmeSays()
{
    Program& p = *program;
    // Reads the smaller and bigger masses with their GRIDs, as the panel shows them for the chosen
    // bay.
    const auto massFields = [&p] {
        return QStringList{p.edit(control::SmallerMassGrid)->text().trimmed(),
                           p.edit(control::SmallerMass)->text().trimmed(),
                           p.edit(control::BiggerMassGrid)->text().trimmed(),
                           p.edit(control::BiggerMass)->text().trimmed()};
    };
    // Reading the mesh fills the CONM2 base and the right-side offset that the written cards are
    // checked against below.
    p.chooseFile(control::ChooseFem, inCopy("wing_mesh.dat"));
    p.click(control::ReadFem);
    QCOMPARE(p.edit(control::Conm2Base)->text(), QStringLiteral("10000000"));
    QCOMPARE(p.edit(control::RightSideOffset)->text(), QStringLiteral("1000000"));
    // The wing choice comes before the bay table is read; the table holds two bays.
    p.click(control::Wing);
    p.chooseFile(control::ChooseBayTable, inCopy("wing_bays.dat"));
    p.click(control::ReadBayTable);
    QCOMPARE(p.control<QComboBox>(control::BayCombo)->count(), 2);

    // The inner bay spreads over 15 GRIDs and the outer over 10.
    const QStringList inner = fitBay(0);
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("      15"));
    QCOMPARE(inner, (QStringList{"Mass:    120.000", "CG X:     0.7501", "CG Y:     1.5000",
                                 "CG Z:     0.0200", "Ixx:   180.034 Error:   0.0",
                                 "Iyy:    52.528 Error:   0.0", "Izz:   232.498 Error:   0.0",
                                 "Ihh:     0.000 Error:     -"}));
    QCOMPARE(massFields(), (QStringList{"1005", "4.050", "1011", "11.940"}));
    const QStringList outer = fitBay(1);
    QCOMPARE(p.edit(control::TotalGrid)->text(), QStringLiteral("      10"));
    QCOMPARE(outer.mid(1, 6),
             (QStringList{"CG X:     0.7501", "CG Y:     5.2500", "CG Z:     0.0700",
                          "Ixx:    25.317 Error:   0.0", "Iyy:    19.691 Error:   0.0",
                          "Izz:    44.999 Error:   0.0"}));
    QCOMPARE(massFields(), (QStringList{"1035", "2.279", "1031", "6.715"}));
    // Going back to the first bay shows its own masses again, not the outer bay's.
    p.chooseBay(0);
    QCOMPARE(massFields(), (QStringList{"1005", "4.050", "1011", "11.940"}));

    const QString distribution = inCopy("wing_distribution.dat");
    p.chooseFile(control::WriteDistribution, distribution);
    p.chooseFile(control::WriteLumpedMass, inCopy("wing_lumped.dat"));
    // Neither write may raise a message.
    QVERIFY(p.ui.messages.empty());

    const std::map<long long, Point> grids = meshGrids(slurp(inCopy("wing_mesh.dat")));
    const std::vector<BayBlock> blocks = bayBlocks(slurp(distribution));
    QCOMPARE(blocks.size(), std::size_t(2));
    // Expected cards per bay: each element id is the bay's base plus the GRID id, and the right
    // copy adds the offset to both ids.
    const struct {
        std::vector<long long> gridIds;
        long long elementBase;
        double firstMass, lastNamedMass;  // as the README names them
    } bays[] = {{{1001, 1002, 1003, 1004, 1005, 1011, 1012, 1013, 1014, 1015, 1021, 1022, 1023,
                  1024, 1025},
                 10000000, 11.93841, 4.050477},
                {{1031, 1032, 1033, 1034, 1035, 1041, 1042, 1043, 1044, 1045}, 20000000, 6.715446,
                 2.278759}};
    for (std::size_t b = 0; b < 2; ++b) {
        const BayBlock& block = blocks[b];
        const std::size_t n = bays[b].gridIds.size();
        // The n left cards come first, then their n copies in the same order.
        QCOMPARE(block.cards.size(), 2 * n);
        for (std::size_t k = 0; k < n; ++k) {
            const Card& left = block.cards[k];
            const Card& right = block.cards[n + k];
            QCOMPARE(left.gridId, bays[b].gridIds[k]);
            QCOMPARE(left.elementId, bays[b].elementBase + left.gridId);
            QCOMPARE(right.gridId, left.gridId + kRightSide);
            QCOMPARE(right.elementId, bays[b].elementBase + kRightSide + left.gridId);
            QCOMPARE(right.mass, left.mass);
        }
        QCOMPARE(block.cards[0].mass, bays[b].firstMass);
        // The second mass named for the inner bay is card 4 (GRID 1005); for the outer bay it is
        // the last card.
        QCOMPARE(block.cards[b == 0 ? 4 : n - 1].mass, bays[b].lastNamedMass);
        // The MODEL line gives the left side; both sides hold twice its mass,
        // centred on y = 0.
        compareModelLine(block, massProperties(placedMasses(block, grids, true)));
        const std::array<double, 7> both = massProperties(placedMasses(block, grids, false));
        // The allowance covers the rounding of both sides' 2n cards and of the printed mass.
        QVERIFY(std::fabs(both[0] - 2 * block.lines.at("$ MODEL")[0]) < 5e-6 * double(2 * n) + 1e-3);
        // Left and mirrored masses are equal, so the centre's y cancels.
        QVERIFY(std::fabs(both[2]) < 1e-9);
        QCOMPARE(block.lines.at("$ ERROR FINAL"), (std::vector<double>{0, 0, 0}));
    }

    // The lumped file must contain each of these blocks as exact text, continuation lines
    // included.
    const std::string lumped = slurp(inCopy("wing_lumped.dat"));
    for (const char* card :
         {"\nGRID      600010            0.75     1.5    0.02\n",
          "\nCONM2     600010  600010           120.0\n",
          "\nRBE3      650010          600010  123456     1.0     123    1001    1002+\n"
          "+           1003    1004    1005    1011    1012    1013    1014    1015+\n"
          "+           1021    1022    1023    1024    1025\n",
          "\nGRID      600020            0.75    5.25    0.07\n",
          "\nCONM2     600020  600020            45.0\n"})
        QVERIFY2(lumped.find(card) != std::string::npos, card);
}

// The example mesh as the left half of a body: the bays' GRIDs and their
// mirrors hold the targets, those on y = 0 once with both masses.
void ExampleRoadTest::fuselageModelLineGivesBothSides()
{
    Program& p = *program;
    QFile table(inCopy("body_bays.dat"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    // A table with one bay in the fixed-width layout the program reads; its targets have the
    // centre on y = 0.
    table.write("    1CENTRE BODY - FRAMES                                 120.000     0.750     "
                "0.000     0.020   450.000    52.500   502.500    -0.250     2.250    -0.250     "
                "3.250    -0.250     0.250     0.000\n");
    table.close();
    p.chooseFile(control::ChooseFem, inCopy("wing_mesh.dat"));
    p.click(control::ReadFem);
    // Choosing fuselage instead of wing makes the MODEL line stand for both sides.
    p.click(control::Fuselage);
    p.chooseFile(control::ChooseBayTable, inCopy("body_bays.dat"));
    p.click(control::ReadBayTable);
    const QStringList listed = fitBay(0);
    QCOMPARE(listed.mid(0, 4), (QStringList{"Mass:    120.000", "CG X:     0.7501",
                                            "CG Y:     0.0000", "CG Z:     0.0200"}));
    const QString distribution = inCopy("body_distribution.dat");
    p.chooseFile(control::WriteDistribution, distribution);
    QVERIFY(p.ui.messages.empty());

    const std::vector<BayBlock> blocks = bayBlocks(slurp(distribution));
    QCOMPARE(blocks.size(), std::size_t(1));
    const BayBlock& block = blocks[0];
    // 15 left cards plus mirrors only for the 10 GRIDs off y = 0 give 25.
    QCOMPARE(block.cards.size(), std::size_t(25));
    for (const Card& card : block.cards)  // 1001-1005 lie on y = 0: no copy
        QVERIFY2(card.gridId < kRightSide + 1001 || card.gridId > kRightSide + 1005,
                 qPrintable(QString::number(card.gridId)));
    const std::map<long long, Point> grids = meshGrids(slurp(inCopy("wing_mesh.dat")));
    // Both sides are summed here, because the MODEL line covers the whole body.
    const std::array<double, 7> sums = massProperties(placedMasses(block, grids, false));
    QVERIFY(std::fabs(sums[2]) < 1e-9);
    compareModelLine(block, sums);
}

// QTEST_MAIN supplies main, which runs every private slot with init and cleanup around each.
QTEST_MAIN(ExampleRoadTest)
#include "test_ponderel_example_road.moc"
