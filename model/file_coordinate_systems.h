#pragma once
// The coordinate systems of one bulk-data file (the aerodynamic model file, the
// panel mesh), and the placing in basic coordinates of what the file gives in
// them: the positions of GRIDs (their CP), the directions of their
// displacements (CD), the points of CORD2R cards (RID) and the leading-edge
// points of CAERO1 panels (CP). The model holds basic coordinates only, rounded
// to single precision as every real of these files.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/coordinate_systems.h"
#include "common/nastran_cards.h"
#include "model/model_cards.h"

namespace aero {

// A GRID card as the file gives it.
struct FileGrid {
    std::int32_t id = 0;
    std::optional<std::int32_t> cp;  // blank: GRDSET's, else basic
    std::optional<std::int32_t> cd;  // blank: GRDSET's, else basic
    common::Point3 position{};       // in system CP, as written
    std::size_t line = 0;            // of the card, 1-based
};

// What cannot be read or placed, at the line of its card.
struct PlacementFault {
    std::size_t line = 0;
    std::string text;  // without a closing full stop
};

// Whether the GRIDs need the file's coordinate-system cards: one names a CP
// (or, when `displacements` count, a CD) other than basic, or a GRDSET among
// `systemCards` gives the blank ones.
bool gridsNeedSystems(const std::vector<FileGrid>& grids, const std::vector<common::BulkCard>& systemCards,
                      bool displacements);

class FileCoordinateSystems {
public:
    FileCoordinateSystems() = default;
    FileCoordinateSystems(const FileCoordinateSystems&) = delete;
    FileCoordinateSystems& operator=(const FileCoordinateSystems&) = delete;

    // Takes the file's cards that CoordinateSystemCards reads, in file order,
    // and its GRIDs, on which CORD1R/C/S systems stand. Before, every system but
    // basic is undefined. A malformed card, or a system defined twice, gives
    // false with the fault.
    bool read(const std::vector<common::BulkCard>& systemCards, const std::vector<FileGrid>& grids,
              PlacementFault& fault);

    // The GRID's position in basic coordinates, in single precision. A CP that
    // names no system of the file, or one that cannot be placed, is the fault.
    std::optional<common::Point3> basicPosition(const FileGrid& grid, PlacementFault& fault);

    // The GRID placed, with the basic directions of its displacements where its
    // CD is a system other than basic.
    std::optional<GridPoint> gridPoint(const FileGrid& grid, PlacementFault& fault);

    // The card's points A, B and C, given as written in its RID system, in
    // basic coordinates and single precision.
    bool placeInBasic(Cord2rCard& card, std::size_t line, PlacementFault& fault);

    // The panel's leading-edge points 1 and 4, given as written in its CP
    // system, in basic coordinates and single precision. The chords are
    // lengths along x of the aerodynamic system and stay as they are.
    bool placeInBasic(Caero1Card& card, std::size_t line, PlacementFault& fault);

private:
    // Points given in system `cid`; `what` names their card and system in a
    // fault, `pointNames` each point. All or none are replaced.
    bool placePoints(int cid, std::span<common::Point3> points, std::span<const char* const> pointNames,
                     const std::string& what, std::size_t line, PlacementFault& fault);

    std::optional<common::Point3> placed(const FileGrid& grid, PlacementFault& fault);
    std::optional<common::Point3> inSinglePrecision(const FileGrid& grid, const common::Point3& basic,
                                                    PlacementFault& fault) const;

    common::CoordinateSystemCards cards_;
    std::vector<common::GridInSystem> grids_;
    std::optional<common::GridPlacer> placer_{std::in_place, grids_, cards_.systems()};
};

}  // namespace aero
