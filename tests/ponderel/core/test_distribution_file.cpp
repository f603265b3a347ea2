#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/nastran_cards.h"
#include "common/numbers.h"
#include "common/text_format.h"
#include "ponderel/core/bay_table_reader.h"
#include "ponderel/core/distribution_file.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "ponderel/core/fit_listing.h"
#include "ponderel/core/genetic_fit.h"
#include "tests/ponderel/core/known_spread_bay.h"
#include "tests/ponderel/core/ponderel_test_files.h"
#include "tests/ponderel/core/written_cards.h"
#include "tests/support/mass_card_cases.h"
#include "tests/support/field_type_cases.h"
#include "tests/support/recording_ui.h"

using namespace ponderel;
using ponderel_test::fixture;
using ponderel_test::ScratchFolder;
using ponderel_test::slurp;
using ponderel_test::withCards;
using ponderel_test::MassAndCg;
using ponderel_test::WrittenConm2;
using ponderel_test::writtenConm2;
using ponderel_test::sumOf;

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
                EXPECT_EQ(line.find('$'), 80u) << line;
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

// A bay's description keeps its characters from the bay table, whether an
// editor wrote it in UTF-8 or in Windows' code page, and its "$" line pads it
// to 50 characters, as the bay table's columns are counted.
TEST_F(DistributionFile, TheDescriptionKeepsItsCharactersInItsColumns)
{
    const std::string table = slurp(fixture("plate_bays.dat"));
    const std::string plate = "WING BAY 1 - PLATE";
    ASSERT_NE(table.find(plate), std::string::npos);
    const struct {
        const char* name;
        std::string description;
    } habits[] = {{"UTF-8", "FL\xC3\x9CGEL 1 - H\xC3\x96HE 5\xC2\xB0"}, {"code page", "FL\xDCGEL 1 - H\xD6HE 5\xB0"}};
    for (const auto& habit : habits) {
        SCOPED_TRACE(habit.name);
        std::string written = table;
        written.replace(written.find(plate), plate.size(), habit.description);
        model = MassModel();
        model.ui = &ui;
        ASSERT_TRUE(readFemMesh(model, fixture("plate_mesh.dat")));
        ASSERT_TRUE(readBayTable(model, file("bays.dat", written), BayComponent::Wing));
        FitRequest request;
        request.gridIds = {101, 102, 103, 104};
        request.tolerance = {10, 10, 10};
        ASSERT_TRUE(fitWingGenetic(model, request));
        const auto path = folder / "distribution.dat";
        ASSERT_TRUE(writeDistributionFile(model, path, ComponentRadio::Wing, {}));
        const std::string out = slurp(path);
        const std::string line = "$ DESCRIPTION:  FL\xC3\x9CGEL 1 - H\xC3\x96HE 5\xC2\xB0" + std::string(31, ' ') + "\n";
        EXPECT_NE(out.find(line), std::string::npos) << out.substr(0, 400);
    }
}

