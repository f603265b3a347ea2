#pragma once
// Interleaved vertex data for the views, as OpenGL's GL_C3F_V3F and GL_C4UB_V3F
// formats lay it out. Only the view code hands it to GL.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/huge_pages.h"

namespace aero {

struct VertexC3F {
    float r = 0, g = 0, b = 0;
    float x = 0, y = 0, z = 0;
};
static_assert(sizeof(VertexC3F) == 24, "GL_C3F_V3F vertices are 24 bytes");

struct VertexC4UB {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    float x = 0, y = 0, z = 0;
};
static_assert(sizeof(VertexC4UB) == 16, "GL_C4UB_V3F vertices are 16 bytes");

// Storage of zeroed vertices and the number that the last builder wrote, which
// is all that is ever drawn.
template <class Vertex>
struct VertexArray {
    std::vector<Vertex> vertices;
    std::size_t count = 0;

    VertexArray() = default;
    explicit VertexArray(std::size_t placeholder) : vertices(placeholder) {}

    // n zeroed vertices, all of them counted.
    void reset(std::size_t n)
    {
        // A mesh's arrays run to a hundred megabytes: first touched in huge
        // pages where the system gives them.
        vertices.clear();
        common::reserveInHugePages(vertices, n);
        vertices.assign(n, Vertex{});
        count = n;
    }
};

using ColourVertexArray = VertexArray<VertexC3F>;
using TranslucentVertexArray = VertexArray<VertexC4UB>;

}  // namespace aero
