#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/nastran_cards.h"
#include "common/numbers.h"
#include "ponderel/core/bay_table_reader.h"
#include "ponderel/core/distribution_file.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/genetic_fit.h"
#include "tests/ponderel/core/ponderel_test_files.h"
#include "tests/support/recording_ui.h"

using namespace ponderel;
using ponderel_test::fixture;
using ponderel_test::ScratchFolder;
using ponderel_test::slurp;

namespace {

class DistributionFile : public ScratchFolder {
protected:
    DistributionFile() { model.ui = &ui; }

    // The plate's mesh and bays with bay 1 fitted over GRIDs 101-104 as a wing.
    void fitPlate()
    {
        ASSERT_TRUE(readFemMesh(model, fixture("plate_mesh.dat")));
        ASSERT_TRUE(readBayTable(model, fixture("plate_bays.dat"), BayComponent::Wing));
        FitRequest request;
        request.gridIds = {101, 102, 103, 104};
        request.tolerance = {10, 10, 10};
        ASSERT_TRUE(fitWingGenetic(model, request));
    }

    // One bay with the given records, written with `radio`; the CONM2 lines.
    std::vector<std::string> conm2Lines(BayComponent component, ComponentRadio radio, int bayId,
                                        const std::vector<GridMass>& records,
                                        DistributionIds ids = {})
    {
        Bay bay;
        bay.id = bayId;
        bay.gridMasses = records;
        model.bays = {bay};
        model.componentType = component;
        const auto path = folder / "out.dat";
        EXPECT_TRUE(writeDistributionFile(model, path, radio, ids));
        std::vector<std::string> lines;
        std::istringstream text(slurp(path));
        for (std::string line; std::getline(text, line);) {
            if (line.starts_with("CONM2")) {
                EXPECT_EQ(line.size(), 105u) << line;
                lines.push_back(line.substr(0, 40) + "|" + line.substr(81));
            }
        }
        return lines;
    }

    testing_support::RecordingUi ui;
    MassModel model;
};

}  // namespace

TEST_F(DistributionFile, PlateWingFileMatchesAndReadsBack)
{
    fitPlate();
    const auto path = folder / "distribution.dat";
    ASSERT_TRUE(writeDistributionFile(model, path, ComponentRadio::Wing, {}));
    EXPECT_EQ(slurp(path), slurp(fixture("plate_wing_distribution.dat")));

    // Every CONM2 card reads as one: element id, GRID id, no CP, mass.
    std::vector<std::string> lines;
    std::istringstream text(slurp(path));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    const std::vector<common::BulkCard> cards = common::parseBulkCards(lines);
    ASSERT_EQ(cards.size(), 8u);
    EXPECT_EQ(cards[4].integer(0), 11000101);
    EXPECT_EQ(cards[4].integer(1), 1000101);
    EXPECT_EQ(cards[4].real(3), 1.0);

    MassModel restored;
    ASSERT_TRUE(readFemMesh(restored, fixture("plate_mesh.dat")));
    ASSERT_TRUE(readBayTable(restored, fixture("plate_bays.dat"), BayComponent::Wing));
    restored.bays[1].boxMin = {9, 9, 9};
    ASSERT_TRUE(readPreviousResult(restored, path, kDefaultRightSideOffset));
    const Bay& bay = restored.bays[0];
    ASSERT_EQ(bay.gridMasses.size(), 4u);
    EXPECT_EQ(bay.gridMasses[2].gridId, 103);
    EXPECT_EQ(bay.gridMasses[2].x, 2.0f) << "positions come from the mesh";
    EXPECT_EQ(bay.boxMin, (std::array<float, 3>{-0.5f, -0.5f, -0.5f}));
    EXPECT_EQ(bay.boxMax, (std::array<float, 3>{2.5f, 2.5f, 0.5f}));
    EXPECT_EQ(bay.tolerance, (std::array<float, 3>{10, 10, 10}));
    EXPECT_TRUE(restored.bays[1].gridMasses.empty());
    EXPECT_EQ(restored.bays[1].boxMin, (std::array<float, 3>{1.5f, -0.5f, -0.5f}));
    EXPECT_EQ(restored.bays[1].tolerance, (std::array<float, 3>{10, 0, 10}));
}