TEST_F(DistributionFile, CardsFollowTheComponentAndRadio)
{
    const std::vector<GridMass> three = {
        {11, 0.5f, 1, 2, 3}, {12, 0.5f, 4, 5, 6}, {13, 0.5f, 7, 8, 9}};
    EXPECT_EQ(conm2Lines(BayComponent::Wing, ComponentRadio::Wing, 3, three),
              (std::vector<std::string>{
                  "CONM2   30000011      11             0.5|  1.0000  2.0000  3.0000",
                  "CONM2   30000012      12             0.5|  4.0000  5.0000  6.0000",
                  "CONM2   30000013      13             0.5|  7.0000  8.0000  9.0000",
                  "CONM2   31000011 1000011             0.5|  1.0000 -2.0000  3.0000",
                  "CONM2   31000012 1000012             0.5|  4.0000 -5.0000  6.0000",
                  "CONM2   31000013 1000013             0.5|  7.0000 -8.0000  9.0000",
              }));

    // The whole bay number times "CONM2": bay 123 with 100000 gives 12300000.
    const DistributionIds small{100000, 1000000};
    // 4e-5 of 0.5 is a mass of the bay, 4e-12 what a fit left on a GRID it
    // emptied: only the Ihh cards carry every record.
    const std::vector<GridMass> fuel = {
        {11, 0.5f, 1, 2, 3}, {12, 0.00004f, 4, 5, 6}, {13, 4e-12f, 7, 8, 9}};
    EXPECT_EQ(conm2Lines(BayComponent::Wing, ComponentRadio::FuelSym, 123, fuel, small),
              (std::vector<std::string>{
                  "CONM2   12300011      11             0.5|  1.0000  2.0000  3.0000",
                  "CONM2   12300012      12        4.0000-5|  4.0000  5.0000  6.0000",
                  "CONM2   13300011 1000011             0.5|  1.0000 -2.0000  3.0000",
                  "CONM2   13300012 1000012        4.0000-5|  4.0000 -5.0000  6.0000",
              }));
    EXPECT_EQ(conm2Lines(BayComponent::Wing, ComponentRadio::FuelAsy, 123, fuel, small),
              (std::vector<std::string>{
                  "CONM2   13300011      11             0.5|  1.0000  2.0000  3.0000",
                  "CONM2   13300012      12        4.0000-5|  4.0000  5.0000  6.0000"}));
    EXPECT_EQ(conm2Lines(BayComponent::Ihh, ComponentRadio::Ihh, 123, fuel, small),
              (std::vector<std::string>{
                  "CONM2   12300011      11             0.5|  1.0000  2.0000  3.0000",
                  "CONM2   12300012      12        4.0000-5|  4.0000  5.0000  6.0000",
                  "CONM2   12300013      13        4.000-12|  7.0000  8.0000  9.0000",  // not lost
              }));

    // A picked GRID on y = 0 takes its mirror's mass; the mirror writes nothing.
    const std::vector<GridMass> fuselage = {{21, 1.5f, 1, 0, 0},
                                            {22, 1.0f, 1, 2, 0},
                                            {1000021, 1.5f, 1, 0, 0},
                                            {1000022, 1.0f, 1, -2, 0}};
    const std::pair<BayComponent, ComponentRadio> mirrored[] = {
        {BayComponent::Fuselage, ComponentRadio::Fuselage}, {BayComponent::VFin, ComponentRadio::VFin}};
    for (const auto& [component, radio] : mirrored) {
        EXPECT_EQ(conm2Lines(component, radio, 5, fuselage),
                  (std::vector<std::string>{
                      "CONM2   50000021      21             3.0|  1.0000  0.0000  0.0000",
                      "CONM2   50000022      22             1.0|  1.0000  2.0000  0.0000",
                      "CONM2   51000022 1000022             1.0|  1.0000 -2.0000  0.0000",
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
    const auto cardsIn = [&](BayComponent component, ComponentRadio radio, float scale) {
        std::vector<GridMass> records;
        for (const Picked& p : picked)
            records.push_back({p.gridId, p.mass, 1.5f * scale, p.y * scale, 0.25f * scale});
        for (const Picked& p : picked)
            records.push_back({p.gridId + kDefaultRightSideOffset, p.mass, 1.5f * scale,
                               -p.y * scale, 0.25f * scale});
        std::vector<Card> cards;
        for (const std::string& line : conm2Lines(component, radio, 5, records)) {
            Card card{line.substr(0, 40), {}};
            std::istringstream comment(line.substr(41));
            for (double& c : card.position) {
                std::string word;
                comment >> word;
                c = common::strictReal(word).value_or(NAN) / scale;
            }
            cards.push_back(card);
        }
        return cards;
    };

    const std::pair<BayComponent, ComponentRadio> mirrored[] = {
        {BayComponent::Fuselage, ComponentRadio::Fuselage}, {BayComponent::VFin, ComponentRadio::VFin}};
    for (const auto& [component, radio] : mirrored) {
        const std::vector<Card> metres = cardsIn(component, radio, 1.0f);
        std::vector<std::string> fields;
        for (const Card& card : metres)
            fields.push_back(card.fields);
        EXPECT_EQ(fields, (std::vector<std::string>{
                              "CONM2   50000021      21             3.0",
                              "CONM2   50000022      22             2.0",
                              "CONM2   50000023      23             0.5",
                              "CONM2   50000024      24            0.25",
                              "CONM2   51000023 1000023             0.5",
                              "CONM2   51000024 1000024            0.25",
                          }));
        const std::vector<Card> millimetres = cardsIn(component, radio, 1000.0f);
        ASSERT_EQ(millimetres.size(), metres.size());
        for (std::size_t c = 0; c < metres.size(); ++c) {
            EXPECT_EQ(millimetres[c].fields, metres[c].fields);
            for (std::size_t a = 0; a < 3; ++a)
                EXPECT_NEAR(millimetres[c].position[a], metres[c].position[a], 5e-5) << c;
        }
    }
}

// A bay in tonnes carries a thousandth of its masses in kilograms, often less
// than the floor that skips the GRIDs a fit emptied: its GRIDs keep their
// cards in every unit, and what a fit left on an emptied GRID gets none.
TEST_F(DistributionFile, MassesInTonnesKeepTheirCards)
{
    const std::pair<BayComponent, ComponentRadio> rules[] = {
        {BayComponent::Wing, ComponentRadio::Wing},
        {BayComponent::Wing, ComponentRadio::FuelSym},
        {BayComponent::Wing, ComponentRadio::FuelAsy},
        {BayComponent::Fuselage, ComponentRadio::Fuselage},
        {BayComponent::VFin, ComponentRadio::VFin},
    };
    // A harness of 100 g over three GRIDs, and one that the fit emptied.
    const float kilograms[] = {0.05f, 0.03f, 0.02f, 1e-9f};
    const auto cardsIn = [&](BayComponent component, ComponentRadio radio, float unit) {
        std::vector<GridMass> records;
        for (int k = 0; k < 4; ++k)
            records.push_back({31 + k, kilograms[k] * unit, 1.0f, 1.0f + float(k), 0.0f});
        if (recordsPerGrid(component) == 2) {
            for (int k = 0; k < 4; ++k)
                records.push_back({31 + k + kDefaultRightSideOffset, kilograms[k] * unit, 1.0f,
                                   -1.0f - float(k), 0.0f});
        }
        return conm2Lines(component, radio, 1, records);
    };
    for (const auto& [component, radio] : rules) {
        SCOPED_TRACE(static_cast<int>(radio));
        const std::vector<std::string> inKilograms = cardsIn(component, radio, 1.0f);
        const std::vector<std::string> inTonnes = cardsIn(component, radio, 0.001f);
        EXPECT_EQ(inKilograms.size(), radio == ComponentRadio::FuelAsy ? 3u : 6u);
        ASSERT_EQ(inTonnes.size(), inKilograms.size());
        for (std::size_t c = 0; c < inTonnes.size(); ++c) {
            EXPECT_EQ(inTonnes[c].substr(0, 24), inKilograms[c].substr(0, 24));
            const double tonnes = common::strictReal(inTonnes[c].substr(32, 8)).value_or(NAN);
            const double kilos = common::strictReal(inKilograms[c].substr(32, 8)).value_or(NAN);
            EXPECT_DOUBLE_EQ(tonnes * 1000.0, kilos) << inTonnes[c];
        }
    }
}

// The card's fields keep their columns; the numbers of its comment stand
// apart however wide ("-100.25099999.50" read as one).
TEST_F(DistributionFile, WideValuesKeepTheirColumnsAndWideIdsAreRefused)
{
    EXPECT_EQ(conm2Lines(BayComponent::Ihh, ComponentRadio::Ihh, 1,
                         {{7, 1234.5f, -100.25f, 99999.5f, 0}}),
              (std::vector<std::string>{
                  "CONM2   10000007       7          1234.5| -100.2500 99999.5000  0.0000"}));

    // 12345 times 10000000 needs twelve digits; bay -1 gives an id below 1.
    const std::pair<int, const char*> wide[] = {
        {12345, "Bay 12345: the CONM2 123450000007 on GRID 7 does not fit in its 8-column fields "
                "(ids from 1 to 99999999); the file was not written."},
        {-1, "Bay -1: the CONM2 -9999993 on GRID 7 does not fit in its 8-column fields (ids "
             "from 1 to 99999999); the file was not written."},
    };
    const std::string before = slurp(folder / "out.dat");
    for (const auto& [bayId, expected] : wide) {
        ui.messages.clear();
        Bay bay;
        bay.id = bayId;
        bay.gridMasses = {{7, 1.0f, 0, 0, 0}};
        model.bays = {bay};
        model.componentType = BayComponent::Wing;
        EXPECT_FALSE(writeDistributionFile(model, folder / "out.dat", ComponentRadio::Wing, {}));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, expected);
        EXPECT_EQ(slurp(folder / "out.dat"), before);
    }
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
        {1.0e-4f, 1234.5f, 99999.9f, " -1.23+9", " 99999.9"},  // too wide: 8 columns, a blank first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.final);
        Bay bay;
        bay.id = 1;
        bay.ixx = bay.iyy = bay.izz = c.target;
        bay.modelIxx = bay.modelIyy = bay.modelIzz = c.model;
        bay.gridMasses = {{1, 1.0f, 0, 0, 0}};  // the fit's mass is in the file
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
    bay.gridMasses = {{1, 1.0f, 0, 0, 0}};  // the fit's mass is in the file
    model.bays = {bay};
    const auto path = folder / "wide.dat";
    ASSERT_TRUE(writeDistributionFile(model, path, ComponentRadio::Wing, {}));
    const std::string text = slurp(path);
    EXPECT_NE(text.find("\n$ DATA  12345.678 -1234.5677  0.5000  0.0000   270.0   0.048 "
                        "123456792.0\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n$ MODEL 12345.678  1.0000  0.0000  2.0000  270.04   0.048 "
                        "1000000000.0\n"),
              std::string::npos)
        << text;
}

// Masses and inertias of the "$" lines show whole in any unit: t mm2 inertias
// of millions with their decimal, a few kg m2 with every decimal the table
// gave ("180.032", not "180.0"), a mass of a few kilograms in tonnes with its
// significant digits; a value without decimals keeps the printf form.
TEST_F(DistributionFile, MassesAndInertiasOfTheDollarLinesShowWhole)
{
    Bay bay;
    bay.id = 1;
    bay.mass = 0.0087536f;
    bay.ixx = 4371506.5f;
    bay.iyy = 180.032f;
    bay.izz = 3.0f;
    bay.ihhTarget = 52.5321f;
    bay.modelIxx = 4371506.5f;
    bay.modelIyy = 180.0341f;
    bay.modelIzz = 3.0f;
    bay.modelIhh = 4371.5f;
    bay.gridMasses = {{1, 0.0087536f, 0, 0, 0}};
    model.bays = {bay};
    model.componentType = BayComponent::Ihh;
    const auto path = folder / "whole.dat";
    ASSERT_TRUE(writeDistributionFile(model, path, ComponentRadio::Ihh, {}));
    const std::string text = slurp(path);
    for (const char* line :
         {"\n$ DATA  0.0087536  0.0000  0.0000  0.0000 4371506.5 180.032     3.0\n",
          "\n$ MODEL 0.0087536  0.0000  0.0000  0.0000 4371506.5 180.0341     3.0\n",
          "\n$ IHH   DATA 52.5321 MODEL 4371.500 ERROR -8221.6\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
}

// A box in millimetres fills the 8 columns of its limits: each still stands
// apart from the next, a split on blanks gives the six, and the file reads
// back. An inertia without a target has no error: "-", as the panel shows it.
TEST_F(DistributionFile, DollarLinesStandApartAndGiveNoErrorWithoutATarget)
{
    model.replaceMesh({{1, 10437.2f, 2400.0f, 1309.6f}}, {}, {});
    Bay bay;
    bay.id = 1;
    bay.mass = 2.0f;
    bay.ihhTarget = 0.0f;
    bay.modelIxx = bay.modelIyy = bay.modelIzz = 5.0f;
    bay.boxMin = {-100.0f, -50.0f, -12345.6f};
    bay.boxMax = {5100.0f, 2400.0f, 1309.6f};
    bay.gridMasses = {{1, 2.0f, 10437.2f, 2400.0f, 1309.6f}};
    model.bays = {bay};
    model.componentType = BayComponent::Ihh;
    const auto path = folder / "mm.dat";
    ASSERT_TRUE(writeDistributionFile(model, path, ComponentRadio::Ihh, {}));
    const std::string text = slurp(path);
    for (const char* line :
         {"\n$ LIMITS:        -100.00 5100.00 -50.000 2400.00 -12346. 1309.60\n",
          "\n$ ERROR FINAL                                  -       -       -\n",
          "\n$ IHH   DATA   0.000 MODEL   0.000 ERROR       -\n",
          "$ 10437.2002 2400.0000 1309.6000\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;

    model.bays[0].boxMin = model.bays[0].boxMax = {};
    ASSERT_TRUE(readPreviousResult(model, path, kDefaultRightSideOffset));
    EXPECT_EQ(model.bays[0].boxMin, (std::array<float, 3>{-100.0f, -50.0f, -12346.0f}));
    EXPECT_EQ(model.bays[0].boxMax, (std::array<float, 3>{5100.0f, 2400.0f, 1309.6f}));
}

// Without a bay table the file would hold nothing, and with the radio of
// another component than the table was read as it would give the bays the
// cards of that component: either is told, and a file of the name stays as
// it was. "Wing", "Fuel Sym" and "Fuel Asy" are one component.
TEST_F(DistributionFile, RefusedWritesTellWhyAndLeaveTheFileAsItWas)
{
    const std::string wingAgain =
        "The bay table was read with the Component \"Wing\", \"Fuel Sym\" or \"Fuel Asy\", "
        "and \"VFin\" is checked now: check one of those again, or read the table again with "
        "\"OK\" of \"INPUT - Inertia Data\" (which drops its GRID lists and fits).";
    struct Case {
        std::size_t bays;
        BayComponent component;
        ComponentRadio radio;
        std::string told;  // the start of the message; none when written
    };
    const Case cases[] = {
        {0, BayComponent::Wing, ComponentRadio::Wing, "No bay table is read: read one first."},
        {1, BayComponent::Wing, ComponentRadio::VFin, wingAgain},
        {1, BayComponent::Ihh, ComponentRadio::Wing,
         "The bay table was read with the Component \"Ihh\", and \"Wing\" is checked now: check "
         "\"Ihh\" again,"},
        {1, BayComponent::Fuselage, ComponentRadio::Wing,
         "The bay table was read with the Component \"Fuselage\", and \"Wing\""},
        {1, BayComponent::VFin, ComponentRadio::Fuselage,
         "The bay table was read with the Component \"VFin\", and \"Fuselage\""},
        {1, BayComponent::Wing, ComponentRadio::FuelAsy, ""},
    };
    const auto path = file("a.dat", "the file written before\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        ui = {};
        model.bays.assign(c.bays, Bay{});
        model.componentType = c.component;
        const bool written = writeDistributionFile(model, path, c.radio, {});
        EXPECT_EQ(written, c.told.empty());
        if (written)
            continue;
        EXPECT_EQ(slurp(path), "the file written before\n");
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.substr(0, c.told.size()), c.told);
        EXPECT_EQ(ui.messages[0].caption, "Attention");
    }
}

TEST_F(DistributionFile, AnUnwritableFileIsTold)
{
    model.bays.resize(1);
    EXPECT_FALSE(writeDistributionFile(model, folder / "no" / "a.dat", ComponentRadio::Wing, {}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find((folder / "no").string()), std::string::npos);
    EXPECT_EQ(ui.messages[0].caption, "Error!");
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
         "limits.dat, line 3: the limit in columns 25-32 is not a number (\"2.5abc\")."},
        // A line cut short or run on is damaged: its blanks are no zeros.
        {"cut.dat", "$ BAY:    1\n$ ERROR INITIAL                             1.0     2.0\n",
         "cut.dat, line 2: the initial error in columns 57-64 is blank."},
        {"huge.dat", "$ BAY:    1\n$ ERROR INITIAL                         1.0E+300    2.0     3.0\n",
         "huge.dat, line 2: the initial error in columns 41-48 is beyond single precision "
         "(\"1.0E+300\")."},
        {"blank.dat", "$ BAY:    1\n$ LIMITS:        -0.5000         -0.5000  2.5000 -0.5000  0.5000\n",
         "blank.dat, line 2: the limit in columns 25-32 is blank."},
        {"long.dat", "$ BAY:    1\n$ LIMITS:        -0.5000  2.5000 -0.5000  2.5000 -0.5000  0.5000  9.0000\n",
         "long.dat, line 2: the line goes on after its last limit, from column 65."},
        {"conm2.dat", "$ BAY:    1\nCONM2   10000101\n",
         "conm2.dat, line 2: CONM2 10000101: field 3 (columns 17-24) is blank, where Nastran wants an integer from "
         "1 to 99999999 (G)."},
        {"huge.dat", "$ BAY:    1\n$ ERROR INITIAL                         1.0E+400    2.0     3.0\n",
         "huge.dat, line 2: the initial error in columns 41-48 is too large for a real (\"1.0E+400\")."},
        {"other.dat", "GRID         101              0.      0.      0.\n",
         "other.dat holds no \"$ BAY:\" block."},
        // A second block, box, tolerance or CONM2 on a GRID would leave the
        // bay taken in part from each.
        {"twice.dat",
         "$ BAY:    1\nCONM2   10000101     101          1.0000\n$ bay:    1\n",
         "twice.dat, line 3: bay 1 is given a second time (first on line 1)."},
        {"limits_twice.dat",
         "$ BAY:    1\n$ LIMITS:        -0.5000  2.5000 -0.5000  2.5000 -0.5000  0.5000\n"
         "$ LIMITS:        -0.5000  2.5000 -0.5000  2.5000 -0.5000  0.5000\n",
         "limits_twice.dat, line 3: the bay's box (\"$ LIMITS:\") is given a second time (first "
         "on line 2)."},
        {"same.dat",
         "$ BAY:    1\nCONM2   10000101     101          1.0000\n"
         "CONM2   10000101     101          1.0000\n",
         "same.dat, line 3: GRID 101 has a CONM2 of this bay already, on line 2."},
        {"indented.dat", "$ BAY:    1\n  CONM2   10000101     101          1.0000\n",
         "indented.dat, line 2: the card \"CONM2\" begins in column 3; a card begins in column 1, else its "
         "fields are not where Nastran reads them."},
        {"tab.dat", "$ BAY:    1\n\tCONM2   10000101     101          1.0000\n",
         "tab.dat, line 2: the card \"CONM2\" begins in column 9; a card begins in column 1, "
         "else its fields are not where Nastran reads them."},
        {"far.dat", "$ BAY:    1\n" + std::string(16, ' ') + "CONM2   10000101     101          1.0000\n",
         "far.dat, line 2: the card \"CONM2\" begins in column 17; a card begins in column 1, "
         "else its fields are not where Nastran reads them."},
        {"shifted.dat", "$ BAY:    1\nCONM2   100001011     101          1.0000\n",
         "shifted.dat, line 2: CONM2 10000101: field 3 (columns 17-24) holds \"1     10\", which is no number, where "
         "Nastran wants an integer (G): it is part of the number \"100001011\" in columns 9-17, which runs across "
         "the field's edge. Write each value within its field's columns."},
        {"other_card.dat", "$ BAY:    1\nCONM21  10000101     101          1.0000\n",
         "other_card.dat, line 2: the line begins as a CONM2 card but is none (\"CONM21\")."},
        {"long_name.dat", "$ BAY:    1\nCONM2" + std::string(1 << 20, 'X') + ",10000101,101,,1.0\n",
         "long_name.dat, line 2: the line begins as a CONM2 card but is none (\"CONM2XXXXXXXXXXXXXXXXXXXXX"
         "XXXXXXXXXXXXXX...\")."},
        // A tab after a text longer than its field moves every later one a field on.
        {"tab_limits.dat", "$ BAY:    1\n$ LIMITS:\t-12.4999999\t2.5000\t-0.5000\t2.5000\t-0.5000\t0.5000\n",
         "tab_limits.dat, line 2: the limits: field 3 (columns 17-24) holds \"-12.4999999\", longer than "
         "its 8 columns, and a tab ends it: every later field would be read a field off. Shorten it to 8 "
         "characters."},
        {"mass_across.dat", "$ BAY:    1\nCONM2   10000102     102     1.23456789E-03\n",
         "mass_across.dat, line 2: CONM2 10000102: field 4 (columns 25-32) holds \"1.2\", a real, where Nastran "
         "wants an integer (CID): it is part of the number \"1.23456789E-03\" in columns 30-43, which runs across "
         "the field's edge. Write each value within its field's columns."},
        {"tab_conm2.dat", "$ BAY:    1\nCONM2\t100001011\t101\t\t1.0\n",
         "tab_conm2.dat, line 2: CONM2: field 2 (columns 9-16) holds \"100001011\", longer than its 8 "
         "columns, and a tab ends it: every later field would be read a field off. Shorten it to 8 "
         "characters."},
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

// A CONM2 is judged on every line as on its first, as Nastran reads it: a
// field of another type on a continuation line refuses the file, naming the
// line, and leaves the bays as they were. A continuation of valid values
// belongs to its card, after a "$" line too.
TEST_F(DistributionFile, ACardIsJudgedOnEveryLine)
{
    model.replaceMesh({{101, 0.0f, 0.0f, 0.0f}, {102, 1.0f, 0.0f, 0.0f}}, {}, {});
    model.bays.assign(2, Bay{});
    model.bays[0].id = 1;
    model.bays[1].id = 2;
    model.bays[0].gridMasses = {{9, 1, 0, 0, 0}};
    const std::vector<Bay> before = model.bays;
    for (const testing_support::MistypedCard& c : testing_support::mistypedMassCards()) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        EXPECT_FALSE(readPreviousResult(model, file("mistyped.dat", "$ BAY:    1\n" + c.cards), kDefaultRightSideOffset));
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string told = "mistyped.dat, line " + std::to_string(1 + c.line) + ": " + c.told;
        EXPECT_EQ(ui.messages[0].text.substr(0, told.size()), told) << ui.messages[0].text;
        ASSERT_EQ(model.bays[0].gridMasses.size(), 1u);
        EXPECT_EQ(model.bays[0].gridMasses[0].gridId, 9);
    }

    // The card's continuation after a "$ BAY:" line is still the card's; the
    // fault of a card is told before that of a line after it.
    const std::string continued = "$ BAY:    1\nCONM2   10000101     101          1.0000\n$ BAY:    2\n"
                                  "+            0.0     0.0     0.0\nCONM2   20000102     102          1.0000\n";
    ui.messages.clear();
    ASSERT_TRUE(readPreviousResult(model, file("continued.dat", continued), kDefaultRightSideOffset))
        << ui.messages.at(0).text;
    ASSERT_EQ(model.bays[0].gridMasses.size(), 1u);
    EXPECT_EQ(model.bays[0].gridMasses[0].gridId, 101);
    ASSERT_EQ(model.bays[1].gridMasses.size(), 1u);
    EXPECT_EQ(model.bays[1].gridMasses[0].gridId, 102);
    model.bays = before;
    const std::string twoFaults = "$ BAY:    1\nCONM2   10000101     101          1.000O\n"
                                  "$ LIMITS:        -0.5000  2.5abc -0.5000  2.5000 -0.5000  0.5000\n";
    ui.messages.clear();
    EXPECT_FALSE(readPreviousResult(model, file("two.dat", twoFaults), kDefaultRightSideOffset));
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string first = "two.dat, line 2: CONM2 10000101: field 5 (columns 33-40) holds \"1.000O\"";
    EXPECT_EQ(ui.messages[0].text.substr(0, first.size()), first) << ui.messages[0].text;
    EXPECT_EQ(model.bays[0].gridMasses.size(), 1u);
}

// A CONM2 whose id is beyond the range Nastran gives it, or whose real is too
// large for a real, is refused as every reader of the card refuses it, and
// the bays stay as they were.
TEST_F(DistributionFile, IdsAndRealsBeyondTheirRangesAreRefusedAsByEveryReader)
{
    model.bays.assign(1, Bay{});
    model.bays[0].id = 1;
    model.bays[0].gridMasses = {{9, 1, 0, 0, 0}};
    for (const testing_support::MistypedCard& c : testing_support::mistypedCards()) {
        if (!c.cards.starts_with("CONM2"))
            continue;
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        EXPECT_FALSE(readPreviousResult(model, file("range.dat", "$ BAY:    1\n" + c.cards), kDefaultRightSideOffset));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "range.dat, line " + std::to_string(1 + c.line) + ": " + c.told);
        ASSERT_EQ(model.bays[0].gridMasses.size(), 1u);
        EXPECT_EQ(model.bays[0].gridMasses[0].gridId, 9);
    }
}

// A file read back after an editor or another program had it: keys and card
// names in either case, CONM2 cards in large or free field, masses with more
// digits or in exponent form. Each form gives the bay the same GRIDs and box.
TEST_F(DistributionFile, EveryFormOfTheCardsGivesTheSameBay)
{
    const std::string limits =
        "$ LIMITS:        -0.5000  2.5000 -0.5000  2.5000 -0.5000  0.5000\n";
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"written.dat", "$ BAY:    1\n" + limits +
                            "CONM2   10000101     101          1.0000"
                            "                                        $  0.0000  0.0000  0.0000\n"
                            "CONM2   10000102     102        1.2346-3\n"},
        {"lower.dat", "$ bay:    1\n$ limits:        -0.5000  2.5000 -0.5000  2.5000 -0.5000  0.5000\n"
                      "conm2   10000101     101          1.0000\n"
                      "Conm2   10000102     102        .0012346\n"},
        {"large.dat", "$ BAY:    1\n" + limits +
                          "CONM2*          10000101             101                 1.0000000000000\n"
                          "*\n"
                          "conm2*          10000102             102                 2.5000000000000\n"},
        {"free.dat", "$ BAY:    1\n" + limits + "CONM2,10000101,101,,1.0\nconm2, 10000102 , 102 ,,2.5E+00\n"},
    };
    model.replaceMesh({{101, 0.0f, 0.0f, 0.0f}, {102, 1.0f, 0.0f, 0.0f}}, {}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        model.bays.assign(1, Bay{});
        model.bays[0].id = 1;
        model.componentType = BayComponent::Wing;
        ASSERT_TRUE(readPreviousResult(model, file(c.name, c.text), kDefaultRightSideOffset))
            << (ui.messages.empty() ? "" : ui.messages[0].text);
        const std::vector<GridMass>& records = model.bays[0].gridMasses;
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].gridId, 101);
        EXPECT_EQ(records[1].gridId, 102);
        EXPECT_EQ(model.bays[0].boxMax, (std::array<float, 3>{2.5f, 2.5f, 0.5f}));
        EXPECT_TRUE(ui.messages.empty());
    }

    // Ids of 8 digits fill their fields side by side, as Nastran reads them.
    model.replaceMesh({{12345678, 0.0f, 0.0f, 0.0f}}, {}, {});
    ASSERT_TRUE(readPreviousResult(
        model, file("full.dat", "$ BAY:    1\nCONM2   1234567812345678          1.0000\n"),
        kDefaultRightSideOffset));
    ASSERT_EQ(model.bays[0].gridMasses.size(), 1u);
    EXPECT_EQ(model.bays[0].gridMasses[0].gridId, 12345678);
}

namespace {

// `text` as an editor that turns blanks into tabs saves it: each run of two
// or more blanks up to an 8-column tab stop becomes a tab.
std::string tabified(std::string_view text)
{
    std::string out;
    std::size_t column = 0;
    std::size_t blanks = 0;
    for (const char c : text) {
        if (c == ' ') {
            ++blanks;
            if (++column % 8 == 0) {
                out += blanks > 1 ? std::string("\t") : std::string(blanks, ' ');
                blanks = 0;
            }
            continue;
        }
        out.append(blanks, ' ');
        blanks = 0;
        out += c;
        column = c == '\n' ? 0 : column + 1;
    }
    return out;
}

}  // namespace

// The "$" lines are read by their columns, as the cards are once their tabs
// are expanded.
TEST_F(DistributionFile, AFileWhoseBlanksAnEditorTurnedIntoTabsRestoresAsWritten)
{
    ASSERT_TRUE(readFemMesh(model, fixture("plate_mesh.dat")));
    ASSERT_TRUE(readBayTable(model, fixture("plate_bays.dat"), BayComponent::Wing));
    const std::string written = slurp(fixture("plate_wing_distribution.dat"));
    const std::string tabbed = tabified(written);
    ASSERT_NE(tabbed.find("$ ERROR INITIAL \t\t\t    10.0     0.0    10.0\n"), std::string::npos);
    ASSERT_NE(tabbed.find("$ LIMITS:\t  1.5000"), std::string::npos);
    ASSERT_TRUE(readPreviousResult(model, file("tabbed.dat", tabbed), kDefaultRightSideOffset))
        << ui.messages.back().text;
    MassModel plain = model;
    ASSERT_TRUE(readPreviousResult(plain, fixture("plate_wing_distribution.dat"), kDefaultRightSideOffset));
    EXPECT_TRUE(ui.messages.empty());
    for (std::size_t b = 0; b < plain.bays.size(); ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(model.bays[b].tolerance, plain.bays[b].tolerance);
        EXPECT_EQ(model.bays[b].boxMin, plain.bays[b].boxMin);
        EXPECT_EQ(model.bays[b].boxMax, plain.bays[b].boxMax);
        ASSERT_EQ(model.bays[b].gridMasses.size(), plain.bays[b].gridMasses.size());
        for (std::size_t g = 0; g < plain.bays[b].gridMasses.size(); ++g)
            EXPECT_EQ(model.bays[b].gridMasses[g].gridId, plain.bays[b].gridMasses[g].gridId);
    }
    EXPECT_EQ(model.bays[1].tolerance, (std::array<float, 3>{10, 0, 10}));
    EXPECT_EQ(model.bays[1].boxMin[0], 1.5f);
}

// An editor or a hand may part the words of a "$" key by other blanks or a
// tab; the values keep their columns. The bays read as from the file written.
TEST_F(DistributionFile, KeysMayPartTheirWordsByAnyBlanksAndTabs)
{
    ASSERT_TRUE(readFemMesh(model, fixture("plate_mesh.dat")));
    ASSERT_TRUE(readBayTable(model, fixture("plate_bays.dat"), BayComponent::Wing));
    const std::string written = slurp(fixture("plate_wing_distribution.dat"));
    MassModel plain = model;
    ASSERT_TRUE(readPreviousResult(plain, fixture("plate_wing_distribution.dat"), kDefaultRightSideOffset));
    ASSERT_EQ(plain.bays[1].tolerance, (std::array<float, 3>{10, 0, 10}));
    const auto everywhere = [&written](const std::string& from, const std::string& to) {
        std::string text = written;
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        EXPECT_NE(text, written) << from;
        return text;
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a tab between ERROR and INITIAL", everywhere("$ ERROR INITIAL", "$ ERROR\tINITIAL")},
        {"two blanks between ERROR and INITIAL", everywhere("$ ERROR INITIAL ", "$ ERROR  INITIAL")},
        {"a tab after the sign", everywhere("$ BAY:", "$\tBAY:")},
        {"two blanks after the sign", everywhere("$ LIMITS: ", "$  LIMITS:")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MassModel read = model;
        ASSERT_TRUE(readPreviousResult(read, file("keys.dat", c.text), kDefaultRightSideOffset))
            << ui.messages.back().text;
        ASSERT_EQ(read.bays.size(), plain.bays.size());
        for (std::size_t b = 0; b < plain.bays.size(); ++b) {
            EXPECT_EQ(read.bays[b].tolerance, plain.bays[b].tolerance) << b;
            EXPECT_EQ(read.bays[b].boxMin, plain.bays[b].boxMin) << b;
            EXPECT_EQ(read.bays[b].boxMax, plain.bays[b].boxMax) << b;
            EXPECT_EQ(read.bays[b].gridMasses.size(), plain.bays[b].gridMasses.size()) << b;
        }
    }
    EXPECT_TRUE(ui.messages.empty());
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

// The fin on the plane y = 0 and the fuselage whose frames are numbered above
// "Right side GRID" get the cards of the same parts numbered low: every picked
// GRID carries its mass, the file holds the fitted mass at the fitted centre
// of gravity, whatever the ids and the right-side number.
TEST_F(DistributionFile, MirroredBaysWriteEveryPickedGridWhateverItsId)
{
    struct Case {
        const char* mesh;
        BayComponent component;
        int rightSideOffset;
        std::size_t cards;        // the picked GRIDs, and the mirrors of those off y = 0
        const char* sameCardsAs;  // the mesh numbered low
    };
    const Case cases[] = {
        {"fin_low_ids.dat", BayComponent::VFin, 1000000, 25, "fin_low_ids.dat"},
        {"fin_high_ids.dat", BayComponent::VFin, 1000000, 25, "fin_low_ids.dat"},
        {"fin_high_ids.dat", BayComponent::VFin, 9000000, 25, "fin_low_ids.dat"},
        {"fuselage_low_ids.dat", BayComponent::Fuselage, 1000000, 24, "fuselage_low_ids.dat"},
        {"fuselage_high_ids.dat", BayComponent::Fuselage, 1000000, 24, "fuselage_low_ids.dat"},
    };
    std::map<std::string, std::vector<WrittenConm2>> written;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + " " + std::to_string(c.rightSideOffset));
        ui = {};
        const bool fin = c.component == BayComponent::VFin;
        ASSERT_TRUE(readFemMesh(model, fixture(c.mesh)));
        ASSERT_TRUE(readBayTable(model, fixture(fin ? "fin_bays.dat" : "fuselage_bays.dat"),
                                 c.component));
        FitRequest request;
        for (const FemGrid& g : model.grids())
            request.gridIds.push_back(g.id);
        request.tolerance = {10, 10, 10};
        request.rightSideOffset = c.rightSideOffset;
        ASSERT_TRUE(fin ? fitVFinGenetic(model, request) : fitFuselageGenetic(model, request));
        const Bay& bay = model.bays[0];
        ASSERT_TRUE(bay.unconverged.empty());
        ui.messages.clear();  // what the fit told of a widened tolerance

        const auto path = folder / "distribution.dat";
        ASSERT_TRUE(writeDistributionFile(
            model, path, fin ? ComponentRadio::VFin : ComponentRadio::Fuselage,
            {kDefaultConm2Base, c.rightSideOffset}));
        EXPECT_TRUE(ui.messages.empty());
        const std::vector<WrittenConm2> cards = writtenConm2(path);
        ASSERT_EQ(cards.size(), c.cards);
        double fitted = 0.0;
        for (const GridMass& r : bay.gridMasses)
            fitted += r.mass;
        // At the GRIDs of the mesh, within what the cards' digits allow and
        // the single precision of the fitted values.
        const std::vector<WrittenConm2> placed =
            ponderel_test::placedOnTheMesh(cards, model, c.rightSideOffset);
        const MassAndCg sum = sumOf(placed);
        const MassAndCg reach = ponderel_test::heldDigitsReach(placed, bay.modelCg);
        EXPECT_NEAR(sum.mass, fitted, reach.mass);
        EXPECT_NEAR(sum.mass, bay.mass, reach.mass + 1e-6 * fitted);
        for (std::size_t a = 0; a < 3; ++a)
            EXPECT_NEAR(sum.cg[a], bay.modelCg[a], reach.cg[a] + 1e-6) << a;

        // Apart from the ids, the cards of the same part numbered low.
        written[std::string(c.mesh) + std::to_string(c.rightSideOffset)] = cards;
        const std::vector<WrittenConm2>& low = written.at(std::string(c.sameCardsAs) + "1000000");
        for (std::size_t k = 0; k < cards.size(); ++k) {
            EXPECT_EQ(cards[k].mass, low[k].mass) << k;
            EXPECT_EQ(cards[k].at, low[k].at) << k;
        }
        // A mirror goes on GRID id + "Right side GRID", element id + the same.
        for (const WrittenConm2& card : cards) {
            const bool mirror = card.at[1] < 0;
            const std::int64_t picked = card.gridId - (mirror ? c.rightSideOffset : 0);
            EXPECT_NE(model.findGrid(static_cast<int>(picked)), nullptr) << card.gridId;
            EXPECT_EQ(card.elementId, card.gridId + kDefaultConm2Base);
        }
    }
}

// A fuselage bay of 40 cards near 20 kg each, in kilograms and tonnes, in
// metres and millimetres: the cards at the mesh's GRIDs add up to the mass
// the panel lists, and their centre of gravity lies within what the digits an
// 8-column field holds allow of the one it lists. In tonnes four decimals
// (0.0200695 as "0.0201") would put the sum 5e-4 t off and the centre of
// gravity a millimetre away.
TEST_F(DistributionFile, CardsAddUpToThePanelsFiguresInEveryUnit)
{
    const struct {
        const char* name;
        float massUnit;    // per kilogram
        float lengthUnit;  // per metre
    } units[] = {
        {"kg, m", 1.0f, 1.0f},
        {"t, m", 0.001f, 1.0f},
        {"t, mm", 0.001f, 1000.0f},
        {"kg, mm", 1.0f, 1000.0f},
    };
    for (const auto& unit : units) {
        SCOPED_TRACE(unit.name);
        std::vector<FemGrid> grids = ponderel_test::fuselageFrames();
        for (FemGrid& g : grids) {
            g.x *= unit.lengthUnit;
            g.y *= unit.lengthUnit;
            g.z *= unit.lengthUnit;
        }
        const float lengthUnit = unit.lengthUnit;
        const float massUnit = unit.massUnit;
        const auto massAt = [=](float x) { return (20.0695f + 0.1f * x / lengthUnit) * massUnit; };
        ponderel_test::KnownSpreadBay known(grids, BayComponent::Fuselage,
                                            [&](const FemGrid& g) { return massAt(g.x); });
        Bay& bay = known.bay();
        bay.gridMasses = buildGridTable(known.model, known.request.gridIds, kDefaultRightSideOffset);
        for (GridMass& r : bay.gridMasses)
            r.mass = massAt(r.x);
        bay.modelCg = bay.cg;
        const auto path = folder / "distribution.dat";
        ASSERT_TRUE(writeDistributionFile(known.model, path, ComponentRadio::Fuselage, {}));

        const std::vector<WrittenConm2> cards = ponderel_test::placedOnTheMesh(
            writtenConm2(path), known.model, kDefaultRightSideOffset);
        ASSERT_EQ(cards.size(), 40u);  // the 10 GRIDs on y = 0 once
        const MassAndCg sum = sumOf(cards);
        const MassAndCg reach = ponderel_test::heldDigitsReach(cards, bay.modelCg);
        EXPECT_EQ(storedFitListing(bay).lines[0], "Mass: " + common::cformat("%10.3f", sum.mass));
        EXPECT_NEAR(sum.mass, bay.mass, reach.mass + 1e-6 * bay.mass);
        // The listed centre of gravity is single precision.
        for (std::size_t a = 0; a < 3; ++a)
            EXPECT_NEAR(sum.cg[a], bay.modelCg[a], reach.cg[a] + 1e-6 * lengthUnit) << a;
    }
}

namespace {

// Mass, centre of gravity and inertias about it of cards at their places.
struct CardsMassProperties {
    double mass = 0.0;
    std::array<double, 3> cg{};
    std::array<double, 3> inertia{};
};

CardsMassProperties massPropertiesOf(const std::vector<WrittenConm2>& cards)
{
    CardsMassProperties p;
    const MassAndCg sum = sumOf(cards);
    p.mass = sum.mass;
    p.cg = sum.cg;
    for (const WrittenConm2& card : cards) {
        const std::array<double, 3> d{card.at[0] - p.cg[0], card.at[1] - p.cg[1],
                                      card.at[2] - p.cg[2]};
        p.inertia[0] += card.mass * (d[1] * d[1] + d[2] * d[2]);
        p.inertia[1] += card.mass * (d[0] * d[0] + d[2] * d[2]);
        p.inertia[2] += card.mass * (d[0] * d[0] + d[1] * d[1]);
    }
    return p;
}

}  // namespace

// A bay of 1 t in millimetres spread unevenly over 12,000 records of about
// 8e-5 t each (a fuselage of 6,000 picked GRIDs and their mirrors, a fuel
// tank of 12,000 GRIDs): every record lies near or below the floor that
// skips GRIDs a fit emptied in kilograms, yet the cards add up to the bay's
// fitted mass, centre of gravity and inertias within what their 8-column
// fields hold, and "$ MODEL" gives them. A GRID the fit emptied gets no card.
TEST_F(DistributionFile, ABayInTonnesOverThousandsOfGridsKeepsItsMassInItsCards)
{
    const struct {
        BayComponent component;
        ComponentRadio radio;
        int stations;
    } cases[] = {
        {BayComponent::Fuselage, ComponentRadio::Fuselage, 100},
        {BayComponent::Wing, ComponentRadio::FuelAsy, 200},
    };
    constexpr int perFrame = 60;
    constexpr double radius = 1500.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.radio));
        ui = {};
        // Half frames from the bottom to the top, the end GRIDs on y = 0.
        std::vector<FemGrid> grids;
        std::vector<int> picked;
        for (int station = 0; station < c.stations; ++station) {
            for (int k = 0; k < perFrame; ++k) {
                const double angle = M_PI * (double(k) / (perFrame - 1) - 0.5);
                const bool onPlane = k == 0 || k == perFrame - 1;
                const int id = 100001 + station * perFrame + k;
                grids.push_back({id, float(10000.0 + 50.0 * station),
                                 onPlane ? 0.0f : float(radius * std::cos(angle)),
                                 float(radius * std::sin(angle))});
                picked.push_back(id);
            }
        }
        model.replaceMesh(grids, {}, {});
        model.componentType = c.component;
        Bay bay;
        bay.id = 1;
        bay.gridMasses = buildGridTable(model, picked, mirrorOffsetFor(c.component,
                                                                       kDefaultRightSideOffset));
        const std::size_t count = bay.gridMasses.size();
        ASSERT_GE(count, 12000u);
        // From 0.1 to 1.9 times the mean, and one GRID emptied by the fit.
        const std::size_t emptied = 1234;
        std::vector<double> weights(picked.size());
        double weightSum = 0.0;
        for (std::size_t k = 0; k < picked.size(); ++k) {
            weights[k] = k == emptied ? 1e-10 : 1.0 + 0.9 * std::sin(0.37 * double(k));
            weightSum += weights[k] * double(count / picked.size());
        }
        for (std::size_t r = 0; r < count; ++r)
            bay.gridMasses[r].mass = float(weights[r % picked.size()] / weightSum);
        // The fit's values are those of its records.
        std::vector<WrittenConm2> records;
        for (const GridMass& r : bay.gridMasses)
            records.push_back({0, r.gridId, double(r.mass), {r.x, r.y, r.z}});
        const CardsMassProperties fitted = massPropertiesOf(records);
        bay.mass = 1.0f;  // the target, met up to rounding
        bay.cg = bay.modelCg = {float(fitted.cg[0]), float(fitted.cg[1]), float(fitted.cg[2])};
        bay.ixx = bay.modelIxx = float(fitted.inertia[0]);
        bay.iyy = bay.modelIyy = float(fitted.inertia[1]);
        bay.izz = bay.modelIzz = float(fitted.inertia[2]);
        model.bays = {bay};

        const auto path = folder / "tonnes.dat";
        ASSERT_TRUE(writeDistributionFile(model, path, c.radio, {}));
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        const std::vector<WrittenConm2> cards =
            ponderel_test::placedOnTheMesh(writtenConm2(path), model, kDefaultRightSideOffset);
        for (const WrittenConm2& card : cards)
            EXPECT_NE(card.gridId % kDefaultRightSideOffset, picked[emptied]);
        const CardsMassProperties held = massPropertiesOf(cards);
        // Each card's mass within half a unit of its field's last digit,
        // weighed by its distance; the fitted values are single precision.
        double massReach = 0.0;
        std::array<double, 3> cgReach{};
        std::array<double, 3> inertiaReach{};
        for (const WrittenConm2& card : cards) {
            const double bound = ponderel_test::heldDigitsBound(card.mass);
            massReach += bound;
            std::array<double, 3> d{};
            for (std::size_t a = 0; a < 3; ++a) {
                d[a] = card.at[a] - fitted.cg[a];
                cgReach[a] += bound * std::fabs(d[a]);
            }
            inertiaReach[0] += bound * (d[1] * d[1] + d[2] * d[2]);
            inertiaReach[1] += bound * (d[0] * d[0] + d[2] * d[2]);
            inertiaReach[2] += bound * (d[0] * d[0] + d[1] * d[1]);
        }
        constexpr double single = 1e-7;
        EXPECT_NEAR(held.mass, bay.mass, massReach + single * bay.mass);
        for (std::size_t a = 0; a < 3; ++a) {
            EXPECT_NEAR(held.cg[a], bay.modelCg[a], cgReach[a] / held.mass + single * 20000.0)
                << a;
            const double inertia = std::array<float, 3>{bay.modelIxx, bay.modelIyy,
                                                        bay.modelIzz}[a];
            EXPECT_NEAR(held.inertia[a], inertia, inertiaReach[a] + single * inertia) << a;
        }
        const std::string text = slurp(path);
        const std::size_t modelLine = text.find("$ MODEL ");
        ASSERT_NE(modelLine, std::string::npos);
        EXPECT_EQ(text.substr(modelLine, 16), "$ MODEL    1.000") << text.substr(modelLine, 80);
    }
}

