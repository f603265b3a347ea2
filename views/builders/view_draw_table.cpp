#include "views/builders/view_draw_table.h"

#include <algorithm>

namespace aero {

namespace {

template <class Vertex>
std::size_t drawnCount(const VertexArray<Vertex>& array)
{
    return std::min(array.count, array.vertices.size());
}

class StepList {
public:
    void lines(const ColourVertexArray& array) { add(DrawKind::Lines, array); }
    void triangles(const ColourVertexArray& array) { add(DrawKind::Triangles, array); }
    void quads(const ColourVertexArray& array) { add(DrawKind::Quads, array); }
    void points(const ColourVertexArray& array, float size)
    {
        add(DrawKind::Points, array);
        steps_.back().pointSize = size;
    }
    void translucentQuads(const TranslucentVertexArray& array)
    {
        DrawStep step;
        step.kind = DrawKind::TranslucentQuads;
        step.translucentVertices = array.vertices.data();
        step.count = drawnCount(array);
        steps_.push_back(step);
    }

    // Outlines, then the translucent quads last, after every line.
    void boxes(const AeroModelData& model)
    {
        lines(model.boxOutlineVertices);
        translucentQuads(model.boxQuadVertices);
    }

    std::vector<DrawStep> take() { return std::move(steps_); }

private:
    void add(DrawKind kind, const ColourVertexArray& array)
    {
        DrawStep step;
        step.kind = kind;
        step.vertices = array.vertices.data();
        step.count = drawnCount(array);
        steps_.push_back(step);
    }

    std::vector<DrawStep> steps_;
};

}  // namespace

std::vector<DrawStep> viewDrawSteps(const AeroModelData& model, const DisplayToggles& toggles,
                                    int view)
{
    StepList steps;
    switch (view) {
    case view::AeroModel:
    case view::HingeMoment:
    case view::GlobalAdjust:
    case view::Wkk:
    case view::Plot:
        steps.boxes(model);
        break;
    case view::PressureAdjust:
        if (toggles.showBoxEdges)
            steps.lines(model.boxOutlineVertices);
        if (toggles.showDcpSpline)
            steps.lines(model.dcpSplineVertices);
        if (toggles.showSpanXcp) {
            steps.lines(model.refSpanXcpVertices);
            steps.lines(model.spanXcpVertices);
        }
        if (toggles.showSpanCl) {
            steps.lines(model.refSpanClVertices);
            steps.lines(model.spanClVertices);
        }
        if (toggles.showDcp)
            steps.points(model.tunnelDcpVertices, 1.0f);
        steps.lines(model.dcpBarVertices);
        steps.translucentQuads(model.boxQuadVertices);
        break;
    case view::Cfd:
        if (toggles.showCfdModel) {
            steps.lines(model.cfdEdgeVertices);
            steps.triangles(model.cfdTriangleVertices);
        }
        if (toggles.showCutPlanes)
            steps.translucentQuads(model.cutPlaneVertices);
        if (toggles.showFoilSections)
            steps.lines(model.foilSectionVertices);
        if (toggles.showCpDistribution)
            steps.lines(model.cpLineVertices);
        if (toggles.showDcp)
            steps.lines(model.dcpLineVertices);
        if (toggles.showDcpAlpha)
            steps.lines(model.dcpAlphaVertices);
        if (toggles.showDoubletModel)
            steps.boxes(model);
        break;
    case view::DataBank:
        steps.lines(model.panelOutlineVertices);
        steps.quads(model.panelQuadVertices);
        break;
    case view::NonStationary:
        if (toggles.showBoxEdges)
            steps.lines(model.boxOutlineVertices);
        if (toggles.showDcpSpline)
            steps.lines(model.dcpSplineVertices);
        if (toggles.showModifiedMode)
            steps.lines(model.modifiedModeVertices);
        if (toggles.showOriginalMode)
            steps.lines(model.originalModeVertices);
        steps.lines(model.unsteadyDcpRealVertices);
        steps.lines(model.unsteadyDcpImagVertices);
        steps.translucentQuads(model.boxQuadVertices);
        break;
    case view::AeroStatic:
        if (toggles.showBoxEdges)
            steps.lines(model.boxOutlineVertices);
        steps.translucentQuads(model.boxQuadVertices);
        break;
    default:
        break;
    }
    return steps.take();
}

}  // namespace aero
