#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/mass_properties.h"

using namespace ponderel;

namespace {

MassCandidate candidateOf(const std::vector<GridMass>& records)
{
    MassCandidate c;
    for (const GridMass& r : records)
        c.masses.push_back(r.mass);
    return c;
}

}  // namespace

TEST(MassProperties, ThreePointMassesByHand)
{
    // Masses 2, 1, 1 at (0,0,0), (1,0,0), (0,1,0); hinge line along the x axis.
    const std::vector<GridMass> records = {{10, 2, 0, 0, 0}, {20, 1, 1, 0, 0}, {30, 1, 0, 1, 0}};
    MassCandidate c = candidateOf(records);
    computeMassProperties(records, {{0, 0, 0}, {5, 0, 0}}, c);
    EXPECT_FLOAT_EQ(c.mass, 4.0f);
    EXPECT_FLOAT_EQ(c.cg[0], 0.25f);
    EXPECT_FLOAT_EQ(c.cg[1], 0.25f);
    EXPECT_FLOAT_EQ(c.cg[2], 0.0f);
    EXPECT_FLOAT_EQ(c.inertia[0], 0.75f);
    EXPECT_FLOAT_EQ(c.inertia[1], 0.75f);
    EXPECT_FLOAT_EQ(c.inertia[2], 1.5f);
    EXPECT_FLOAT_EQ(c.hingeInertia, 1.0f);
    // Mean 4/3: sqrt(((2/3)^2 + 2 (1/3)^2) / 3).
    EXPECT_FLOAT_EQ(c.massSpread, std::sqrt(2.0f / 9.0f));

    // The hinge line's direction and points along it do not matter; coinciding
    // points give no hinge inertia.
    computeMassProperties(records, {{7, 0, 0}, {-3, 0, 0}}, c);
    EXPECT_FLOAT_EQ(c.hingeInertia, 1.0f);
    computeMassProperties(records, {{1, 2, 3}, {1, 2, 3}}, c);
    EXPECT_EQ(c.hingeInertia, 0.0f);
}

TEST(MassProperties, OneGridAndTheSpreadOfAllMassOnOneGrid)
{
    const std::vector<GridMass> one = {{1, 3, 1, 2, 3}};
    MassCandidate c = candidateOf(one);
    computeMassProperties(one, {}, c);
    EXPECT_EQ(c.mass, 3.0f);
    EXPECT_EQ(c.cg, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(c.inertia, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(c.massSpread, 0.0f);

    // All of M on one of n GRIDs: M sqrt(n - 1) / n.
    const std::vector<GridMass> four = {
        {1, 8, 0, 0, 0}, {2, 0, 1, 0, 0}, {3, 0, 2, 0, 0}, {4, 0, 3, 0, 0}};
    c = candidateOf(four);
    computeMassProperties(four, {}, c);
    EXPECT_FLOAT_EQ(c.massSpread, 8.0f * std::sqrt(3.0f) / 4.0f);
}
