#pragma once
// The CONM2 cards of a written distribution file, what they add up to, and how
// far from its value an 8-column card field may hold a number.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/nastran_cards.h"
#include "common/numbers.h"
#include "ponderel/core/mass_model.h"
#include "tests/ponderel/core/ponderel_test_files.h"

namespace ponderel_test {

// A CONM2 card of a written file: ids, mass, and the position of its trailing
// comment.
struct WrittenConm2 {
    std::int64_t elementId = 0;
    std::int64_t gridId = 0;
    double mass = 0.0;
    std::array<double, 3> at{};
};

inline std::vector<WrittenConm2> writtenConm2(const std::filesystem::path& path)
{
    std::vector<WrittenConm2> cards;
    std::istringstream text(slurp(path));
    for (std::string line; std::getline(text, line);) {
        if (!line.starts_with("CONM2"))
            continue;
        const common::BulkCard card = common::parseBulkCards({line}).at(0);
        WrittenConm2 written{card.integer(0).value_or(0), card.integer(1).value_or(0),
                             card.real(3).value_or(NAN), {NAN, NAN, NAN}};
        std::istringstream comment(line.substr(line.find('$') + 1));
        std::string word;
        for (std::size_t a = 0; a < 3 && comment >> word; ++a)
            written.at[a] = common::strictReal(word).value_or(NAN);
        cards.push_back(written);
    }
    return cards;
}

// The cards at the places of the mesh's GRIDs rather than of their comments;
// a right-side copy (GRID id + `rightSideOffset`, not in `mesh`) at the mirror
// image of its GRID.
inline std::vector<WrittenConm2> placedOnTheMesh(std::vector<WrittenConm2> cards,
                                                 const ponderel::BayMeshData& mesh,
                                                 int rightSideOffset)
{
    for (WrittenConm2& card : cards) {
        const ponderel::FemGrid* grid = mesh.findGrid(static_cast<int>(card.gridId));
        const bool copy = !grid;
        if (copy)
            grid = mesh.findGrid(static_cast<int>(card.gridId - rightSideOffset));
        card.at = {grid ? grid->x : NAN, grid ? (copy ? -grid->y : grid->y) : NAN,
                   grid ? grid->z : NAN};
    }
    return cards;
}

// Mass and centre of gravity of cards.
struct MassAndCg {
    double mass = 0.0;
    std::array<double, 3> cg{};
};

inline MassAndCg sumOf(const std::vector<WrittenConm2>& cards)
{
    MassAndCg sum;
    for (const WrittenConm2& card : cards) {
        sum.mass += card.mass;
        for (std::size_t a = 0; a < 3; ++a)
            sum.cg[a] += card.mass * card.at[a];
    }
    for (double& c : sum.cg)
        c /= sum.mass;
    return sum;
}

// Half a unit of the last digit that an 8-column card field holds of `value`:
// of the fixed form with every decimal that fits ("0.020070", "-512.345") or
// of the exponent form ("1.2346-4"), whichever holds more.
inline double heldDigitsBound(double value)
{
    if (value == 0.0)
        return 0.0;
    constexpr int width = 8;
    const int sign = value < 0.0 ? 1 : 0;
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = width - sign - std::max(exponent + 1, 1) - 1;
    const double fixed = decimals >= 0 ? 0.5 * std::pow(10.0, -decimals) : INFINITY;
    const int exponentWidth = std::abs(exponent) >= 10 ? 3 : 2;  // "+8", "-12"
    const int mantissaDecimals = width - sign - 2 - exponentWidth;
    return std::min(fixed, 0.5 * std::pow(10.0, exponent - mantissaDecimals));
}

// How far the summed mass and centre of gravity of `cards` may lie from the
// exact ones when each card's mass is held within heldDigitsBound: the sum of
// the bounds, and that sum weighted by each card's distance from `cg`.
inline MassAndCg heldDigitsReach(const std::vector<WrittenConm2>& cards,
                                 const std::array<float, 3>& cg)
{
    MassAndCg reach;
    for (const WrittenConm2& card : cards) {
        const double bound = heldDigitsBound(card.mass);
        reach.mass += bound;
        for (std::size_t a = 0; a < 3; ++a)
            reach.cg[a] += bound * std::fabs(card.at[a] - cg[a]);
    }
    const double mass = sumOf(cards).mass;
    for (double& c : reach.cg)
        c /= mass;
    return reach;
}

}  // namespace ponderel_test