// The right-side copies go on GRIDs of the model the file is included in. A
// mesh that holds a right side but lacks some of its GRIDs is told which, as
// the lumped-mass file tells them; a mesh of the left side alone is a half
// model whose right side the including model holds, and is not told about.
TEST_F(DistributionFile, MirrorGridsThatAMeshWithARightSideLacksAreNamed)
{
    std::vector<FemGrid> left;
    std::vector<GridMass> records;
    for (int k = 0; k < 10; ++k) {
        left.push_back({1001 + k, float(k), 1.0f + float(k), 0.0f});
        records.push_back({1001 + k, 0.5f, float(k), 1.0f + float(k), 0.0f});
    }
    const auto rightSide = [&](int count) {
        std::vector<FemGrid> grids = left;
        for (int k = 0; k < count; ++k)
            grids.push_back({1001 + k + kDefaultRightSideOffset, float(k), -1.0f - float(k), 0.0f});
        return grids;
    };
    const struct {
        const char* name;
        int mirrorsInMesh;
        const char* told;
    } cases[] = {
        {"the left side alone", 0, nullptr},
        {"a right side lacking seven",
         3,
         "The CONM2s of the distribution file go on mirror GRIDs (GRID id + \"Right side GRID\") "
         "that the FEM mesh lacks:\nbay 1: 1001004, 1001005, 1001006, 1001007, 1001008 and 2 "
         "more"},
        {"the whole right side", 10, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui = {};
        model.replaceMesh(rightSide(c.mirrorsInMesh), {}, {});
        const std::vector<std::string> lines =
            conm2Lines(BayComponent::Wing, ComponentRadio::Wing, 1, records);
        EXPECT_EQ(lines.size(), 20u) << "every copy is written";
        if (!c.told) {
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.told);
        EXPECT_EQ(ui.messages[0].caption, "Attention");
    }
}

// The file holds no GRID: a right-side copy goes on a GRID of the model it is
// included in. A GRID of the mesh with that id at the mirror point is that
// GRID; one elsewhere would take the mass away from it, and a scalar point of
// that id (grid and scalar points share their ids) is no GRID a CONM2 can take.
TEST_F(DistributionFile, RightSideIdOfAGridOfTheMeshElsewhereIsRefused)
{
    struct Case {
        const char* grid;      // the mesh's GRID 3004002
        const char* expected;  // the message; none when written
    };
    const char* const onPoint = "Bay 1: the right side of GRID 2004002 goes on GRID 3004002 (GRID id + \"Right side "
                                "GRID\" 1000000), but the mesh gives that id to %s 3004002 (grid and scalar points "
                                "share their ids); the file was not written.";
    const std::string onSpoint = common::cformat(onPoint, "SPOINT");
    const std::string onEpoint = common::cformat(onPoint, "EPOINT");
    const Case cases[] = {
        {"GRID     3004002              0.     -1.      1.\n", nullptr},
        {"GRID     3004002              5.      0.      1.\n",
         "Bay 1: the right side of GRID 2004002 goes on GRID 3004002 (GRID id + \"Right side "
         "GRID\" 1000000), but GRID 3004002 of the mesh lies at (5, 0, 1), not at the mirror "
         "point (0, -1, 1); the file was not written."},
        {"SPOINT   3004002\n", onSpoint.c_str()},
        {"EPOINT   3004002    THRU 3004100\n", onEpoint.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        ui = {};
        ASSERT_TRUE(readFemMesh(model, file("mesh.dat", withCards("fuselage_high_ids.dat", c.grid))));
        ASSERT_TRUE(readBayTable(model, fixture("fuselage_bays.dat"), BayComponent::Fuselage));
        const std::vector<int> picked = {2004001, 2004002};
        ASSERT_TRUE(rebuildBayGridTable(model, 0, picked, kDefaultRightSideOffset));
        for (GridMass& r : model.bays[0].gridMasses)
            r.mass = 1.0f;
        const auto path = folder / "distribution.dat";
        std::filesystem::remove(path);
        EXPECT_EQ(writeDistributionFile(model, path, ComponentRadio::Fuselage, {}), !c.expected);
        if (c.expected) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, c.expected);
            EXPECT_FALSE(std::filesystem::exists(path));
        } else {
            const std::vector<WrittenConm2> cards = writtenConm2(path);
            ASSERT_EQ(cards.size(), 3u);
            EXPECT_EQ(cards[2].gridId, 3004002);
        }
    }
}