TEST_F(DistributionFile, CardsFollowTheComponentAndRadio)
{
    const std::vector<GridMass> three = {
        {11, 0.5f, 1, 2, 3}, {12, 0.5f, 4, 5, 6}, {13, 0.5f, 7, 8, 9}};
    EXPECT_EQ(conm2Lines(BayComponent::Wing, ComponentRadio::Wing, 3, three),
              (std::vector<std::string>{
                  "CONM2   30000011      11          0.5000|  1.0000  2.0000  3.0000",
                  "CONM2   30000012      12          0.5000|  4.0000  5.0000  6.0000",
                  "CONM2   30000013      13          0.5000|  7.0000  8.0000  9.0000",
                  "CONM2   31000011 1000011          0.5000|  1.0000 -2.0000  3.0000",
                  "CONM2   31000012 1000012          0.5000|  4.0000 -5.0000  6.0000",
                  "CONM2   31000013 1000013          0.5000|  7.0000 -8.0000  9.0000",
              }));

    // Bay 123 is number 3 when positions 2 and 3 of "  123" are blanked, 23 when
    // only position 2 is.
    const DistributionIds small{100000, 1000000};
    const std::vector<GridMass> fuel = {{11, 0.5f, 1, 2, 3}, {12, 0.00004f, 4, 5, 6}};
    EXPECT_EQ(conm2Lines(BayComponent::Wing, ComponentRadio::FuelSym, 123, fuel, small),
              (std::vector<std::string>{
                  "CONM2    2300011      11          0.5000|  1.0000  2.0000  3.0000",
                  "CONM2    3300011 1000011          0.5000|  1.0000 -2.0000  3.0000",
              }));
    EXPECT_EQ(conm2Lines(BayComponent::Wing, ComponentRadio::FuelAsy, 123, fuel, small),
              (std::vector<std::string>{
                  "CONM2    3300011      11          0.5000|  1.0000  2.0000  3.0000"}));
    EXPECT_EQ(conm2Lines(BayComponent::Ihh, ComponentRadio::Ihh, 123, fuel, small),
              (std::vector<std::string>{
                  "CONM2    2300011      11          0.5000|  1.0000  2.0000  3.0000",
                  "CONM2    2300012      12        4.0000-5|  4.0000  5.0000  6.0000",  // not lost
              }));

    // A picked GRID on y = 0 takes its mirror's mass; the mirror writes nothing.
    const std::vector<GridMass> fuselage = {{21, 1.5f, 1, 0, 0},
                                            {22, 1.0f, 1, 2, 0},
                                            {1000021, 1.5f, 1, 0, 0},
                                            {1000022, 1.0f, 1, -2, 0}};
    for (BayComponent component : {BayComponent::Fuselage, BayComponent::VFin}) {
        EXPECT_EQ(conm2Lines(component, ComponentRadio::Wing, 5, fuselage),
                  (std::vector<std::string>{
                      "CONM2   50000021      21          3.0000|  1.0000  0.0000  0.0000",
                      "CONM2   50000022      22          1.0000|  1.0000  2.0000  0.0000",
                      "CONM2   51000022 1000022          1.0000|  1.0000 -2.0000  0.0000",
                  }));
    }
}

