// The "Compatible" check boxes as trim-compatibility flags, and the links
// they make between the case columns of the correction factors.

#include <gtest/gtest.h>

#include "aero/case_columns.h"
#include "aero/trim_flags.h"
#include "tests/aero/strip_test_models.h"

using namespace aero;

namespace {

CompatibleChecks only(std::initializer_list<int> boxes)
{
    CompatibleChecks checks{};
    for (int box : boxes)
        checks[std::size_t(box)] = true;
    return checks;
}

std::vector<int> flagsOf(std::initializer_list<int> columns)
{
    std::vector<int> flags(steadyCaseCount, 0);
    for (int column : columns)
        flags[std::size_t(column)] = 1;
    return flags;
}

TEST(TrimFlags, EachBoxSetsTheColumnsItNames)
{
    const struct {
        int box;
        std::initializer_list<int> columns;
    } table[] = {
        {compatible::Alfa, {0}},           {compatible::Beta, {1}},
        {compatible::Aileron, {2, 3}},     {compatible::Elevator, {4, 5}},
        {compatible::Rudder, {6}},         {compatible::AileronTab, {9, 10}},
        {compatible::ElevatorTab, {11, 12}}, {compatible::RudderTab, {13}},
        {compatible::VtailLocal, {8}},     {compatible::HtailLocal, {7}},
        {compatible::Pitch, {14}},         {compatible::Yaw, {15}},
        {compatible::Roll, {16}},
    };
    for (const auto& row : table)
        EXPECT_EQ(readTrimFlags(only({row.box})), flagsOf(row.columns)) << compatibleBoxNames[std::size_t(row.box)];
    EXPECT_EQ(readTrimFlags(CompatibleChecks{}), flagsOf({}));
    CompatibleChecks all;
    all.fill(true);
    EXPECT_EQ(readTrimFlags(all), std::vector<int>(steadyCaseCount, 1));
}

// One box each of the wing, aileron, rudder and elevator tab, every factor
// distinct: 1 + box / 10 + column / 100.
class CompatibleLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace component;
        model.boxes = {testing_support::horizontalBox(1, Wing, 0, -1),
                       testing_support::horizontalBox(2, Aileron, 1, -1),
                       testing_support::verticalBox(3, Rudder, 0, 1),
                       testing_support::horizontalBox(4, ElevatorTab, 5, -1)};
        testing_support::sizeCaseMatrices(model);
        for (int b = 0; b < 4; ++b)
            for (int c = 0; c < caseColumnCount; ++c)
                model.correctionFactors[b][c] = original(b, c);
    }

    static double original(int box, int column) { return 1.0 + box / 10.0 + column / 100.0; }
    double factor(int box, int column) const { return model.correctionFactors[box][column]; }

    // Every factor but the listed (box, column, source column) ones is as set up.
    void expectOnlyCopies(std::initializer_list<std::array<int, 3>> copies) const
    {
        for (int b = 0; b < 4; ++b) {
            for (int c = 0; c < caseColumnCount; ++c) {
                double expected = original(b, c);
                for (const auto& copy : copies)
                    if (copy[0] == b && copy[1] == c)
                        expected = original(b, copy[2]);
                EXPECT_EQ(factor(b, c), expected) << "box " << b << " column " << c;
            }
        }
    }

    AeroModelData model;
};

TEST_F(CompatibleLinks, NoBoxOrASingleColumnLinksNothing)
{
    linkCompatibleCases(model, CompatibleChecks{});
    linkCompatibleCases(model, only({compatible::Rudder}));
    expectOnlyCopies({});
}

TEST_F(CompatibleLinks, AileronAloneLinksItsTwoColumnsForTheAileronOnly)
{
    linkCompatibleCases(model, only({compatible::Aileron}));
    expectOnlyCopies({{1, 3, 2}});
}

TEST_F(CompatibleLinks, EachComponentSpreadsItsOwnColumnAndTwiceIsOnce)
{
    // Elevator tab and rudder without Alfa: the wing keeps its factors.
    for (int pass = 0; pass < 2; ++pass)
        linkCompatibleCases(model, only({compatible::ElevatorTab, compatible::Rudder}));
    expectOnlyCopies({{2, 11, 6}, {2, 12, 6}, {3, 6, 11}, {3, 12, 11}});
}

TEST_F(CompatibleLinks, AlfaWithRollReachesTheRollColumn)
{
    linkCompatibleCases(model, only({compatible::Alfa, compatible::Roll}));
    expectOnlyCopies({{0, 16, 0}});
}

}  // namespace
