// Which arrays each view draws, in which order, with which primitive and under
// which toggle, and that no count ever exceeds what the array holds.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "views/builders/view_draw_table.h"

namespace aero {
namespace {

// Names the arrays of a model by their storage, so that a view's steps read as
// "kind array" lines.
class ArrayNames {
public:
    explicit ArrayNames(const AeroModelData& m)
    {
        add(m.boxOutlineVertices, "boxOutline");
        add(m.boxQuadVertices, "boxQuad");
        add(m.panelOutlineVertices, "panelOutline");
        add(m.panelQuadVertices, "panelQuad");
        add(m.cfdEdgeVertices, "cfdEdge");
        add(m.cfdTriangleVertices, "cfdTriangle");
        add(m.cutPlaneVertices, "cutPlane");
        add(m.foilSectionVertices, "foilSection");
        add(m.cpLineVertices, "cpLine");
        add(m.dcpLineVertices, "dcpLine");
        add(m.dcpAlphaVertices, "dcpAlpha");
        add(m.modifiedModeVertices, "modifiedMode");
        add(m.originalModeVertices, "originalMode");
        add(m.tunnelDcpVertices, "tunnelDcp");
        add(m.dcpSplineVertices, "dcpSpline");
        add(m.dcpBarVertices, "dcpBar");
        add(m.refSpanClVertices, "refSpanCl");
        add(m.spanClVertices, "spanCl");
        add(m.refSpanXcpVertices, "refSpanXcp");
        add(m.spanXcpVertices, "spanXcp");
        add(m.unsteadyDcpRealVertices, "unsteadyReal");
        add(m.unsteadyDcpImagVertices, "unsteadyImag");
    }

    std::vector<std::string> describe(const std::vector<DrawStep>& steps) const
    {
        std::vector<std::string> lines;
        for (const DrawStep& step : steps) {
            const void* storage = step.kind == DrawKind::TranslucentQuads
                                      ? static_cast<const void*>(step.translucentVertices)
                                      : static_cast<const void*>(step.vertices);
            lines.push_back(kindName(step.kind) + " " + names_.at(storage));
        }
        return lines;
    }

private:
    template <class Array>
    void add(const Array& array, const std::string& name)
    {
        names_[array.vertices.data()] = name;
    }

    static std::string kindName(DrawKind kind)
    {
        switch (kind) {
        case DrawKind::Lines: return "lines";
        case DrawKind::Triangles: return "triangles";
        case DrawKind::Quads: return "quads";
        case DrawKind::TranslucentQuads: return "translucent";
        case DrawKind::Points: return "points";
        }
        return "?";
    }

