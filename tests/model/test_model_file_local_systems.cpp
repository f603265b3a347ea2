// The example aircraft with its GRIDs, hinge axes and mode shapes given in
// local coordinate systems: placed in basic coordinates, they give what the
// example gives.

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/numbers.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/mode_spline.h"
#include "model/punch_modes.h"
#include "tests/support/local_systems.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

using namespace aero;
namespace fs = std::filesystem;
using testing_support::cardPoint;
using testing_support::LocalAxes;
using testing_support::Coordinates;

namespace {

const fs::path exampleFolder = fs::path(FIXTURES_DIR) / ".." / ".." / "examples" / "vavivozavev";

// Axes turned against basic, the origin off the aircraft; no GRID of the
// example lies on the z axis of the cylindrical system 12.
const LocalAxes turned{{1.0, -2.0, -1.0}, {0.0, 0.8, -0.6}, {1.0, 0.0, 0.0}};
const LocalAxes tilted{{-3.0, 4.0, 2.0}, {0.6, 0.0, 0.8}, {0.0, 1.0, 0.0}};
const std::string systems = turned.card("CORD2R", 7) + turned.card("CORD2C", 12) + tilted.card("CORD2R", 8);

// The difference a value rounded to single precision may carry.
double singleStep(double x)
{
    const float f = static_cast<float>(std::fabs(x));
    return static_cast<double>(std::nextafter(f, 2.0f * f + 1.0f) - f);
}

// Placed in double precision through a turned system, a coordinate the
// example gives as 0 keeps a rounding of the aircraft's 35 m.
constexpr double placingRounding = 1e-13;

void expectSamePoint(const std::array<double, 3>& actual, const std::array<double, 3>& expected)
{
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[k], expected[k], singleStep(expected[k]) + placingRounding) << "component " << k;
}

// The splined mode shapes of every mode, one after the other.
std::vector<double> splinedModes(AeroModelData& model)
{
    std::vector<double> all;
    for (int mode = 0; mode < static_cast<int>(model.modeShapes.size()); ++mode) {
        if (!applyModeSplines(model, mode)) {
            ADD_FAILURE() << "mode " << mode;
            return all;
        }
        for (const std::vector<double>* products :
             {&model.modeQuarterChordDisplacements, &model.modeCornerDisplacements, &model.modeSlopes})
            all.insert(all.end(), products->begin(), products->end());
    }
    return all;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The punch file with each GRID's translations given along the directions
// `components(grid, translation)` makes of them; rotations as they are.
std::string punchWithTranslations(const std::string& punch,
                                  const std::function<Coordinates(int, const Coordinates&)>& components)
{
    std::string text;
    for (const std::string& line : linesOf(punch)) {
        if (line.empty() || line[0] == '$' || line.starts_with("-CONT-")) {
            text += line + "\n";
            continue;
        }
        const int grid = std::stoi(line.substr(0, 10));
        const Coordinates basic = {*common::strictReal(line.substr(20, 16)), *common::strictReal(line.substr(38, 16)),
                            *common::strictReal(line.substr(56, 16))};
        const Coordinates t = components(grid, basic);
        text += common::cformat("%10d       G  %16.9E  %16.9E  %16.9E", grid, t[0], t[1], t[2]) + line.substr(72) +
                "\n";
    }
    return text;
}

class LocalSystems : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        model.ui = &ui;
        example = read(exampleFolder / "aero_model.dat");
    }

    // The example with `header` first and each GRID rewritten by `grid` from
    // its id and basic position.
    std::string exampleWithGrids(const std::string& header,
                                 const std::function<std::string(int, const Coordinates&)>& grid) const
    {
        return testing_support::withCardsRewritten(example, header, "GRID", [&grid](const common::BulkCard& card) {
            return grid(static_cast<int>(*card.integer(0)), cardPoint(card, 2));
        });
    }

    bool readModel(const fs::path& path) { return readAeroModelFile(model, path) && readGridPoints(model, path); }

    testing_support::RecordingUi ui;
    AeroModelData model;
    std::string example;
};

}  // namespace

