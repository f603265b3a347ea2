#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/coordinate_systems.h"

using namespace common;

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The systems and GRIDs of a free-field deck; the first refusal in `error`.
struct Deck {
    explicit Deck(const std::string& text)
    {
        for (const BulkCard& card : parseBulkCards(linesOf(text))) {
            if (CoordinateSystemCards::reads(card.name)) {
                if (!systems.read(card, card.line, error))
                    return;
            } else if (card.name == "GRID") {
                GridInSystem grid;
                grid.id = static_cast<int>(*card.integer(0));
                grid.cp = card.field(1).empty() ? systems.defaultCp()
                                                : static_cast<int>(*card.integer(1));
                for (std::size_t k = 0; k < 3; ++k)
                    grid.position[k] = card.real(2 + k).value_or(0.0);
                grids.push_back(grid);
            }
        }
    }

    CoordinateSystemCards systems;
    std::vector<GridInSystem> grids;
    std::string error;
};

std::map<int, Point3> placedGrids(const Deck& deck, std::map<int, std::string>& reasons)
{
    GridPlacer placer(deck.grids, deck.systems.systems());
    std::map<int, Point3> placed;
    for (const GridInSystem& grid : deck.grids) {
        std::string reason;
        if (const std::optional<Point3> p = placer.basicPosition(grid.id, reason))
            placed[grid.id] = *p;
        else
            reasons[grid.id] = reason;
    }
    return placed;
}

const double root3 = std::sqrt(3.0);

}  // namespace

