#include "ponderel/core/display_arrays.h"

#include <unordered_set>

namespace ponderel {

namespace {

aero::VertexC3F colourVertex(float r, float g, float b, const FemGrid& grid)
{
    return {r, g, b, grid.x, grid.y, grid.z};
}

struct Rgba {
    std::uint8_t r, g, b, a;
};

aero::VertexC4UB translucentVertex(Rgba colour, float x, float y, float z)
{
    return {colour.r, colour.g, colour.b, colour.a, x, y, z};
}

}  // namespace

void buildQuadVertices(const BayMeshData& mesh, DisplayArrays& arrays)
{
    // The mesh keeps only elements whose GRIDs it holds, so every corner is found.
    constexpr Rgba translucentBlue{0, 0, 255, 100};
    constexpr int edgeCorners[8] = {0, 1, 1, 2, 2, 3, 3, 0};
    const auto& quads = mesh.quads();
    arrays.quadFaces.reset(4 * quads.size());
    arrays.quadEdges.reset(8 * quads.size());
    // A mesh of a whole aircraft holds half a million quads: each thread fills its own.
    const auto count = static_cast<std::ptrdiff_t>(quads.size());
#pragma omp parallel for schedule(static)
    for (std::ptrdiff_t q = 0; q < count; ++q) {
        const FemQuad& quad = quads[static_cast<std::size_t>(q)];
        const FemGrid* corners[4];
        for (std::size_t k = 0; k < 4; ++k)
            corners[k] = mesh.findGrid(quad.gridIds[k]);
        aero::VertexC4UB* face = &arrays.quadFaces.vertices[4 * static_cast<std::size_t>(q)];
        for (const FemGrid* g : corners)
            *face++ = translucentVertex(translucentBlue, g->x, g->y, g->z);
        aero::VertexC3F* edge = &arrays.quadEdges.vertices[8 * static_cast<std::size_t>(q)];
        for (int corner : edgeCorners)
            *edge++ = colourVertex(1, 1, 1, *corners[corner]);
    }
}

void buildBarVertices(const BayMeshData& mesh, DisplayArrays& arrays)
{
    const auto& bars = mesh.bars();
    arrays.barLines.reset(2 * bars.size());
    std::size_t v = 0;
    for (const FemBar& bar : bars)
        for (int end : bar.gridIds)
            arrays.barLines.vertices[v++] = colourVertex(1, 1, 0, *mesh.findGrid(end));
}

void buildGridPointVertices(const BayMeshData& mesh, const Bay* bay, DisplayArrays& arrays)
{
    std::unordered_set<int> carrying;
    if (bay) {
        for (const GridMass& record : bay->gridMasses)
            carrying.insert(record.gridId);
    }
    const auto& grids = mesh.grids();
    arrays.gridPoints.reset(grids.size());
    for (std::size_t i = 0; i < grids.size(); ++i) {
        const bool red = carrying.contains(grids[i].id);
        arrays.gridPoints.vertices[i] = colourVertex(red ? 1 : 0, red ? 0 : 1, 0, grids[i]);
    }
}

void buildBayDisplay(const Bay& bay, DisplayArrays& arrays)
{
    arrays.marker.reset(1);
    arrays.marker.vertices[0] = {1, 1, 0, bay.cg[0], bay.cg[1], bay.cg[2]};

    const float x0 = bay.boxMin[0], y0 = bay.boxMin[1], z0 = bay.boxMin[2];
    const float x1 = bay.boxMax[0], y1 = bay.boxMax[1], z1 = bay.boxMax[2];
    constexpr Rgba grey{100, 100, 100, 100};
    constexpr Rgba side{150, 100, 100, 100};
    constexpr Rgba lid{250, 100, 100, 50};
    arrays.bayBox.vertices = {
        // x = x0
        translucentVertex(grey, x0, y0, z0), translucentVertex(grey, x0, y0, z1),
        translucentVertex(grey, x0, y1, z1), translucentVertex(grey, x0, y1, z0),
        // y = y0
        translucentVertex(side, x0, y0, z0), translucentVertex(side, x0, y0, z1),
        translucentVertex(side, x1, y0, z1), translucentVertex(side, x1, y0, z0),
        // z = z1
        translucentVertex(lid, x0, y0, z1), translucentVertex(lid, x0, y1, z1),
        translucentVertex(lid, x1, y1, z1), translucentVertex(lid, x1, y0, z1),
        // z = z0
        translucentVertex(lid, x0, y0, z0), translucentVertex(lid, x0, y1, z0),
        translucentVertex(lid, x1, y1, z0), translucentVertex(lid, x1, y0, z0),
        // y = y1
        translucentVertex(side, x0, y1, z0), translucentVertex(side, x0, y1, z1),
        translucentVertex(side, x1, y1, z1), translucentVertex(side, x1, y1, z0),
    };
    arrays.bayBox.count = arrays.bayBox.vertices.size();
}

void clearBayDisplay(DisplayArrays& arrays)
{
    arrays.marker.reset(0);
    arrays.bayBox.reset(0);
}

}  // namespace ponderel
