/*
 * Checks the state a default-made AeroModelData starts in: empty containers and 0 by 0 matrices,
 * display scales of 5, the default id range of each component slot, vertex arrays that hold zeroed
 * placeholders yet count none to draw, and panel arrays that begin with one value-initialised
 * record. Each test only constructs a model and reads its fields, so a changed default in
 * AeroModelData must be matched here.
 */
#include <memory>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"

using namespace aero;

TEST(AeroModelData, ConstructionState)
{
    auto model = std::make_unique<AeroModelData>();
    EXPECT_TRUE(model->boxes.empty());
    EXPECT_TRUE(model->caero1Cards.empty());
    // Each of these seven matrices must have both 0 rows and 0 columns.
    for (const auto* m : {&model->aic, &model->unitCp, &model->correctionFactors, &model->wkk,
                          &model->sourceInfluence, &model->doubletInfluence, &model->wakeInfluence}) {
        EXPECT_EQ(m->rows(), 0);
        EXPECT_EQ(m->cols(), 0);
    }
    EXPECT_EQ(model->ajj.rows(), 0);
    EXPECT_EQ(model->doublets.length(), 0);
    EXPECT_EQ(model->selectedComponent, component::AllAircraft);
    EXPECT_EQ(model->dcpDisplayScale, 5.0);
    EXPECT_EQ(model->spanCurveDisplayScale, 5.0);
    // pi is compared exactly with this double literal, so it must be held at exactly that value.
    EXPECT_EQ(model->pi, 3.141592653589793);
    for (double v : model->referenceValues)
        EXPECT_EQ(v, 0.0);
    for (int id : model->hingeCord2rIds)
        EXPECT_EQ(id, 0);
    EXPECT_EQ(model->cfdShownCut, 0);
    EXPECT_EQ(model->cfdShownPair, 0);
    EXPECT_EQ(model->modeCornerMatrix.rows(), 0u);
    // Unlike every other member checked here, ui must already be set after construction.
    EXPECT_NE(model->ui, nullptr);
}

TEST(AeroModelData, DefaultComponentRanges)
{
    const AeroModelData model;
    // Each row gives a range slot and the first and last ids it must hold; the streamed slot
    // number tells which row failed.
    const struct {
        int slot;
        int first, last;
    } expected[] = {
        {rangeslot::Wing, 1010001, 1500000},      {rangeslot::Winglet, 1000001, 1010000},
        {rangeslot::HT, 2000001, 2500000},        {rangeslot::VT, 3000001, 4000000},
        {rangeslot::HorPylon, 4400001, 4410000},  {rangeslot::VertPylon, 4020001, 4030000},
        {rangeslot::HorEngine, 4010001, 4020000}, {rangeslot::VertEngine, 4030001, 4040000},
        {rangeslot::HorFuselage, 5000001, 6000000}, {rangeslot::VerFuselage, 6000001, 7000000},
        {rangeslot::Ail, 1010001, 1011001},       {rangeslot::AilTab, 1110001, 1111001},
        {rangeslot::Elev, 2010001, 2011000},      {rangeslot::ElevTab, 2110001, 2111001},
        {rangeslot::Rudder, 3010001, 3011000},    {rangeslot::RudderTab, 3110001, 3111000},
    };
    // The ranges may overlap: Ail starts at 1010001, the same first id as Wing.
    for (const auto& e : expected) {
        EXPECT_EQ(model.componentRanges[e.slot].first, e.first) << "slot " << e.slot;
        EXPECT_EQ(model.componentRanges[e.slot].last, e.last) << "slot " << e.slot;
    }
}

TEST(AeroModelData, VertexArraysHaveZeroedPlaceholdersAndDrawNothing)
{
    const AeroModelData model;
    // The quad, triangle and cut-plane arrays hold 24 placeholder vertices and the grid-point
    // array one, with no count checked for them but the quads'.
    EXPECT_EQ(model.boxQuadVertices.vertices.size(), 24u);
    EXPECT_EQ(model.cfdTriangleVertices.vertices.size(), 24u);
    EXPECT_EQ(model.cutPlaneVertices.vertices.size(), 24u);
    EXPECT_EQ(model.gridPointVertices.vertices.size(), 1u);
    for (const ColourVertexArray* a :
         {&model.boxOutlineVertices, &model.refSpanClVertices, &model.refSpanXcpVertices,
          &model.spanClVertices, &model.dcpBarVertices, &model.modifiedModeVertices}) {
        EXPECT_EQ(a->vertices.size(), 4u);
        EXPECT_EQ(a->count, 0u);
        // Only x and r of each vertex are checked for zero.
        for (const VertexC3F& v : a->vertices) {
            EXPECT_EQ(v.x, 0.0f);
            EXPECT_EQ(v.r, 0.0f);
        }
    }
    EXPECT_EQ(model.boxQuadVertices.count, 0u);
}

TEST(AeroModelData, PanelArraysStartWithOneValueInitialisedRecord)
{
    const AeroModelData model;
    // Each of these arrays starts with one record rather than none, so index 0 is valid and reads
    // as zeros.
    EXPECT_EQ(model.panels.size(), 1u);
    EXPECT_EQ(model.wakeRow.size(), 1u);
    EXPECT_EQ(model.shedWake.size(), 1u);
    EXPECT_EQ(model.nodes.size(), 1u);
    EXPECT_EQ(model.wakeNodes.size(), 1u);
    EXPECT_EQ(model.panels[0].eid, 0u);
    EXPECT_EQ(model.panels[0].area, 0.0);
    EXPECT_EQ(model.panels[0].node[3], 0u);
    EXPECT_EQ(model.nodes[0].position[2], 0.0);
}
