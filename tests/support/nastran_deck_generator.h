#pragma once
// Nastran bulk-data decks of a chosen size, for tests and benchmarks: a curved
// panel of GRIDs in millimetres with one CQUAD4 per GRID (the last row's close
// the panel into a ring), as a fuselage barrel meshed with 7-digit ids. The
// GRIDs can be shared out over INCLUDE files, and a share of them given in a
// CORD2C system (the barrel's own axis), as a company master deck is built.

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/text_format.h"

namespace testing_support {

struct DeckShape {
    std::size_t grids = 1000;
    bool withElements = true;     // one CQUAD4 per GRID
    std::size_t includes = 0;     // files the GRIDs are shared out over, beside the master
    bool cylindrical = false;     // every other GRID given in CORD2C 5 (r, theta, x)
};

// Writes "<folder>/<name>" (and "<name>_part<k>.bdf" beside it for the
// includes); returns the master deck's path, empty when a file could not be
// written.
inline std::filesystem::path writeMeshDeck(const std::filesystem::path& folder,
                                           const std::string& name, const DeckShape& shape)
{
    constexpr int firstGrid = 1000001;
    constexpr int firstElement = 3000001;
    constexpr int cylinder = 5;
    constexpr double radius = 2000.0;
    constexpr double pitch = 25.0;  // mm between frames
    const std::size_t around = std::max<std::size_t>(
        4, static_cast<std::size_t>(std::sqrt(static_cast<double>(shape.grids))));
    const double step = 360.0 / static_cast<double>(around);

    // GRID k sits on frame k / around at angle k % around; the barrel's axis is
    // basic x, the CORD2C's z axis, whose theta starts at basic y.
    const auto gridCard = [&](std::size_t k) {
        const double x = pitch * static_cast<double>(k / around);
        const double theta = step * static_cast<double>(k % around);
        const int id = firstGrid + static_cast<int>(k);
        if (shape.cylindrical && k % 2 == 1)
            return common::cformat("GRID    %8d%8d%8.2f%8.3f%8.2f\n", id, cylinder, radius,
                                   theta, x);
        const double angle = theta * M_PI / 180.0;
        return common::cformat("GRID    %8d        %8.2f%8.2f%8.2f\n", id, x,
                               radius * std::cos(angle), radius * std::sin(angle));
    };
    const auto elementCard = [&](std::size_t k) {
        const std::size_t frame = k / around;
        const std::size_t next = frame * around + (k % around + 1) % around;
        const std::size_t last = shape.grids - 1;
        const auto grid = [&](std::size_t g) { return firstGrid + static_cast<int>(std::min(g, last)); };
        return common::cformat("CQUAD4  %8d       1%8d%8d%8d%8d\n", firstElement + static_cast<int>(k),
                               grid(k), grid(next), grid(next + around), grid(k + around));
    };

    std::string master = "$ generated barrel\nBEGIN BULK\n";
    if (shape.cylindrical)
        master += "CORD2C         5              0.      0.      0.      1.      0.      0.\n"
                  "              0.      1.      0.\n";
    std::vector<std::string> parts(shape.includes);
    for (std::size_t k = 0; k < shape.grids; ++k) {
        std::string& to = parts.empty() ? master : parts[k * parts.size() / shape.grids];
        to += gridCard(k);
    }
    if (shape.withElements) {
        for (std::size_t k = 0; k < shape.grids; ++k)
            master += elementCard(k);
    }
    const std::filesystem::path deck = folder / name;
    std::string error;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const std::string part = deck.stem().string() + "_part" + std::to_string(p + 1) + ".bdf";
        master += "INCLUDE '" + part + "'\n";
        if (!common::writeFileAtomically(folder / part, parts[p], error))
            return {};
    }
    master += "ENDDATA\n";
    if (!common::writeFileAtomically(deck, master, error))
        return {};
    return deck;
}

}  // namespace testing_support