    std::map<const void*, std::string> names_;
};

DisplayToggles allToggles()
{
    DisplayToggles t;
    t.showBoxEdges = t.showDcpSpline = t.showSpanXcp = t.showSpanCl = t.showDcp = true;
    t.showCfdModel = t.showCutPlanes = t.showFoilSections = t.showCpDistribution = true;
    t.showDcpAlpha = t.showDoubletModel = t.showModifiedMode = t.showOriginalMode = true;
    return t;
}

using Lines = std::vector<std::string>;

struct ViewCase {
    int view;
    Lines togglesOff;
    Lines togglesOn;
};

const Lines boxesOnly = {"lines boxOutline", "translucent boxQuad"};

const std::vector<ViewCase> viewCases = {
    {view::AeroModel, boxesOnly, boxesOnly},
    {view::HingeMoment, boxesOnly, boxesOnly},
    {view::PressureAdjust,
     {"lines dcpBar", "translucent boxQuad"},
     {"lines boxOutline", "lines dcpSpline", "lines refSpanXcp", "lines spanXcp",
      "lines refSpanCl", "lines spanCl", "points tunnelDcp", "lines dcpBar",
      "translucent boxQuad"}},
    {view::GlobalAdjust, boxesOnly, boxesOnly},
    {view::Wkk, boxesOnly, boxesOnly},
    {view::Cfd,
     {},
     {"lines cfdEdge", "triangles cfdTriangle", "translucent cutPlane", "lines foilSection",
      "lines cpLine", "lines dcpLine", "lines dcpAlpha", "lines boxOutline",
      "translucent boxQuad"}},
    {view::DataBank, {"lines panelOutline", "quads panelQuad"},
     {"lines panelOutline", "quads panelQuad"}},
    {view::NonStationary,
     {"lines unsteadyReal", "lines unsteadyImag", "translucent boxQuad"},
     {"lines boxOutline", "lines dcpSpline", "lines modifiedMode", "lines originalMode",
      "lines unsteadyReal", "lines unsteadyImag", "translucent boxQuad"}},
    {view::Plot, boxesOnly, boxesOnly},
    {view::AeroStatic, {"translucent boxQuad"}, {"lines boxOutline", "translucent boxQuad"}},
};

TEST(ViewDrawTable, EveryViewDrawsItsArraysInOrderUnderItsToggles)
{
    const AeroModelData model;
    const ArrayNames names(model);
    for (const ViewCase& c : viewCases) {
        SCOPED_TRACE("view " + std::to_string(c.view));
        EXPECT_EQ(names.describe(viewDrawSteps(model, DisplayToggles{}, c.view)), c.togglesOff);
        EXPECT_EQ(names.describe(viewDrawSteps(model, allToggles(), c.view)), c.togglesOn);
    }
}

TEST(ViewDrawTable, EachToggleShowsItsArraysInItsViewsOnly)
{
    struct ToggleCase {
        bool DisplayToggles::*toggle;
        std::map<int, Lines> added;  // view -> arrays the toggle adds
    };
    const std::vector<ToggleCase> cases = {
        {&DisplayToggles::showBoxEdges,
         {{view::PressureAdjust, {"lines boxOutline"}},
          {view::NonStationary, {"lines boxOutline"}},
          {view::AeroStatic, {"lines boxOutline"}}}},
        {&DisplayToggles::showDcpSpline,
         {{view::PressureAdjust, {"lines dcpSpline"}}, {view::NonStationary, {"lines dcpSpline"}}}},
        // One toggle for "DCP Input" and "DCP distribution": both views change.
        {&DisplayToggles::showDcp,
         {{view::PressureAdjust, {"points tunnelDcp"}}, {view::Cfd, {"lines dcpLine"}}}},
        {&DisplayToggles::showDoubletModel,
         {{view::Cfd, {"lines boxOutline", "translucent boxQuad"}}}},
        {&DisplayToggles::showCutPlanes, {{view::Cfd, {"translucent cutPlane"}}}},
        {&DisplayToggles::showOriginalMode, {{view::NonStationary, {"lines originalMode"}}}},
    };
    const AeroModelData model;
    const ArrayNames names(model);
    for (const ToggleCase& c : cases) {
        DisplayToggles toggles;
        toggles.*c.toggle = true;
        for (int v = 0; v < viewCount; ++v) {
            SCOPED_TRACE("view " + std::to_string(v));
            const Lines off = names.describe(viewDrawSteps(model, DisplayToggles{}, v));
            Lines on = names.describe(viewDrawSteps(model, toggles, v));
            const auto added = c.added.find(v);
            const Lines expectedAdded = added == c.added.end() ? Lines{} : added->second;
            ASSERT_EQ(on.size(), off.size() + expectedAdded.size());
            for (const std::string& line : expectedAdded) {
                const auto at = std::find(on.begin(), on.end(), line);
                ASSERT_NE(at, on.end()) << line;
                on.erase(at);
            }
            EXPECT_EQ(on, off);
        }
    }
}

TEST(ViewDrawTable, NothingIsDrawnBeforeAModelIsRead)
{
    const AeroModelData model;
    for (int v = 0; v < viewCount; ++v)
        for (const DrawStep& step : viewDrawSteps(model, allToggles(), v))
            EXPECT_EQ(step.count, 0u) << "view " << v;
}

TEST(ViewDrawTable, CountsAreWhatTheBuilderWroteAndNeverBeyondTheStorage)
{
    AeroModelData model;
    model.boxQuadVertices.reset(12);      // three boxes
    model.boxOutlineVertices.reset(24);
    model.boxOutlineVertices.count = 16;  // fewer written than held
    model.dcpLineVertices.vertices.resize(3 * 198);
    model.dcpLineVertices.count = 294;  // three sections of 50 points
    model.panelOutlineVertices.count = 8;  // more than the placeholder holds
    model.tunnelDcpVertices.reset(5);

    const auto counts = [&](int v) {
        std::vector<std::size_t> out;
        for (const DrawStep& step : viewDrawSteps(model, allToggles(), v))
            out.push_back(step.count);
        return out;
    };
    EXPECT_EQ(counts(view::AeroModel), (std::vector<std::size_t>{16, 12}));
    EXPECT_EQ(counts(view::DataBank),
              (std::vector<std::size_t>{model.panelOutlineVertices.vertices.size(), 0}));
    const std::vector<DrawStep> cfd = viewDrawSteps(model, allToggles(), view::Cfd);
    EXPECT_EQ(cfd[5].vertices, model.dcpLineVertices.vertices.data());
    EXPECT_EQ(cfd[5].count, 294u);
    const std::vector<DrawStep> pressure =
        viewDrawSteps(model, allToggles(), view::PressureAdjust);
    EXPECT_EQ(pressure[6].kind, DrawKind::Points);
    EXPECT_EQ(pressure[6].count, 5u);
    EXPECT_EQ(pressure[6].pointSize, 1.0f);
}

TEST(ViewDrawTable, UnknownViewDrawsNothing)
{
    const AeroModelData model;
    EXPECT_TRUE(viewDrawSteps(model, allToggles(), -1).empty());
    EXPECT_TRUE(viewDrawSteps(model, allToggles(), viewCount).empty());
}

}  // namespace
}  // namespace aero
