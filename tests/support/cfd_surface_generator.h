#pragma once
// CFD surface solutions of a wing for tests and benchmarks: the left half of a
// straight wing (leading edge at x = 0, from y = -span to y = 0) of elliptic,
// optionally cambered sections, triangulated between neighbouring sections, in
// the zone-file layout with a nodal value given as a function of the node's
// position. A surface file and its result files share nodes and elements, so
// they fit one another.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/text_format.h"

namespace testing_support {

// The leading edge (x, y, z) and the chord of a wing at one spanwise station.
struct CfdWingStation {
    double x = 0.0, y = 0.0, z = 0.0;
    double chord = 1.0;
};

struct CfdWing {
    double span = 4.0;
    double chord = 2.0;
    // When given (y rising), the sections run from the first station to the last
    // with leading edge and chord linear between neighbouring stations, in place
    // of the straight wing of `span` and `chord`.
    std::vector<CfdWingStation> planform;
    double thickness = 0.12;  // of the chord
    double camber = 0.0;      // largest camber, of the chord
    int sections = 5;         // rows of nodes along the span, at equal steps
    int sectionPoints = 40;   // nodes around each section

    std::size_t triangleCount() const
    {
        return 2 * static_cast<std::size_t>(sectionPoints) * static_cast<std::size_t>(sections - 1);
    }
};

// A wing of about `triangles` triangles, sections and section points balanced.
inline CfdWing cfdWingOfSize(std::size_t triangles)
{
    CfdWing wing;
    wing.sectionPoints = std::max(20, 2 * static_cast<int>(std::sqrt(static_cast<double>(triangles)) / 2));
    wing.sections =
        1 + std::max(1, static_cast<int>(triangles / (2 * static_cast<std::size_t>(wing.sectionPoints))));
    return wing;
}

using NodalField = std::function<double(double x, double y, double z)>;

// The leading edge and chord of a planform at `y`, linear between its stations
// and beyond its ends.
inline CfdWingStation cfdWingStationAt(const std::vector<CfdWingStation>& planform, double y)
{
    std::size_t i = 1;
    while (i + 1 < planform.size() && planform[i].y < y)
        ++i;
    const CfdWingStation& a = planform[i - 1];
    const CfdWingStation& b = planform[i];
    const double t = (y - a.y) / (b.y - a.y);
    const auto along = [t](double u, double v) { return u + (v - u) * t; };
    return {along(a.x, b.x), y, along(a.z, b.z), along(a.chord, b.chord)};
}

// The leading edge and chord of section j (of wing.sections at equal steps).
inline CfdWingStation cfdWingSection(const CfdWing& wing, int j)
{
    if (wing.planform.size() < 2)
        return {0.0, -wing.span + wing.span * j / (wing.sections - 1), 0.0, wing.chord};
    const double first = wing.planform.front().y;
    const double last = wing.planform.back().y;
    return cfdWingStationAt(wing.planform, first + (last - first) * j / (wing.sections - 1));
}

// Node positions section by section (y rising from -span), each section from
// the trailing edge over the upper surface, the leading edge and the lower
// surface.
inline std::vector<std::array<double, 3>> cfdWingNodes(const CfdWing& wing)
{
    std::vector<std::array<double, 3>> nodes;
    for (int j = 0; j < wing.sections; ++j) {
        const CfdWingStation section = cfdWingSection(wing, j);
        const double c = section.chord;
        for (int k = 0; k < wing.sectionPoints; ++k) {
            const double theta = 2 * std::numbers::pi * k / wing.sectionPoints;
            const double xi = (1 + std::cos(theta)) / 2;
            const double z = c * (wing.thickness / 2 * std::sin(theta) + 4 * wing.camber * xi * (1 - xi));
            nodes.push_back({section.x + c * xi, section.y, section.z + z});
        }
    }
    return nodes;
}

// 1-based corners, two triangles per quadrilateral between two sections.
inline std::vector<std::array<std::size_t, 3>> cfdWingElements(const CfdWing& wing)
{
    std::vector<std::array<std::size_t, 3>> elements;
    const auto m = static_cast<std::size_t>(wing.sectionPoints);
    for (std::size_t j = 0; j + 1 < static_cast<std::size_t>(wing.sections); ++j) {
        for (std::size_t k = 0; k < m; ++k) {
            const std::size_t a = j * m + k + 1, b = j * m + (k + 1) % m + 1;
            const std::size_t c = a + m, d = b + m;
            elements.push_back({a, b, d});
            elements.push_back({a, d, c});
        }
    }
    return elements;
}

// The whole file: a title, the variables, then one zone with its data-type line.
inline std::string cfdWingText(const CfdWing& wing, const std::string& zoneTitle, const NodalField& value)
{
    const auto nodes = cfdWingNodes(wing);
    const auto elements = cfdWingElements(wing);
    std::string text = "TITLE = \"generated wing\"\nVARIABLES = \"X\" \"Y\" \"Z\" \"CP\"\n";
    common::appendFormat(text, "ZONE T=\"%s\"\nN=%zu, E=%zu, F=FEPOINT, ET=TRIANGLE\n", zoneTitle.c_str(),
                         nodes.size(), elements.size());
    text += "DT=(SINGLE SINGLE SINGLE SINGLE )\n";
    for (const auto& p : nodes)
        common::appendFormat(text, " %.9g %.9g %.9g %.9g\n", p[0], p[1], p[2], value(p[0], p[1], p[2]));
    for (const auto& e : elements)
        common::appendFormat(text, "%zu %zu %zu\n", e[0], e[1], e[2]);
    return text;
}

inline bool writeCfdWing(const std::filesystem::path& path, const CfdWing& wing, const std::string& zoneTitle,
                         const NodalField& value)
{
    std::string error;
    return common::writeFileAtomically(path, cfdWingText(wing, zoneTitle, value), error);
}

}  // namespace testing_support
