#pragma once
// What each of the ten views of vavivozavev draws: which vertex arrays of the
// model, in which order, with which primitive and under which display toggle.
// Plain data, so that the table is testable without GL; only the view code hands
// the steps to GL.

#include <cstddef>
#include <vector>

#include "model/aero_model_data.h"

namespace aero {

inline constexpr int viewCount = 10;

// Views by tab index.
namespace view {
enum : int {
    AeroModel, HingeMoment, PressureAdjust, GlobalAdjust, Wkk, Cfd, DataBank, NonStationary, Plot,
    AeroStatic
};
}  // namespace view

// The check boxes' display switches, all off at start.
struct DisplayToggles {
    bool showBoxEdges = false;
    bool showDcpSpline = false;
    bool showSpanXcp = false;
    bool showSpanCl = false;
    bool showDcp = false;  // "DCP Input" of Pressure Adjust and "DCP distribution" of CFD
    bool showCfdModel = false;
    bool showCutPlanes = false;
    bool showFoilSections = false;
    bool showCpDistribution = false;
    bool showDcpAlpha = false;
    bool showDoubletModel = false;
    bool showModifiedMode = false;
    bool showOriginalMode = false;
};

enum class DrawKind {
    Lines,
    Triangles,
    Quads,             // opaque, depth writes on
    TranslucentQuads,  // drawn with depth writes off
    Points,
};

struct DrawStep {
    DrawKind kind = DrawKind::Lines;
    const VertexC3F* vertices = nullptr;             // every kind but TranslucentQuads
    const VertexC4UB* translucentVertices = nullptr;  // TranslucentQuads only
    std::size_t count = 0;  // what the array's builder wrote, never beyond its storage
    float pointSize = 1.0f;  // Points only
};

// The steps of one view in drawing order; an unknown view draws nothing.
std::vector<DrawStep> viewDrawSteps(const AeroModelData& model, const DisplayToggles& toggles,
                                    int view);

}  // namespace aero
