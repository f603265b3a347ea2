#include <gtest/gtest.h>

#include "ponderel/core/bay_readiness.h"

using namespace ponderel;

TEST(BayReadiness, TheCommandsOnTheBayShownNeedATableAndABayShown)
{
    MassModel model;
    model.replaceMesh({{1001, 0.0f, 0.0f, 0.0f}}, {}, {});
    const std::string noTable =
        "No bay table is read: read one first, then choose a bay in the bay combo.";
    // A panel that shows no bay of an empty table is told of the table.
    EXPECT_EQ(shownBayRefusal(model, false), noTable);
    EXPECT_EQ(shownBayRefusal(model, true), noTable);
    model.bays.resize(1);
    EXPECT_EQ(shownBayRefusal(model, false), "No bay is shown: choose one in the bay combo first.");
    EXPECT_EQ(shownBayRefusal(model, true), std::nullopt);
}