// Each GRID's basic position worked out by hand from its system's definition.
TEST(CoordinateSystems, GridsArePlacedThroughEveryKindOfSystemAndChainOfReferences)
{
    struct Case {
        const char* what;
        std::string deck;  // GRID 1 is the one placed
        Point3 basic;
    };
    // Origin (1, 2, 3), z along basic x, x along basic y (so y along basic z).
    const std::string turned = ",,1.,2.,3.,2.,2.,3.\n,1.,3.,3.\n";
    const Case cases[] = {
        {"rectangular, moved", "CORD2R,7,,10.,0.,0.,10.,0.,1.\n,11.,0.,0.\nGRID,1,7,1.,2.,3.\n",
         {11.0, 2.0, 3.0}},
        {"rectangular, turned", "CORD2R,7" + turned + "GRID,1,7,1.,2.,3.\n", {4.0, 3.0, 5.0}},
        {"cylindrical (r, theta, z)", "CORD2C,7" + turned + "GRID,1,7,2.,30.,1.\n",
         {2.0, 2.0 + root3, 4.0}},
        {"cylindrical, negative angle", "CORD2C,7,,0.,0.,0.,0.,0.,1.\n,1.,0.,0.\nGRID,1,7,2.,-90.,1.\n",
         {0.0, -2.0, 1.0}},
        {"spherical (r, theta, phi)", "CORD2S,7,,0.,0.,0.,0.,0.,1.\n,1.,0.,0.\nGRID,1,7,2.,60.,90.\n",
         {0.0, root3, 1.0}},
        {"spherical on three GRIDs",
         "CORD1S,7,11,12,13\nGRID,11,,0.,0.,5.\nGRID,12,,0.,0.,6.\nGRID,13,,1.,0.,5.\n"
         "GRID,1,7,3.,90.,0.\n",
         {3.0, 0.0, 5.0}},
        // A, B and C of system 9 are given as (r, theta, z) of system 8: (0, 1, 0),
        // (0, 1, 1), (0, 2, 0); so its z is basic z, its x basic y.
        {"rectangular in a cylindrical one",
         "CORD2C,8,,0.,0.,0.,0.,0.,1.\n,1.,0.,0.\nCORD2R,9,8,1.,90.,0.,1.,90.,1.\n,2.,90.,0.\n"
         "GRID,1,9,1.,1.,0.\n",
         {-1.0, 2.0, 0.0}},
        {"second system of a CORD1C card",
         "CORD1C,6,11,12,13,7,11,12,13\nGRID,11,,0.,0.,5.\nGRID,12,,0.,0.,6.\nGRID,13,,1.,0.,5.\n"
         "GRID,1,7,2.,90.,1.\n",
         {0.0, 2.0, 6.0}},
        {"GRDSET default",
         "GRDSET,,7\nCORD2R,7,,10.,0.,0.,10.,0.,1.\n,11.,0.,0.\nGRID,1,,1.,2.,3.\n",
         {11.0, 2.0, 3.0}},
        {"explicit basic beside GRDSET", "GRDSET,,7\nCORD2R,7,,10.,0.,0.,10.,0.,1.\n,11.,0.,0.\n"
         "GRID,1,0,1.,2.,3.\n",
         {1.0, 2.0, 3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Deck deck(c.deck);
        ASSERT_EQ(deck.error, "");
        std::map<int, std::string> reasons;
        const std::map<int, Point3> placed = placedGrids(deck, reasons);
        EXPECT_TRUE(reasons.empty()) << reasons.begin()->second;
        ASSERT_TRUE(placed.contains(1));
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(placed.at(1)[k], c.basic[k], 1e-14) << k;
    }
}

TEST(CoordinateSystems, GridsOnSystemsThatCannotBePlacedGetTheReason)
{
    const Deck deck("CORD2R,1,2,0.,0.,0.,0.,0.,1.\n,1.,0.,0.\n"
                    "CORD2C,2,1,0.,0.,0.,0.,0.,1.\n,1.,0.,0.\n"
                    "CORD2S,3,,0.,0.,0.,0.,0.,1.\n,0.,0.,2.\n"
                    "CORD1R,4,21,22,99\n"
                    "CORD3G,5,EQN,1\n"
                    "GRID,21,,0.,0.,0.\nGRID,22,,0.,0.,1.\n"
                    "GRID,1,1,1.,1.,1.\nGRID,2,3,1.,1.,1.\nGRID,3,4,1.,1.,1.\nGRID,4,5,1.,1.,1.\n"
                    "GRID,5,6,1.,1.,1.\n"
                    // Axes whose product overflows to no number, and a GRID
                    // beyond the largest number once moved to basic.
                    "CORD2R,7,,0.,0.,0.,1e200,1e200,0.\n,1e200,1e200,1.\n"
                    "CORD2R,8,,1.5e308,0.,0.,1.5e308,0.,1.\n,1.5e308,1.,0.\n"
                    "GRID,6,7,1.,1.,1.\nGRID,7,8,0.,-1e308,0.\n");
    ASSERT_EQ(deck.error, "");
    std::map<int, std::string> reasons;
    placedGrids(deck, reasons);
    const std::map<int, std::string> expected = {
        {1, "coordinate system 1 refers back to itself"},
        {2, "the points of coordinate system 3 define no axes"},
        {3, "GRID 99 is not defined"},
        {4, "coordinate system 5 is a CORD3G system"},
        {5, "coordinate system 6 is not defined"},
        {6, "the points of coordinate system 7 define no axes"},
        {7, "GRID 7 lies beyond the range of numbers in basic coordinates"},
    };
    EXPECT_EQ(reasons, expected);

    GridPlacer placer(deck.grids, deck.systems.systems());
    EXPECT_EQ(placer.unplaceableNature(5), "general");
    EXPECT_EQ(placer.unplaceableNature(6), "undefined");
    EXPECT_EQ(placer.unplaceableNature(2), "");  // placeable in itself
}

TEST(CoordinateSystems, MalformedSystemCardsAreRefusedNamingTheCard)
{
    struct Case {
        std::string deck;
        const char* error;
    };
    const Case cases[] = {
        {"CORD2R,x,,0.,0.,0.,0.,0.,1.\n",
         "CORD2R: its free-field line's data field 1 holds \"x\", where Nastran wants an integer from 1 to 99999999 "
         "(CID)."},
        {"CORD2C,3,-1,0.,0.,0.,0.,0.,1.\n",
         "CORD2C 3: its free-field line's data field 2 holds \"-1\", where Nastran wants an integer from 0 to "
         "99999999 (RID)."},
        {"CORD2S,3,,0.,0.,0.,0.,0.,1.\n,1.,abc,0.\n",
         "CORD2S 3: its free-field line's data field 2 holds \"abc\" (C2), which is no number."},
        {"CORD2S,3,,0.,0.,0.,0.,0.,1.\n,1.,1.E400,0.\n",
         "CORD2S 3: its free-field line's data field 2 holds \"1.E400\" (C2), which is too large for a real."},
        {"CORD1R,4,1,2\n",
         "CORD1R 4: its free-field line's data field 4 is blank, where Nastran wants an integer from 1 to 99999999 "
         "(G3A)."},
        {"CORD1C,4,1,2,3,5,1,2,0\n",
         "CORD1C 4: its free-field line's data field 8 holds \"0\", where Nastran wants an integer from 1 to "
         "99999999 (G3B)."},
        {"CORD2R,4,,0.,0.,0.,0.,0.,1.\nCORD1S,4,1,2,3\n", "coordinate system 4 is defined twice."},
        {"GRDSET,,1\nGRDSET,,2\n", "GRDSET: the card is given more than once."},
        {"GRDSET,,x\n",
         "GRDSET: its free-field line's data field 2 holds \"x\", where Nastran wants an integer from 0 to 99999999 "
         "(CP)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        EXPECT_EQ(Deck(c.deck).error, c.error);
    }
}

// A point given in a system, as a CORD2R's points are given in its RID system.
TEST(CoordinateSystems, PointsAreGivenInBasicThroughTheirSystem)
{
    const Deck deck("CORD2R,7,,1.,2.,3.,2.,2.,3.\n,1.,3.,3.\nCORD2C,8,,0.,0.,0.,0.,0.,1.\n,1.,0.,0.\n");
    ASSERT_EQ(deck.error, "");
    GridPlacer placer(deck.grids, deck.systems.systems());
    std::string reason;
    // Basic gives the point back bit for bit, a negative zero included.
    const Point3 basic = {-0.0, 0.1, -2.5};
    const std::optional<Point3> same = placer.basicPoint(0, basic, reason);
    ASSERT_TRUE(same);
    EXPECT_TRUE(std::signbit((*same)[0]));
    EXPECT_EQ(*same, basic);

    const std::optional<Point3> turned = placer.basicPoint(7, {1.0, 2.0, 3.0}, reason);
    ASSERT_TRUE(turned) << reason;
    EXPECT_EQ(*turned, (Point3{4.0, 3.0, 5.0}));
    const std::optional<Point3> round = placer.basicPoint(8, {2.0, 90.0, 1.0}, reason);
    ASSERT_TRUE(round) << reason;
    EXPECT_EQ(*round, (Point3{0.0, 2.0, 1.0}));

    EXPECT_FALSE(placer.basicPoint(9, {1.0, 2.0, 3.0}, reason));
    EXPECT_EQ(reason, "coordinate system 9 is not defined");
}

// The directions of a GRID's displacement components in its CD system, worked
// out by hand: the axes of a rectangular system, those of growing r, theta and
// z (or r, theta and phi) at the point of a cylindrical (spherical) one.
TEST(CoordinateSystems, ComponentDirectionsFollowTheSystemAtThePoint)
{
    // System 7 turned as in the placing test above; 8 cylindrical, 9 spherical,
    // both turned so; 10 spherical on basic axes.
    const std::string turned = ",,1.,2.,3.,2.,2.,3.\n,1.,3.,3.\n";
    const Deck deck("CORD2R,7" + turned + "CORD2C,8" + turned + "CORD2S,9" + turned +
                    "CORD2S,10,,0.,0.,0.,0.,0.,1.\n,1.,0.,0.\n");
    ASSERT_EQ(deck.error, "");
    const double half = 0.5;
    const double halfRoot3 = root3 / 2.0;
    struct Case {
        const char* what;
        int cid;
        Point3 at;
        std::array<Point3, 3> directions;
    };
    const Case cases[] = {
        {"basic", 0, {5.0, 6.0, 7.0}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {"rectangular", 7, {5.0, 6.0, 7.0}, {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}},
        // r 2, theta 30, z 1 of system 8.
        {"cylindrical",
         8,
         {2.0, 2.0 + root3, 4.0},
         {{{0, halfRoot3, half}, {0, -half, halfRoot3}, {1, 0, 0}}}},
        // r 2, theta 60, phi 90 of system 10.
        {"spherical",
         10,
         {0.0, root3, 1.0},
         {{{0, halfRoot3, half}, {0, half, -halfRoot3}, {-1, 0, 0}}}},
        // r 1, theta 90, phi 0 of system 9: on its x axis, basic y.
        {"spherical, turned", 9, {1.0, 3.0, 3.0}, {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}},
    };
    GridPlacer placer(deck.grids, deck.systems.systems());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reason;
        const auto directions = placer.componentDirections(c.cid, c.at, reason);
        ASSERT_TRUE(directions) << reason;
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_NEAR((*directions)[i][k], c.directions[i][k], 1e-15) << i << " " << k;
    }

    // On the axis of a cylindrical or spherical system r and theta point nowhere.
    const std::pair<int, Point3> onAxis[] = {
        {8, {7.0, 2.0, 3.0}}, {8, {1.0, 2.0, 3.0}}, {10, {0.0, 0.0, -3.0}}, {10, {0.0, 1e-7, 1.0}}};
    for (const auto& [cid, at] : onAxis) {
        SCOPED_TRACE(cid);
        std::string reason;
        EXPECT_FALSE(placer.componentDirections(cid, at, reason));
        EXPECT_EQ(reason, "the point lies on the axis of coordinate system " + std::to_string(cid) +
                              ", where the directions of its components are not defined");
    }
    std::string reason;
    EXPECT_FALSE(placer.componentDirections(11, {1.0, 0.0, 0.0}, reason));
    EXPECT_EQ(reason, "coordinate system 11 is not defined");
}

TEST(CoordinateSystems, GrdsetGivesTheDefaultCpAndCd)
{
    const struct {
        const char* deck;
        int cp, cd;
    } cases[] = {
        {"CORD2R,7,,0.,0.,0.,0.,0.,1.\n", 0, 0},
        {"GRDSET,,7,,,,8\n", 7, 8},
        {"GRDSET,,,,,,-1\n", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        const Deck deck(c.deck);
        ASSERT_EQ(deck.error, "");
        EXPECT_EQ(deck.systems.defaultCp(), c.cp);
        EXPECT_EQ(deck.systems.defaultCd(), c.cd);
    }
    EXPECT_EQ(Deck("GRDSET,,,,,,-2\n").error, "GRDSET: its free-field line's data field 6 holds \"-2\", where "
                                              "Nastran wants an integer from -1 to 99999999 (CD).");
}
