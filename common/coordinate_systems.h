#pragma once
// The coordinate systems of a bulk-data deck and the placing of its GRIDs in
// basic coordinates. Rectangular, cylindrical and spherical systems, defined
// by three points (CORD2R, CORD2C, CORD2S) or by three GRIDs (CORD1R, CORD1C,
// CORD1S), are resolved through any chain of references. A GRID whose position
// depends on a general or moving system (CORD3G, CORD3R), or on a missing,
// looping or degenerate one, or whose basic position is no finite number,
// stays unplaced, with the reason.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/nastran_cards.h"

namespace common {

using Point3 = std::array<double, 3>;

struct CoordinateSystem {
    int id = 0;
    std::string card;                // CORD2R, CORD1C, ...: what the system is
    int reference = 0;               // the system A, B and C are given in (CORD2x)
    std::array<Point3, 3> points{};  // A, B, C (CORD2x)
    std::array<int, 3> grids{};      // G1, G2, G3 (CORD1x)
    std::size_t line = 0;            // where the reader found the card
};

// The systems GRDSET gives a GRID card's blank CP and CD fields, and whether
// it gives a blank PS field permanent single-point constraints.
struct GridFieldDefaults {
    int cp = 0;
    int cd = 0;
    bool constrained = false;
};

// The text of a CP or CD field, `width` columns, of a GRID card a program
// writes in basic coordinates: blank, unless GRDSET would make a blank field
// name another system (`blankFieldSystem`); then "0", right-justified.
std::string basicSystemField(int blankFieldSystem, std::size_t width);

// The PS field, `width` columns, of a GRID card a program writes without
// constraints (the reference GRID of an RBE3, whose components are all
// dependent): blank, unless GRDSET would constrain a blank field; then "0",
// right-justified, which Nastran takes as none.
std::string unconstrainedField(bool blankFieldConstrained, std::size_t width);

// The CD and PS fields, `width` columns each, of such a GRID card after its
// coordinates: only those that must be given, nothing when both may be blank.
std::string basicUnconstrainedTail(const GridFieldDefaults& defaults, std::size_t width);

// The coordinate-system cards of a deck and the GRID default of GRDSET, taken
// card by card.
class CoordinateSystemCards {
public:
    // CORD1R/C/S, CORD2R/C/S, CORD3G, CORD3R and GRDSET.
    static bool reads(std::string_view cardName);

    // Takes the systems of one such card (a CORD1x card holds one or two), or
    // GRDSET's CP and CD. A malformed field, a system id met before or a second GRDSET
    // is refused with `error` naming the card or the system.
    bool read(const BulkCard& card, std::size_t line, std::string& error);

    // The CP of a GRID whose CP field is blank: GRDSET's, else basic.
    int defaultCp() const { return defaultCp_.value_or(0); }
    // The CD of a GRID whose CD field is blank: GRDSET's, else basic; -1 marks
    // fluid points, which have no displacement system.
    int defaultCd() const { return defaultCd_; }
    // Whether GRDSET's PS constrains components of a GRID whose PS field is blank.
    bool defaultConstrained() const { return defaultConstrained_; }
    GridFieldDefaults gridFieldDefaults() const
    {
        return {defaultCp(), defaultCd(), defaultConstrained()};
    }
    const std::vector<CoordinateSystem>& systems() const { return systems_; }

private:
    bool add(CoordinateSystem system, std::string& error);

    std::vector<CoordinateSystem> systems_;
    std::unordered_set<int> ids_;
    std::optional<int> defaultCp_;
    int defaultCd_ = 0;
    bool defaultConstrained_ = false;
};

struct GridInSystem {
    int id = 0;
    int cp = 0;         // 0: basic
    Point3 position{};  // in system cp, as the card gives it
};

// Places GRIDs on demand, each system and GRID resolved once. Both spans must
// outlive the placer; a GRID id given twice is taken at its first record.
class GridPlacer {
public:
    GridPlacer(std::span<const GridInSystem> grids, std::span<const CoordinateSystem> systems);

    // The GRID's basic position, or nothing with the reason in `reason`
    // ("coordinate system 7 is not defined").
    std::optional<Point3> basicPosition(int gridId, std::string& reason);
    // The same for one of the GRIDs given, without looking its id up.
    std::optional<Point3> basicPosition(const GridInSystem& grid, std::string& reason);

    // A point given in system `cid` (0: basic, returned as it is), in basic
    // coordinates, or nothing with the reason.
    std::optional<Point3> basicPoint(int cid, const Point3& point, std::string& reason);

    // The unit directions, in basic coordinates, of the three components of a
    // vector given in system `cid` at the basic point `at`, as a GRID's
    // displacements are given in its CD system: the system's axes when it is
    // rectangular; those of growing r, theta and z (cylindrical) or r, theta and
    // phi (spherical) at the point otherwise. Nothing, with the reason, where
    // these are not defined: on the axis of a cylindrical or spherical system.
    std::optional<std::array<Point3, 3>> componentDirections(int cid, const Point3& at,
                                                             std::string& reason);

    // What system `cid` is when that alone keeps its GRIDs unplaced:
    // "undefined", "general" or its card; empty when it can be placed.
    std::string unplaceableNature(int cid) const;

private:
    enum class Form { Rectangular, Cylindrical, Spherical };
    // A system's origin and unit axes in basic coordinates, and how a point's
    // three coordinates in it are read.
    struct Frame {
        Point3 origin{0.0, 0.0, 0.0};
        Point3 ex{1.0, 0.0, 0.0};
        Point3 ey{0.0, 1.0, 0.0};
        Point3 ez{0.0, 0.0, 1.0};
        Form form = Form::Rectangular;

        Point3 toBasic(const Point3& p) const;
        std::optional<std::array<Point3, 3>> directionsAt(const Point3& basic) const;
    };
    enum class State { Open, Resolving, Resolved, Failed };
    struct SystemState {
        State state = State::Open;
        Frame frame;
        std::string reason;
    };

    std::optional<Point3> basicPosition(int gridId, std::string& reason, int depth);
    std::optional<Point3> place(const GridInSystem& grid, std::string& reason, int depth);
    const Frame* system(int cid, std::string& reason, int depth);
    std::optional<Frame> buildSystem(const CoordinateSystem& record, std::string& reason,
                                     int depth);

    std::span<const GridInSystem> grids_;
    std::span<const CoordinateSystem> systems_;
    std::unordered_map<int, std::size_t> gridIndex_;
    std::unordered_map<int, std::size_t> systemIndex_;
    std::unordered_map<int, SystemState> states_;
};

}  // namespace common
