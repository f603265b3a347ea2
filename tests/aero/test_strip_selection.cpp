#include <gtest/gtest.h>

#include "aero/strip_selection.h"
#include "tests/aero/strip_test_models.h"

using namespace aero;
using namespace aero::component;

namespace {

std::vector<std::int32_t> listedIds(const common::ListRows& rows)
{
    std::vector<std::int32_t> ids;
    for (const std::vector<std::string>& row : rows)
        ids.push_back(std::stoi(row.at(0)));
    return ids;
}

}  // namespace

TEST(StripSelection, AComponentTakesItsCaseColumnAndStrips)
{
    // The two-strip wing: eight wing boxes, an aileron and an aileron tab box each side.
    const struct {
        ComponentCode code;
        unsigned caseColumn;
        std::uint32_t strips;
        std::size_t boxes;
    } cases[] = {
        {Wing, 0, 2, 8},
        {Aileron, 2, 1, 2},
        {VerticalTail, 1, 1, 0},  // no boxes: one strip all the same
    };
    for (const auto& c : cases) {
        AeroModelData model;
        testing_support::twoStripWing(model);
        model.selectedStrip = 1;
        chooseStripComponent(model, c.code);
        EXPECT_EQ(model.selectedComponent, c.code);
        EXPECT_EQ(model.selectedCase, c.caseColumn) << c.code;
        EXPECT_EQ(model.stripCount, c.strips) << c.code;
        EXPECT_EQ(model.selectedStrip, 0u);
        EXPECT_EQ(model.boxQuadVertices.count, 4 * model.boxes.size());
        EXPECT_EQ(countComponentBoxes(model, c.code), c.boxes) << c.code;
    }
}

TEST(StripSelection, AStripIsListedPickedOutAndCentredOn)
{
    AeroModelData model;
    testing_support::twoStripWing(model);
    chooseStripComponent(model, Wing);

    // The tip strip's unsteady rows take the wing and its aileron; the root
    // strip's steady rows take the aileron tab as well.
    const struct {
        StripRows rows;
        std::uint32_t strip;
        const common::ListRows& filled;
        std::vector<std::int32_t> ids;
        double y;
    } cases[] = {
        {StripRows::Unsteady, 0, model.unsteadyStripListRows, {1010001, 1010002, 1010003}, -1.5},
        {StripRows::AeroStatic, 1, model.aeroStaticStripListRows, {1010004, 1010005, 1010006}, -0.5},
    };
    for (const auto& c : cases) {
        model.selectedStrip = c.strip;
        const auto pivot = showSelectedStrip(model, c.rows);
        EXPECT_EQ(listedIds(c.filled), c.ids);
        EXPECT_EQ(model.selectedBoxIds, c.ids);
        ASSERT_TRUE(pivot);
        EXPECT_DOUBLE_EQ((*pivot)[0], 1.5);
        EXPECT_DOUBLE_EQ((*pivot)[1], c.y);
    }
    // Listed boxes green, the rest of the wing red.
    const VertexC4UB& listed = model.boxQuadVertices.vertices[4 * 3];
    const VertexC4UB& other = model.boxQuadVertices.vertices[0];
    EXPECT_GT(listed.g, listed.r);
    EXPECT_GT(other.r, other.g);
}

TEST(StripSelection, AStripWithoutBoxesKeepsThePivot)
{
    AeroModelData model;
    testing_support::twoStripWing(model);
    model.selectionCentroid = {4.0, 5.0, 6.0};
    for (StripRows rows : {StripRows::Unsteady, StripRows::AeroStatic}) {
        chooseStripComponent(model, Rudder);
        EXPECT_FALSE(showSelectedStrip(model, rows));
        EXPECT_TRUE(model.selectedBoxIds.empty());
        EXPECT_DOUBLE_EQ(model.selectionCentroid[0], 4.0);
    }
    EXPECT_TRUE(model.unsteadyStripListRows.empty());
    EXPECT_TRUE(model.aeroStaticStripListRows.empty());
}
