#pragma once
// The cards of one spider as the output file holds them: the new node as a
// large-field GRID, so the centroid keeps its digits, and the RBE3 in small
// field with continuation lines.

#include <string>
#include <vector>

#include "common/coordinate_systems.h"

namespace nodehub3 {

struct Rbe3Entry {
    int node = 0;
    double weight = 1.0;
    std::string components;  // digits 1-6, as "123"
};

struct Rbe3Card {
    int id = 0;
    int referenceNode = 0;
    std::string referenceComponents;  // REFC, as "123456"
    std::vector<Rbe3Entry> entries;
};

// Two lines: "GRID*" with id, CP, X1, X2; "*" with X3, CD and PS. The position
// is in basic coordinates and the GRID unconstrained (the RBE3 makes all its
// components dependent): CP, CD and PS are blank unless the deck's GRDSET
// would give a blank field another system or constraints (`defaults`), then 0.
std::string gridCard(int id, double x, double y, double z, common::GridFieldDefaults defaults = {});

// Consecutive entries of the same weight and components form one group.
std::string rbe3Card(const Rbe3Card& card);

// A real in a 16-column field, with as many significant digits as fit and a
// blank in front so that neighbouring fields stay apart.
std::string largeFieldReal(double value);

}  // namespace nodehub3
