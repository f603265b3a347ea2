/*
 * Checks how MassModel takes in a mesh and how a bay's grid table is built from it. replaceMesh
 * indexes the GRIDs by id, keeping the first of a repeated id, and sets the bounding box from
 * every GRID. It keeps only the elements whose GRIDs all exist and returns the others.
 * rebuildBayGridTable then gives a bay one record per listed id and, for the mirrored components,
 * a second run of records. pickedGrids and mirrorGrids tell the two runs apart by their place in
 * that list.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ponderel/core/mass_model.h"

using namespace ponderel;

namespace {

std::vector<FemGrid> someGrids()
{
    // Id 101 is given twice. The box still takes the second 101 at (9, 9, 9), so the expected box
    // is x from -3 to 9, y from 0 to 9 and z from 0 to 9, while findGrid(101) returns the first
    // one.
    return {{101, 1.0f, 2.0f, 0.0f}, {102, -3.0f, 0.0f, 5.0f}, {101, 9.0f, 9.0f, 9.0f}};
}

}  // namespace

TEST(MassModel, ReplacingTheMeshIndexesGridsSetsTheBoxAndDropsElementsWithMissingGrids)
{
    MassModel model;
    // Quad 2 names GRID 999 and bar 4 names GRID 998, and neither exists. Each comes back in the
    // returned lists, not in the model.
    const auto dropped =
        model.replaceMesh(someGrids(), {{1, {101, 102, 101, 102}}, {2, {101, 102, 999, 102}}},
                          {{3, {101, 102}}, {4, {998, 101}}});
    ASSERT_EQ(model.grids().size(), 3u);
    ASSERT_NE(model.findGrid(102), nullptr);
    EXPECT_EQ(model.findGrid(102)->z, 5.0f);
    EXPECT_EQ(model.findGrid(101)->x, 1.0f) << "a repeated id keeps its first GRID";
    EXPECT_EQ(model.findGrid(7), nullptr);

    // Only the elements whose GRIDs all exist stay; the others come back.
    ASSERT_EQ(model.quads().size(), 1u);
    EXPECT_EQ(model.quads()[0].id, 1);
    ASSERT_EQ(model.bars().size(), 1u);
    EXPECT_EQ(model.bars()[0].id, 3);
    ASSERT_EQ(dropped.quads.size(), 1u);
    EXPECT_EQ(dropped.quads[0].id, 2);
    ASSERT_EQ(dropped.bars.size(), 1u);
    EXPECT_EQ(dropped.bars[0].id, 4);

    EXPECT_EQ(model.minX, -3.0f);
    EXPECT_EQ(model.maxX, 9.0f);
    EXPECT_EQ(model.minY, 0.0f);
    EXPECT_EQ(model.maxY, 9.0f);
    EXPECT_EQ(model.minZ, 0.0f);
    EXPECT_EQ(model.maxZ, 9.0f);

    // An empty mesh sets the box to zero rather than leaving the old extent.
    model.replaceMesh({}, {}, {});
    EXPECT_EQ(model.findGrid(101), nullptr) << "the index follows the new mesh";
    EXPECT_EQ(model.maxX, 0.0f);
    EXPECT_EQ(model.minZ, 0.0f);
}

TEST(MassModel, GridTablesKeepOneRecordPerGridOrAddMirrorsForTheMirroredComponents)
{
    MassModel model;
    model.replaceMesh({{101, 1.0f, 2.0f, 0.0f}, {102, 1.0f, 3.0f, 4.0f}}, {}, {});
    model.bays.resize(1);
    // Id 555 is not in the mesh, and the order 102 then 101 is kept in the records rather than
    // sorted.
    const std::vector<int> ids = {102, 101, 555};

    struct Case {
        BayComponent component;
        std::vector<int> expectedIds;
    };
    // Wing and Ihh keep the three records. Fuselage and VFin append one mirror per id, each id
    // raised by the offset passed to rebuildBayGridTable.
    const Case cases[] = {
        {BayComponent::Wing, {102, 101, 555}},
        {BayComponent::Ihh, {102, 101, 555}},
        {BayComponent::Fuselage, {102, 101, 555, 2000102, 2000101, 2000555}},
        {BayComponent::VFin, {102, 101, 555, 2000102, 2000101, 2000555}},
    };
    for (const Case& c : cases) {
        model.componentType = c.component;
        // With the offset 2000000, id 102 becomes 2000102. The call rebuilds bay 0's table from
        // scratch for each component, so one case's mirrors do not carry into the next.
        ASSERT_TRUE(rebuildBayGridTable(model, 0, ids, 2000000));
        const std::vector<GridMass>& records = model.bays[0].gridMasses;
        std::vector<int> gotIds;
        for (const GridMass& r : records)
            gotIds.push_back(r.gridId);
        EXPECT_EQ(gotIds, c.expectedIds) << static_cast<int>(c.component);
        EXPECT_EQ(pickedGrids(model.bays[0], c.component).size(), 3u);
        // A mirror is one by its place among the records, whatever its id.
        const std::span<const GridMass> mirrors = mirrorGrids(model.bays[0], c.component);
        EXPECT_EQ(mirrors.size(), records.size() - 3);
        if (!mirrors.empty()) {
            EXPECT_EQ(mirrors.data(), &records[3]);
        }
        // The first record is GRID 102, whose mesh position is (1, 3, 4).
        EXPECT_EQ(records[0].y, 3.0f);
        EXPECT_EQ(records[0].z, 4.0f);
        EXPECT_EQ(records[2].x, 0.0f) << "an id the mesh lacks has no position";
        if (records.size() == 6) {
            // The mirror of 102 keeps x and z and negates y, so (1, 3, 4) becomes (1, -3, 4).
            EXPECT_EQ(records[3].x, 1.0f);
            EXPECT_EQ(records[3].y, -3.0f);
            EXPECT_EQ(records[3].z, 4.0f);
        }
    }
    // The model has one bay, so bay index 1 is refused.
    EXPECT_FALSE(rebuildBayGridTable(model, 1, ids, 2000000));
}