// "On the plane y = 0" is a millimetre in the unit of a bay of a few metres:
// the bay in metres and in millimetres gets the same cards, and a GRID at that
// distance lies off the plane in both (its mass is written, not lost).
TEST_F(DistributionFile, MirroredBayInMetresAndMillimetresGetsTheSameCards)
{
    struct Picked {
        int gridId;
        float mass;
        float y;  // metres
    };
    const Picked picked[] = {
        {21, 1.5f, 0.0f},     // on the plane: once, with its mirror's mass
        {22, 1.0f, 0.0004f},  // on the plane too
        {23, 0.5f, 0.001f},   // off the plane: itself and its mirror
        {24, 0.25f, 2.0f},
    };
    struct Card {
        std::string fields;              // ids and mass
        std::array<double, 3> position;  // the trailing comment
    };
    const auto cardsIn = [&](BayComponent component, float scale) {
        std::vector<GridMass> records;
        for (const Picked& p : picked)
            records.push_back({p.gridId, p.mass, 1.5f * scale, p.y * scale, 0.25f * scale});
        for (const Picked& p : picked)
            records.push_back({p.gridId + kDefaultRightSideOffset, p.mass, 1.5f * scale,
                               -p.y * scale, 0.25f * scale});
        std::vector<Card> cards;
        for (const std::string& line : conm2Lines(component, ComponentRadio::Wing, 5, records)) {
            Card card{line.substr(0, 40), {}};
            for (std::size_t a = 0; a < 3; ++a)
                card.position[a] =
                    common::strictReal(line.substr(41 + 8 * a, 8)).value_or(NAN) / scale;
            cards.push_back(card);
        }
        return cards;
    };

    for (BayComponent component : {BayComponent::Fuselage, BayComponent::VFin}) {
        const std::vector<Card> metres = cardsIn(component, 1.0f);
        std::vector<std::string> fields;
        for (const Card& card : metres)
            fields.push_back(card.fields);
        EXPECT_EQ(fields, (std::vector<std::string>{
                              "CONM2   50000021      21          3.0000",
                              "CONM2   50000022      22          2.0000",
                              "CONM2   50000023      23          0.5000",
                              "CONM2   50000024      24          0.2500",
                              "CONM2   51000023 1000023          0.5000",
                              "CONM2   51000024 1000024          0.2500",
                          }));
        const std::vector<Card> millimetres = cardsIn(component, 1000.0f);
        ASSERT_EQ(millimetres.size(), metres.size());
        for (std::size_t c = 0; c < metres.size(); ++c) {
            EXPECT_EQ(millimetres[c].fields, metres[c].fields);
            for (std::size_t a = 0; a < 3; ++a)
                EXPECT_NEAR(millimetres[c].position[a], metres[c].position[a], 5e-5) << c;
        }
    }
}

TEST_F(DistributionFile, WideValuesKeepTheirColumnsAndWideIdsAreRefused)
{
    EXPECT_EQ(conm2Lines(BayComponent::Ihh, ComponentRadio::Ihh, 1,
                         {{7, 1234.5f, -100.25f, 99999.5f, 0}}),
              (std::vector<std::string>{
                  "CONM2   10000007       7        1234.500|-100.25099999.50  0.0000"}));

    Bay bay;
    bay.id = 12345;  // its number 12 times 10000000 needs nine digits
    bay.gridMasses = {{7, 1.0f, 0, 0, 0}};
    model.bays = {bay};
    model.componentType = BayComponent::Wing;
    const std::string before = slurp(folder / "out.dat");
    EXPECT_FALSE(writeDistributionFile(model, folder / "out.dat", ComponentRadio::Wing, {}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Bay 12345: the CONM2 120000007 on GRID 7 does not fit in its 8-column fields; the "
              "file was "
              "not written.");
    EXPECT_EQ(slurp(folder / "out.dat"), before);
}

TEST_F(DistributionFile, UnconvergedFitsAreAskedAboutBeforeWriting)
{
    fitPlate();
    model.bays[0].unconverged = {"CG in X", "Ixx"};
    model.bays[1].unconverged = {"CG"};
    const auto path = folder / "distribution.dat";
    ui.scriptAnswers({common::Answer::No});
    EXPECT_FALSE(writeDistributionFile(model, path, ComponentRadio::Wing, {}));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text,
              "The last fit did not converge for\nbay 1: CG in X, Ixx\nbay 2: CG\n"
              "Write the distribution file anyway?");
    EXPECT_EQ(ui.questions[0].caption, "Attention");
    EXPECT_EQ(ui.questions[0].buttons, common::Buttons::YesNo);
    EXPECT_TRUE(ui.messages.empty());

    ui.scriptAnswers({common::Answer::Yes});
    EXPECT_TRUE(writeDistributionFile(model, path, ComponentRadio::Wing, {}));
    EXPECT_EQ(slurp(path), slurp(fixture("plate_wing_distribution.dat")));

    // Converged fits are written without a question.
    for (Bay& bay : model.bays)
        bay.unconverged.clear();
    ui.questions.clear();
    EXPECT_TRUE(writeDistributionFile(model, path, ComponentRadio::Wing, {}));
    EXPECT_TRUE(ui.questions.empty());
}