TEST_F(LocalSystems, GridsInLocalSystemsArePlacedWhereTheExampleHasThem)
{
    ASSERT_TRUE(readModel(exampleFolder / "aero_model.dat"));
    const std::vector<GridPoint> expected = model.grids;
    ASSERT_EQ(expected.size(), 74u);

    const struct {
        const char* name;
        std::string deck;
    } cases[] = {
        {"rectangular.dat", exampleWithGrids(systems, [](int id, const Coordinates& p) {
             return testing_support::gridCard(id, "7", turned.local(p));
         })},
        {"cylindrical.dat", exampleWithGrids(systems, [](int id, const Coordinates& p) {
             return testing_support::gridCard(id, "12", turned.cylindrical(p));
         })},
        // Blank CPs take GRDSET's.
        {"grdset.dat", exampleWithGrids(systems + "GRDSET,,8\n", [](int id, const Coordinates& p) {
             return testing_support::gridCard(id, "", tilted.local(p));
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model = AeroModelData();
        model.ui = &ui;
        ASSERT_TRUE(readModel(write(c.name, c.deck))) << ui.messages.back().text;
        ASSERT_EQ(model.grids.size(), expected.size());
        for (std::size_t g = 0; g < expected.size(); ++g) {
            SCOPED_TRACE(expected[g].id);
            EXPECT_EQ(model.grids[g].id, expected[g].id);
            expectSamePoint({model.grids[g].x, model.grids[g].y, model.grids[g].z},
                            {expected[g].x, expected[g].y, expected[g].z});
        }
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

// Punch files give a GRID's displacements in its CD system: the modes of the
// example written so give the example's mode shapes at the boxes.
TEST_F(LocalSystems, ModeShapesSplineAlikeWithGridsAndDisplacementsInLocalSystems)
{
    const fs::path punchPath = exampleFolder / "modes.pch";
    ASSERT_TRUE(readModel(exampleFolder / "aero_model.dat"));
    ASSERT_TRUE(readPunchModes(model, punchPath));
    ASSERT_TRUE(splineModesToBoxes(model));
    const std::vector<double> expected = splinedModes(model);
    ASSERT_FALSE(expected.empty());
    double largest = 0.0;
    for (double value : expected)
        largest = std::max(largest, std::fabs(value));

    std::map<int, Coordinates> basic;
    for (const GridPoint& grid : model.grids)
        basic[grid.id] = {grid.x, grid.y, grid.z};
    const std::string punch = read(punchPath);
    const std::string cylindricalPunch = punchWithTranslations(punch, [&basic](int grid, const Coordinates& t) {
        return turned.cylindricalComponents(basic.at(grid), t);
    });

    const struct {
        const char* name;
        std::string deck;
        std::string punch;
    } cases[] = {
        {"positions.dat",
         exampleWithGrids(systems, [](int id, const Coordinates& p) {
             return testing_support::gridCard(id, "12", turned.cylindrical(p));
         }),
         punch},
        {"displacements.dat",
         exampleWithGrids(systems, [](int id, const Coordinates& p) { return testing_support::gridCard(id, "", p, "12"); }),
         cylindricalPunch},
        {"both.dat",
         exampleWithGrids(systems, [](int id, const Coordinates& p) {
             return testing_support::gridCard(id, "7", turned.local(p), "12");
         }),
         cylindricalPunch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model = AeroModelData();
        model.ui = &ui;
        ASSERT_TRUE(readModel(write(c.name, c.deck)));
        ASSERT_TRUE(readPunchModes(model, write("modes.pch", c.punch)));
        ASSERT_TRUE(splineModesToBoxes(model));
        const std::vector<double> splined = splinedModes(model);
        ASSERT_EQ(splined.size(), expected.size());
        // Translations turned into a system and back carry single precision.
        double worst = 0.0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            worst = std::max(worst, std::fabs(splined[i] - expected[i]));
        EXPECT_LT(worst, 3e-7 * largest);
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

TEST_F(LocalSystems, HingeAxesGivenInAnotherSystemArePlacedInBasic)
{
    ASSERT_TRUE(readAeroModelFile(model, exampleFolder / "aero_model.dat"));
    const std::vector<Cord2rCard> expected = model.cord2rCards;
    ASSERT_EQ(expected.size(), 10u);

    const auto axesIn = [this](int rid, Coordinates (LocalAxes::*coordinates)(const Coordinates&) const) {
        return testing_support::withCardsRewritten(
            example, systems, "CORD2R", [rid, coordinates](const common::BulkCard& card) {
                const auto inRid = [&](std::size_t first) { return (turned.*coordinates)(cardPoint(card, first)); };
                return testing_support::cord2rCard(static_cast<int>(*card.integer(0)), rid, inRid(2), inRid(5),
                                                   inRid(8));
            });
    };
    // The systems of the header are CORD2R cards too, given in basic.
    for (const auto& [name, deck] : {std::pair{"rectangular.dat", axesIn(7, &LocalAxes::local)},
                                     std::pair{"cylindrical.dat", axesIn(12, &LocalAxes::cylindrical)}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(readAeroModelFile(model, write(name, deck))) << ui.messages.back().text;
        ASSERT_EQ(model.cord2rCards.size(), expected.size() + 2);
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const Cord2rCard& card = model.cord2rCards[k + 2];
            SCOPED_TRACE(card.cid);
            EXPECT_EQ(card.cid, expected[k].cid);
            expectSamePoint(card.a, expected[k].a);
            expectSamePoint(card.b, expected[k].b);
            expectSamePoint(card.c, expected[k].c);
        }
    }
}

// A GRID, hinge axis or panel that cannot be placed, or an aerodynamic system
// other than basic, is refused naming the card, its system and its line; the
// model stays as it was.
TEST_F(LocalSystems, WhatCannotBePlacedIsRefusedNamingCardSystemAndLine)
{
    ASSERT_TRUE(readModel(exampleFolder / "aero_model.dat"));
    const std::vector<GridPoint> grids = model.grids;
    const std::vector<Cord2rCard> axes = model.cord2rCards;
    const std::vector<AeroBox> boxes = model.boxes;
    const std::string caero = "CAERO1  1100001 1               2       2                       1       +CA1\n"
                              "+CA1    0.0     0.0     0.0     2.0     1.0     4.0     0.0     1.0\n";
    const std::string grid = "GRID    1               0.0     0.0     0.0\n";
    // The z axis of system 5 runs through basic (0, 0, 0).
    const std::string cord2c = "CORD2C  5               0.0     0.0     0.0     0.0     0.0     1.0\n"
                               "+       1.0     0.0     0.0\n";

    const struct {
        const char* name;
        std::string deck;
        bool model;  // read as the model file, else as its GRID points
        const char* says;
    } cases[] = {
        {"cp.dat", grid + "GRID    2       99      1.0     0.0     0.0\n", false,
         "Line 2: GRID 2 (CP 99) cannot be placed in basic coordinates: coordinate system 99 is not defined."},
        {"cd.dat", grid + "GRID    2               1.0     0.0     0.0     98\n", false,
         "Line 2: GRID 2 (CD 98): the directions of its displacements cannot be placed in basic coordinates: "
         "coordinate system 98 is not defined."},
        {"axis.dat", cord2c + "GRID    2               0.0     0.0     4.0     5\n", false,
         "Line 3: GRID 2 (CD 5): the directions of its displacements cannot be placed in basic coordinates: the "
         "point lies on the axis of coordinate system 5, where the directions of its components are not defined."},
        {"loop.dat",
         "CORD2R  3       4       0.0     0.0     0.0     0.0     0.0     1.0\n+       1.0     0.0     0.0\n"
         "CORD2R  4       3       0.0     0.0     0.0     0.0     0.0     1.0\n+       1.0     0.0     0.0\n" +
             grid + "GRID    2       4       1.0     0.0     0.0\n",
         false,
         "Line 6: GRID 2 (CP 4) cannot be placed in basic coordinates: coordinate system 4 refers back to itself."},
        {"negative.dat", grid + "GRID    2       -2      1.0     0.0     0.0\n", false,
         "Line 2: GRID 2: field 3 (columns 17-24) holds \"-2\", where Nastran wants an integer from 0 to 99999999 "
         "(CP)."},
        {"text.dat", grid + "GRID    2       A       1.0     0.0     0.0\n", false,
         "Line 2: GRID 2: field 3 (columns 17-24) holds \"A\", which is no number, where Nastran wants an integer "
         "(CP)."},
        {"system.dat",
         "CORD2C  6               0.0     0.0     0.0     0.0     0.0     abc\n+       1.0     0.0     0.0\n" + grid +
             "GRID    2       6       1.0     0.0     0.0\n",
         false,
         "Line 1: CORD2C 6: field 9 (columns 65-72) holds \"abc\", which is no number, where Nastran wants a real "
         "(B3, with a decimal point or an exponent)."},
        {"rid.dat", caero + "CORD2R  901     99      1.0     0.0     0.1     1.0     0.0     1.0\n+       2.0     0.0     0.0\n",
         true,
         "Line 3: CORD2R 901 (RID 99) cannot be placed in basic coordinates: coordinate system 99 is not defined."},
        {"caero_cp.dat",
         grid + "CAERO1  1100001 1       99      2       2                       1       +CA1\n"
                "+CA1    0.0     0.0     0.0     2.0     1.0     4.0     0.0     1.0\n",
         true, "Line 2: CAERO1 1100001 (CP 99) cannot be placed in basic coordinates: coordinate system 99 is not defined."},
        {"caero_negative_cp.dat",
         "CAERO1  1100001 1       -3      2       2                       1       +CA1\n"
         "+CA1    0.0     0.0     0.0     2.0     1.0     4.0     0.0     1.0\n",
         true,
         "Line 1: CAERO1 1100001: field 4 (columns 25-32) holds \"-3\", where Nastran wants an integer from 0 to "
         "99999999 (CP)."},
        {"caero_cord3g.dat",
         "CORD3G  4       EQN     1       2       3\n"
         "CAERO1  1100001 1       4       2       2                       1       +CA1\n"
         "+CA1    0.0     0.0     0.0     2.0     1.0     4.0     0.0     1.0\n",
         true, "Line 2: CAERO1 1100001 (CP 4) cannot be placed in basic coordinates: coordinate system 4 is a CORD3G "
               "system."},
        // Its span runs along local y, which system 6 turns onto basic x, the flow.
        {"caero_span_along_the_flow.dat",
         "CORD2R  6               0.0     0.0     0.0     0.0     0.0     1.0\n"
         "+       0.0     -1.0    0.0\n"
         "CAERO1  1100001 1       6       2       2                       1       +CA1\n"
         "+CA1    0.0     0.0     0.0     2.0     0.0     4.0     0.0     1.0\n",
         true, "Line 3: CAERO1 1100001: the panel has no span."},
        {"acsid.dat", caero + "AERO    5       250.0   3.1354  1.225\n", true,
         "Line 3: AERO field ACSID names coordinate system 5: the boxes take the flow along x of the basic system, so "
         "it must be 0 or blank."},
        {"aeros_acsid.dat", "AEROS,2,,3.1354,30.0,88.0\n" + caero, true,
         "Line 1: AEROS field ACSID names coordinate system 2: the boxes take the flow along x of the basic system, "
         "so it must be 0 or blank."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        const fs::path path = write(c.name, c.deck);
        EXPECT_FALSE(c.model ? readAeroModelFile(model, path) : readGridPoints(model, path));
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string& text = ui.messages[0].text;
        EXPECT_EQ(text.substr(text.find('\n') + 1), c.says) << text;
        ASSERT_EQ(model.grids.size(), grids.size());
        EXPECT_EQ(model.grids.front().x, grids.front().x);
        ASSERT_EQ(model.cord2rCards.size(), axes.size());
        EXPECT_EQ(model.cord2rCards.front().a, axes.front().a);
        ASSERT_EQ(model.boxes.size(), boxes.size());
        EXPECT_EQ(model.boxes.front().corner1, boxes.front().corner1);
    }
}