// Element ids are the GRID id plus the bay number times "CONM2": bays 10 and
// above do not share the ids of bays 1 and up, and an id that the mesh or an
// earlier card holds makes way for the next free one, with the user told.
TEST_F(DistributionFile, ElementIdsAreUniqueInTheFileAndFreeInTheMesh)
{
    struct Case {
        const char* name;
        std::vector<int> bayIds;
        DistributionIds ids;
        std::string meshCards;          // added to the plate's mesh
        std::vector<std::string> told;  // the messages
        std::vector<std::int64_t> elementIds;
    };
    const std::string clash =
        "The distribution file takes other ids where the prescribed ones are in use:";
    const Case cases[] = {
        {"bay 10 needs nine digits",
         {1, 10},
         {},
         "",
         {"Bay 10: the CONM2 100000101 on GRID 101 does not fit in its 8-column fields (ids "
          "from 1 to 99999999); the file was not written."},
         {}},
        {"bays 1 and 11 with a smaller CONM2 number",
         {1, 11},
         {1000000, 1000000},
         "",
         {},
         {1000101, 1000102, 2000101, 2000102, 11000101, 11000102, 12000101, 12000102}},
        {"the right side of bay 1 is where bay 2 begins",
         {1, 2},
         {1000000, 1000000},
         "",
         {clash + "\nCONM2 2000101 of bay 2 on GRID 101 clashes with CONM2 2000101 of bay 1 on "
                  "GRID 1000101 in this file; CONM2 2000103 written.\n"
                  "CONM2 2000102 of bay 2 on GRID 102 clashes with CONM2 2000102 of bay 1 on "
                  "GRID 1000102 in this file; CONM2 2000104 written."},
         {1000101, 1000102, 2000101, 2000102, 2000103, 2000104, 3000101, 3000102}},
        {"elements of the mesh",
         {1},
         {},
         "CONM2   10000101     101            1.0\nRBE2    10000102     101  123456     102\n",
         {clash + "\nCONM2 10000101 of bay 1 on GRID 101 clashes with CONM2 10000101 of the "
                  "mesh; CONM2 10000103 written.\n"
                  "CONM2 10000102 of bay 1 on GRID 102 clashes with RBE2 10000102 of the mesh; "
                  "CONM2 10000104 written."},
         {10000103, 10000104, 11000101, 11000102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui = {};
        ASSERT_TRUE(readFemMesh(model, file("mesh.dat", withCards("plate_mesh.dat", c.meshCards))));
        model.componentType = BayComponent::Wing;
        model.bays.clear();
        for (int id : c.bayIds) {
            Bay bay;
            bay.id = id;
            bay.mass = 2.0f;
            bay.gridMasses = {{101, 1.5f, 0, 0, 0}, {102, 0.5f, 2, 0, 0}};
            model.bays.push_back(bay);
        }
        const auto path = folder / "distribution.dat";
        std::filesystem::remove(path);
        const bool written = writeDistributionFile(model, path, ComponentRadio::Wing, c.ids);
        EXPECT_EQ(written, !c.elementIds.empty());
        std::vector<std::string> told;
        for (const auto& message : ui.messages)
            told.push_back(message.text);
        EXPECT_EQ(told, c.told);
        if (!written) {
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        const std::vector<WrittenConm2> cards = writtenConm2(path);
        std::vector<std::int64_t> elementIds;
        for (const WrittenConm2& card : cards)
            elementIds.push_back(card.elementId);
        EXPECT_EQ(elementIds, c.elementIds);
        // The masses stay with their GRIDs: each bay twice (both sides) at x 0.5.
        const MassAndCg sum = sumOf(cards);
        EXPECT_NEAR(sum.mass, 4.0 * double(c.bayIds.size()), 1e-12);
        EXPECT_NEAR(sum.cg[0], 0.5, 1e-12);
    }
}

// However many ids make way, the file records every one in "$" lines at its
// head, which the message points to once it stops listing them; the file
// still reads back.
TEST_F(DistributionFile, EveryIdTakenInPlaceOfAnotherIsRecordedInTheFile)
{
    std::vector<FemGrid> grids;
    MassModel::ElementCards taken;
    Bay bay;
    bay.id = 1;
    for (int k = 1; k <= 15; ++k) {
        grids.push_back({k, float(k), 1.0f, 0.0f});
        bay.gridMasses.push_back({k, 1.0f, float(k), 1.0f, 0.0f});
        taken.insert(10000000 + k, "CQUAD4");
        taken.insert(11000000 + k, "CQUAD4");
    }
    model.replaceMesh(grids, {}, {}, taken);
    model.bays = {bay};
    const auto path = folder / "distribution.dat";
    ASSERT_TRUE(writeDistributionFile(model, path, ComponentRadio::Wing, {}));

    std::vector<std::string> changes;
    for (int side = 0; side < 2; ++side) {
        for (int k = 1; k <= 15; ++k)
            changes.push_back(common::cformat(
                "CONM2 %d of bay 1 on GRID %d clashes with CQUAD4 %d of the mesh; CONM2 %d written.",
                10000000 + side * 1000000 + k, side * 1000000 + k, 10000000 + side * 1000000 + k,
                10000015 + side * 1000000 + k));
    }
    std::string head = "$ IDS TAKEN IN PLACE OF PRESCRIBED ONES IN USE:\n";
    for (const std::string& change : changes)
        head += "$ " + change + "\n";
    EXPECT_EQ(slurp(path).substr(0, head.size()), head);
    ASSERT_EQ(ui.messages.size(), 1u);
    std::string told = "The distribution file takes other ids where the prescribed ones are in use:";
    for (std::size_t i = 0; i < 20; ++i)
        told += "\n" + changes[i];
    told += "\n... and 10 more ids taken the same way; the file lists every one in its first \"$\" "
            "lines.";
    EXPECT_EQ(ui.messages[0].text, told);

    model.bays[0].gridMasses.clear();
    ASSERT_TRUE(readPreviousResult(model, path, kDefaultRightSideOffset));
    EXPECT_EQ(model.bays[0].gridMasses.size(), 15u);
}

// "$ MODEL" states what the file holds: the fitted values of a bay whose
// cards carry mass, zeros for one whose cards carry none (no GRID, or none
// fitted since its list was taken), and those bays are named.
TEST_F(DistributionFile, ModelLineGivesTheMassWrittenAndBaysWithoutMassAreNamed)
{
    Bay fitted;
    fitted.id = 1;
    fitted.mass = 4.0f;
    fitted.ixx = fitted.iyy = fitted.izz = 3.0f;
    fitted.gridMasses = {{101, 4.0f, 1, 0, 0}};
    fitted.modelCg = {1, 0, 0};
    fitted.modelIxx = 1.0f;
    fitted.modelIyy = 2.0f;
    fitted.modelIzz = 3.0f;
    Bay noGrid = fitted;
    noGrid.id = 2;
    noGrid.gridMasses.clear();
    noGrid.modelCg = {};
    noGrid.modelIxx = noGrid.modelIyy = noGrid.modelIzz = 0.0f;
    Bay listTakenAfterItsFit = fitted;  // its values are those of the earlier list
    listTakenAfterItsFit.id = 3;
    listTakenAfterItsFit.gridMasses = {{101, 0.0f, 1, 0, 0}, {102, 0.0f, 2, 0, 0}};

    const std::string fittedLines =
        "$ MODEL    4.000  1.0000  0.0000  0.0000     1.0     2.0     3.0\n"
        "$ ERROR FINAL                               66.7    33.3     0.0\n";
    const std::string emptyLines =
        "$ MODEL    0.000  0.0000  0.0000  0.0000     0.0     0.0     0.0\n"
        "$ ERROR FINAL                              100.0   100.0   100.0\n";
    const std::pair<BayComponent, ComponentRadio> components[] = {
        {BayComponent::Wing, ComponentRadio::Wing},
        {BayComponent::Ihh, ComponentRadio::Ihh},  // writes the GRIDs without mass too
    };
    for (const auto& [component, radio] : components) {
        SCOPED_TRACE(static_cast<int>(component));
        ui = {};
        model.bays = {fitted, noGrid, listTakenAfterItsFit};
        model.componentType = component;
        const auto path = folder / "distribution.dat";
        ASSERT_TRUE(writeDistributionFile(model, path, radio, {}));
        const std::string text = slurp(path);
        std::vector<std::string> blocks;
        for (std::size_t at = text.find("$ MODEL"); at != std::string::npos;
             at = text.find("$ MODEL", at + 1))
            blocks.push_back(text.substr(at, fittedLines.size()));
        EXPECT_EQ(blocks, (std::vector<std::string>{fittedLines, emptyLines, emptyLines}));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  "The distribution file holds no mass of\nbay 2: no GRID was selected.\nbay 3: "
                  "no RUN since the GRIDs were taken.");
        EXPECT_EQ(ui.messages[0].caption, "Attention");
    }
}

// A mesh read after a bay was fitted may lack the bay's GRIDs or place them
// elsewhere: its cards would name GRIDs that the model has not, or carry
// values fitted at other places. The bay is named and nothing is written.
TEST_F(DistributionFile, BaysFittedOnAnotherMeshAreRefused)
{
    fitPlate();
    const std::string plate = slurp(fixture("plate_mesh.dat"));
    const std::string grid101 = "GRID         101              0.      0.      0.\n";
    const auto with101 = [&](const std::string& card) {
        std::string text = plate;
        return text.replace(text.find(grid101), grid101.size(), card);
    };
    struct Case {
        const char* name;
        std::string mesh;
        const char* expected;  // the message; none when written
    };
    const Case cases[] = {
        {"same", plate, nullptr},
        {"rounded", with101("GRID         101          0.0004      0.      0.\n"), nullptr},
        {"without 101", with101(""),
         "Bay 1: GRID 101 is not in the FEM mesh (read after the bay's GRIDs were taken): "
         "take them again and RUN the bay; the file was not written."},
        {"101 moved", with101("GRID         101              1.      0.      0.\n"),
         "Bay 1: GRID 101 lies at (1, 0, 0) in the FEM mesh, not at (0, 0, 0) where the "
         "bay's masses were fitted: RUN the bay again; the file was not written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(readFemMesh(model, file("mesh.dat", c.mesh)));
        ui = {};  // what the reader told of elements on the missing GRID
        const auto path = folder / "distribution.dat";
        std::filesystem::remove(path);
        EXPECT_EQ(writeDistributionFile(model, path, ComponentRadio::Wing, {}), !c.expected);
        EXPECT_EQ(std::filesystem::exists(path), !c.expected);
        if (c.expected) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, c.expected);
            EXPECT_EQ(ui.messages[0].caption, "Error!");
        }
    }
}

// A right-side copy is known by the GRID it follows, not by the size of its
// id: the fin numbered above "Right side GRID" comes back whole, the fuselage
// without its mirrors.
TEST_F(DistributionFile, GridsAboveTheRightSideNumberComeBack)
{
    const std::pair<const char*, BayComponent> parts[] = {
        {"fin_high_ids.dat", BayComponent::VFin},
        {"fuselage_high_ids.dat", BayComponent::Fuselage},
    };
    for (const auto& [mesh, component] : parts) {
        SCOPED_TRACE(mesh);
        const bool fin = component == BayComponent::VFin;
        const auto bays = fixture(fin ? "fin_bays.dat" : "fuselage_bays.dat");
        ASSERT_TRUE(readFemMesh(model, fixture(mesh)));
        ASSERT_TRUE(readBayTable(model, bays, component));
        std::vector<int> ids;
        for (const FemGrid& g : model.grids())
            ids.push_back(g.id);
        ASSERT_TRUE(rebuildBayGridTable(model, 0, ids, kDefaultRightSideOffset));
        for (GridMass& r : model.bays[0].gridMasses)
            r.mass = 1.0f;
        const auto path = folder / "distribution.dat";
        const ComponentRadio radio = fin ? ComponentRadio::VFin : ComponentRadio::Fuselage;
        ASSERT_TRUE(writeDistributionFile(model, path, radio, {}));

        ASSERT_TRUE(readBayTable(model, bays, component));
        ASSERT_TRUE(model.bays[0].gridMasses.empty());
        ASSERT_TRUE(readPreviousResult(model, path, kDefaultRightSideOffset));
        std::vector<int> restored;
        for (const GridMass& g : pickedGrids(model.bays[0], component))
            restored.push_back(g.gridId);
        EXPECT_EQ(restored, ids);
        EXPECT_EQ(model.bays[0].gridMasses.size(), 2 * ids.size());
    }
}

// The "$" lines give what a control surface is fitted to: its inertia about
// the hinge line, which the inertia lines leave out; like "$ MODEL", what the
// file holds. The other components have no hinge line.
TEST_F(DistributionFile, ControlSurfaceBayStatesItsHingeInertia)
{
    model.replaceMesh({{1, 1, 2, 0}}, {}, {});
    Bay bay;
    bay.id = 4;
    bay.ihhTarget = 4.045f;
    bay.modelIhh = 5.227f;
    bay.gridMasses = {{1, 2.0f, 1, 2, 0}};
    model.bays = {bay};
    const struct {
        BayComponent component;
        ComponentRadio radio;
        float mass;
        const char* line;  // none: no such line
    } cases[] = {
        {BayComponent::Ihh, ComponentRadio::Ihh, 2.0f,
         "\n$ IHH   DATA   4.045 MODEL   5.227 ERROR   -29.2\n"},
        {BayComponent::Ihh, ComponentRadio::Ihh, 0.0f,
         "\n$ IHH   DATA   4.045 MODEL   0.000 ERROR   100.0\n"},
        {BayComponent::Wing, ComponentRadio::Wing, 2.0f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.component));
        model.componentType = c.component;
        model.bays[0].gridMasses[0].mass = c.mass;
        const auto path = folder / "ihh.dat";
        ASSERT_TRUE(writeDistributionFile(model, path, c.radio, {}));
        const std::string text = slurp(path);
        if (c.line) {
            EXPECT_NE(text.find(c.line), std::string::npos) << text;
            EXPECT_LT(text.find("$ ERROR INITIAL"), text.find("$ IHH"));
        } else {
            EXPECT_EQ(text.find("$ IHH"), std::string::npos) << text;
        }
    }
    // Read back, the line changes nothing.
    model.componentType = BayComponent::Ihh;
    model.bays[0].gridMasses[0].mass = 2.0f;
    ui.messages.clear();
    ASSERT_TRUE(writeDistributionFile(model, folder / "ihh.dat", ComponentRadio::Ihh, {}));
    model.bays[0].gridMasses.clear();
    ASSERT_TRUE(readPreviousResult(model, folder / "ihh.dat", kDefaultRightSideOffset));
    ASSERT_EQ(model.bays[0].gridMasses.size(), 1u);
    EXPECT_EQ(model.bays[0].gridMasses[0].gridId, 1);
    EXPECT_TRUE(ui.messages.empty());
}