TEST_F(DistributionFile, PercentagesKeepOneDecimalInTheirOwnColumns)
{
    // ERROR FINAL is (target - model) x 100 / target; ERROR INITIAL the tolerances.
    struct Case {
        float target, model, tolerance;
        const char* final;
        const char* initial;
    };
    const Case cases[] = {
        {100.0f, 100.001051f, 0.0f, "     0.0", "     0.0"},   // rounds to zero, never signed
        {100.0f, 99.9996f, 0.04f, "     0.0", "     0.0"},
        {100.0f, 116.1f, 10.0f, "   -16.1", "    10.0"},
        {100.0f, 83.9f, 123.0f, "    16.1", "   123.0"},
        {1.0e-4f, 1234.5f, 99999.9f, "-1.234+9", " 99999.9"},  // too wide: the field keeps 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.final);
        Bay bay;
        bay.id = 1;
        bay.ixx = bay.iyy = bay.izz = c.target;
        bay.modelIxx = bay.modelIyy = bay.modelIzz = c.model;
        bay.tolerance = {c.tolerance, c.tolerance, c.tolerance};
        model.bays = {bay};
        const auto path = folder / "percent.dat";
        ASSERT_TRUE(writeDistributionFile(model, path, ComponentRadio::Wing, {}));
        const std::string three = std::string(c.final) + c.final + c.final;
        const std::string initial = std::string(c.initial) + c.initial + c.initial;
        const std::string text = slurp(path);
        EXPECT_NE(text.find("$ ERROR FINAL                           " + three + "\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("$ ERROR INITIAL                         " + initial + "\n"),
                  std::string::npos)
            << text;
    }
}

TEST_F(DistributionFile, DataAndModelLinesKeepABlankBetweenNumbers)
{
    // Their printf forms, a blank before each number that fills its field, and
    // zero never signed: a split on blanks gives every number.
    Bay bay;
    bay.id = 1;
    bay.mass = 12345.678f;
    bay.cg = {-1234.5678f, 0.5f, 0.0f};
    bay.ixx = 270.0f;
    bay.iyy = 0.048f;
    bay.izz = 123456789.0f;
    bay.modelCg = {1.0f, -0.00001f, 2.0f};
    bay.modelIxx = 270.04f;
    bay.modelIyy = 0.048f;
    bay.modelIzz = 1.0e9f;
    model.bays = {bay};
    const auto path = folder / "wide.dat";
    ASSERT_TRUE(writeDistributionFile(model, path, ComponentRadio::Wing, {}));
    const std::string text = slurp(path);
    EXPECT_NE(text.find("\n$ DATA  12345.678 -1234.5677  0.5000  0.0000   270.0     0.0 "
                        "123456792.0\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n$ MODEL 12345.678  1.0000  0.0000  2.0000   270.0     0.0 "
                        "1000000000.0\n"),
              std::string::npos)
        << text;
}

TEST_F(DistributionFile, AMismatchedRadioOrAnUnwritableFileIsToldAndWritesNothing)
{
    model.bays.resize(1);
    model.componentType = BayComponent::Ihh;
    EXPECT_FALSE(writeDistributionFile(model, folder / "a.dat", ComponentRadio::Wing, {}));
    model.componentType = BayComponent::Wing;
    EXPECT_FALSE(writeDistributionFile(model, folder / "a.dat", ComponentRadio::VFin, {}));
    EXPECT_FALSE(std::filesystem::exists(folder / "a.dat"));
    EXPECT_FALSE(writeDistributionFile(model, folder / "no" / "a.dat", ComponentRadio::Wing, {}));
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(
        ui.messages[0].text,
        "The Component radio does not match the component of the bay table: no CONM2 card would "
        "be written.");
    EXPECT_NE(ui.messages[2].text.find((folder / "no").string()), std::string::npos);
    EXPECT_EQ(ui.messages[2].caption, "Error!");
}

TEST_F(DistributionFile, ReadingBackKeepsOneRecordPerGridForIhhAndAddsTheFinsMirrors)
{
    const std::string text =
        "$ \n$ BAY:    1\n$ DESCRIPTION:  BAY: 99 LIMITS: x\n"
        "CONM2   10000101  123456          1.0000\n"
        "CONM2   11000101 1123456          1.0000\n"
        "$ BAY:    2\n"
        "$ BAY:   77\n"
        "CONM2   77000101     555          1.0000\n";
    model.replaceMesh({{123456, 1.0f, 0.0f, 0.0f}}, {}, {});
    for (BayComponent component : {BayComponent::Ihh, BayComponent::VFin}) {
        model.bays.assign(2, Bay{});
        model.bays[0].id = 1;
        model.bays[1].id = 2;
        model.bays[1].gridMasses = {{9, 1, 0, 0, 0}};
        model.componentType = component;
        ASSERT_TRUE(readPreviousResult(model, file("r.dat", text), kDefaultRightSideOffset));
        const std::vector<GridMass>& records = model.bays[0].gridMasses;
        if (component == BayComponent::Ihh) {
            ASSERT_EQ(records.size(), 1u);
        } else {
            ASSERT_EQ(records.size(), 2u);
            EXPECT_EQ(records[1].gridId, 1123456);
        }
        EXPECT_EQ(records[0].gridId, 123456) << "ids above 99999 come back";
        EXPECT_TRUE(model.bays[1].gridMasses.empty()) << "a block without CONM2 empties the list";
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DistributionFile, MalformedFilesAreToldAndLeaveTheBaysAlone)
{
    model.bays.assign(1, Bay{});
    model.bays[0].id = 1;
    model.bays[0].gridMasses = {{9, 1, 0, 0, 0}};
    model.bays[0].tolerance = {1, 2, 3};
    struct Case {
        const char* name;
        std::string text;  // empty: no such file
        const char* expected;
    };
    const Case cases[] = {
        {"missing.dat", "", "Error Open File!\nmissing.dat"},
        {"bay.dat", "$ BAY:   x1\n",
         "bay.dat, line 1: the bay number after \"$ BAY:\" is not an integer."},
        {"limits.dat",
         "$ BAY:    1\n$ ERROR INITIAL                             1.0     2.0     3.0\n"
         "$ LIMITS:        -0.5000  2.5abc -0.5000  2.5000 -0.5000  0.5000\n",
         "limits.dat, line 3: the limit in columns 25-32 is not a number (\"  2.5abc\")."},
        // A line cut short or run on is damaged: its blanks are no zeros.
        {"cut.dat", "$ BAY:    1\n$ ERROR INITIAL                             1.0     2.0\n",
         "cut.dat, line 2: the initial error in columns 57-64 is not a number (\"\")."},
        {"huge.dat", "$ BAY:    1\n$ ERROR INITIAL                         1.0E+300    2.0     3.0\n",
         "huge.dat, line 2: the initial error in columns 41-48 is beyond single precision "
         "(\"1.0E+300\")."},
        {"blank.dat", "$ BAY:    1\n$ LIMITS:        -0.5000         -0.5000  2.5000 -0.5000  0.5000\n",
         "blank.dat, line 2: the limit in columns 25-32 is not a number (\"        \")."},
        {"long.dat", "$ BAY:    1\n$ LIMITS:        -0.5000  2.5000 -0.5000  2.5000 -0.5000  0.5000  9.0000\n",
         "long.dat, line 2: the line goes on after its last limit, from column 65."},
        {"conm2.dat", "$ BAY:    1\nCONM2   10000101\n",
         "conm2.dat, line 2: the CONM2 card has no GRID id in columns 17-24."},
        {"other.dat", "GRID         101              0.      0.      0.\n",
         "other.dat holds no \"$ BAY:\" block."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        const auto path = c.text.empty() ? folder / c.name : file(c.name, c.text);
        EXPECT_FALSE(readPreviousResult(model, path, kDefaultRightSideOffset));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.expected);
        ASSERT_EQ(model.bays[0].gridMasses.size(), 1u);
        EXPECT_EQ(model.bays[0].tolerance, (std::array<float, 3>{1, 2, 3}));
    }
}

// A distribution file of another model (the fin's read into a wing session)
// would leave the bays on GRIDs that no RUN can fit.
TEST_F(DistributionFile, AFileOfAnotherModelIsToldAndLeavesTheBaysAlone)
{
    ASSERT_TRUE(readFemMesh(model, fixture("plate_mesh.dat")));
    ASSERT_TRUE(readBayTable(model, fixture("plate_bays.dat"), BayComponent::Wing));
    model.bays[0].gridMasses = {{102, 1, 2, 0, 0}};
    const std::vector<Bay> before = model.bays;
    const std::string block =
        "$ BAY:    1\n$ ERROR INITIAL                             1.0     2.0     3.0\n";
    struct Case {
        const char* name;
        std::string text;  // empty: the fixture of that name
        const char* told;  // after "<name> "
    };
    const Case cases[] = {
        {"fin_distribution.dat", "",
         "names 7 GRIDs that are not in the FEM mesh: 3001, 3002, 3003, 3004, 3005 and 2 more."},
        {"one.dat", block + "CONM2   10000101     101          1.0000\n"
                            "CONM2   10000999     999          1.0000\n"
                            "CONM2   11000999 1000999          1.0000\n",
         "names GRID 999, which is not in the FEM mesh."},
        {"other_bays.dat", "$ BAY:    7\nCONM2   70000101     101          1.0000\n",
         "holds no bay of the bay table."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        const auto path = c.text.empty() ? fixture(c.name) : file(c.name, c.text);
        EXPECT_FALSE(readPreviousResult(model, path, kDefaultRightSideOffset));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, std::string(c.name) + " " + c.told +
                                           "\nIt was not read: the bays are left as they were.");
        EXPECT_EQ(ui.messages[0].caption, "Error!");
        for (std::size_t b = 0; b < before.size(); ++b) {
            EXPECT_EQ(model.bays[b].gridMasses.size(), before[b].gridMasses.size()) << b;
            EXPECT_EQ(model.bays[b].tolerance, before[b].tolerance) << b;
            EXPECT_EQ(model.bays[b].boxMin, before[b].boxMin) << b;
        }
    }

    // Without a mesh no GRID can be checked: the mesh comes first.
    MassModel noMesh;
    noMesh.ui = &ui;
    noMesh.bays = before;
    ui.messages.clear();
    EXPECT_FALSE(readPreviousResult(noMesh, fixture("plate_wing_distribution.dat"),
                                    kDefaultRightSideOffset));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "plate_wing_distribution.dat names GRIDs, and no FEM mesh is read: read the mesh "
              "it was made on first.\nIt was not read: the bays are left as they were.");
    EXPECT_EQ(noMesh.bays[0].gridMasses.size(), 1u);
}
