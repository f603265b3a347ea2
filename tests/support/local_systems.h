#pragma once
// Decks moved into local coordinate systems, for the tests that show a reader
// places what a deck gives in a local system (GRIDs and CAERO1 panels by CP,
// CORD2R points by RID, displacements by CD) where the same deck in basic
// coordinates has it.

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "common/nastran_cards.h"
#include "common/text_format.h"

namespace testing_support {

using Coordinates = std::array<double, 3>;

inline double dot(const Coordinates& a, const Coordinates& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// A local system given by its origin and two unit axes at right angles.
struct LocalAxes {
    Coordinates origin;
    Coordinates ex;
    Coordinates ez;

    Coordinates ey() const
    {
        return {ez[1] * ex[2] - ez[2] * ex[1], ez[2] * ex[0] - ez[0] * ex[2], ez[0] * ex[1] - ez[1] * ex[0]};
    }
    // Rectangular coordinates of a basic point.
    Coordinates local(const Coordinates& p) const
    {
        const Coordinates d = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
        return {dot(d, ex), dot(d, ey()), dot(d, ez)};
    }
    // r, theta (degrees) and z.
    Coordinates cylindrical(const Coordinates& p) const
    {
        const Coordinates q = local(p);
        return {std::hypot(q[0], q[1]), degrees(std::atan2(q[1], q[0])), q[2]};
    }
    // r, theta from z and phi about it (degrees).
    Coordinates spherical(const Coordinates& p) const
    {
        const Coordinates q = local(p);
        const double r = std::sqrt(dot(q, q));
        return {r, degrees(std::acos(q[2] / r)), degrees(std::atan2(q[1], q[0]))};
    }
    // The components along r, theta and z at basic point `at` of the basic
    // vector `v`, as a GRID whose CD is this cylindrical system gives it.
    Coordinates cylindricalComponents(const Coordinates& at, const Coordinates& v) const
    {
        const Coordinates q = local(at);
        const double r = std::hypot(q[0], q[1]);
        const double c = q[0] / r;
        const double s = q[1] / r;
        const Coordinates local = {dot(v, ex), dot(v, ey()), dot(v, ez)};
        return {c * local[0] + s * local[1], -s * local[0] + c * local[1], local[2]};
    }
    // The CORD2x card of the system in free field: A the origin, B on z, C on x.
    std::string card(const char* name, int id) const
    {
        return common::cformat("%s,%d,,%#.17g,%#.17g,%#.17g,%#.17g,%#.17g,%#.17g\n,%#.17g,%#.17g,%#.17g\n", name,
                               id, origin[0], origin[1], origin[2], origin[0] + ez[0], origin[1] + ez[1],
                               origin[2] + ez[2], origin[0] + ex[0], origin[1] + ex[1], origin[2] + ex[2]);
    }
};

// A CORD2R, CORD2C or CORD2S card in free field whose points are given in
// system `rid`.
inline std::string cord2Card(const char* name, int cid, int rid, const Coordinates& a, const Coordinates& b,
                             const Coordinates& c)
{
    return common::cformat("%s,%d,%d,%#.17g,%#.17g,%#.17g,%#.17g,%#.17g,%#.17g\n,%#.17g,%#.17g,%#.17g\n", name, cid,
                           rid, a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]);
}

inline std::string cord2rCard(int cid, int rid, const Coordinates& a, const Coordinates& b, const Coordinates& c)
{
    return cord2Card("CORD2R", cid, rid, a, b, c);
}

// A GRID card in free field.
inline std::string gridCard(int id, const std::string& cp, const Coordinates& position, const std::string& cd = "")
{
    return common::cformat("GRID,%d,%s,%#.17g,%#.17g,%#.17g,%s\n", id, cp.c_str(), position[0], position[1],
                           position[2], cd.c_str());
}

// The card's point of three data fields from `first`; a blank field is 0.
inline Coordinates cardPoint(const common::BulkCard& card, std::size_t first)
{
    return {card.real(first).value_or(0.0), card.real(first + 1).value_or(0.0), card.real(first + 2).value_or(0.0)};
}

// `deck` with `header` first and each card named `name` (in small, large or
// free field, with its continuation lines) replaced by what `rewrite` makes of
// it.
inline std::string withCardsRewritten(const std::string& deck, const std::string& header, const std::string& name,
                                      const std::function<std::string(const common::BulkCard&)>& rewrite)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < deck.size(); start = end + 1) {
        end = deck.find('\n', start);
        if (end == std::string::npos)
            end = deck.size();
        lines.push_back(deck.substr(start, end - start));
    }
    const auto continues = [](const std::string& line) {
        return !line.empty() && (line[0] == '+' || line[0] == '*' || line[0] == ',' || line[0] == ' ') &&
               line.find_first_not_of(' ') != std::string::npos;
    };
    std::string text = header;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<common::BulkCard> first = common::parseBulkCards({lines[i]});
        if (first.empty() || first[0].name != name) {
            text += lines[i] + "\n";
            continue;
        }
        std::vector<std::string> cardLines = {lines[i]};
        while (i + 1 < lines.size() && continues(lines[i + 1]))
            cardLines.push_back(lines[++i]);
        text += rewrite(common::parseBulkCards(cardLines).at(0));
    }
    return text;
}

// A deck of GRIDs and CORD2R cards in basic coordinates with every point
// multiplied by `factor`, as if written in another length unit.
inline std::string withPointsScaled(const std::string& deck, double factor)
{
    const auto scaled = [factor](const common::BulkCard& card, std::size_t first) {
        Coordinates p = cardPoint(card, first);
        for (double& x : p)
            x *= factor;
        return p;
    };
    const std::string grids = withCardsRewritten(deck, "", "GRID", [&](const common::BulkCard& card) {
        return gridCard(static_cast<int>(card.integer(0).value_or(0)), "", scaled(card, 2));
    });
    return withCardsRewritten(grids, "", "CORD2R", [&](const common::BulkCard& card) {
        return cord2rCard(static_cast<int>(card.integer(0).value_or(0)), 0, scaled(card, 2), scaled(card, 5),
                          scaled(card, 8));
    });
}

}  // namespace testing_support
