#include "model/file_coordinate_systems.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/text_format.h"
#include "model/card_text.h"

namespace aero {

namespace {

// The point as the model keeps it, or why it cannot be kept.
std::optional<common::Point3> singlePrecisionPoint(const common::Point3& point, const char*& fault)
{
    common::Point3 single;
    for (std::size_t k = 0; k < 3; ++k) {
        if ((fault = common::realFault(point[k], true)))
            return std::nullopt;
        single[k] = common::toSingle(point[k]);
    }
    return single;
}

}  // namespace

bool gridsNeedSystems(const std::vector<FileGrid>& grids, const std::vector<common::BulkCard>& systemCards,
                      bool displacements)
{
    // CD -1 marks a fluid point, which has no displacement system.
    const bool local = std::any_of(grids.begin(), grids.end(), [displacements](const FileGrid& grid) {
        return grid.cp.value_or(0) != 0 || (displacements && grid.cd.value_or(0) > 0);
    });
    return local || std::any_of(systemCards.begin(), systemCards.end(),
                                [](const common::BulkCard& card) { return card.name == "GRDSET"; });
}

bool FileCoordinateSystems::read(const std::vector<common::BulkCard>& systemCards, const std::vector<FileGrid>& grids,
                                 PlacementFault& fault)
{
    for (const common::BulkCard& card : systemCards) {
        std::string error;
        if (!cards_.read(card, card.line, error)) {
            fault = {card.line, withoutFullStop(error)};
            return false;
        }
    }
    grids_.reserve(grids.size());
    for (const FileGrid& grid : grids)
        grids_.push_back({grid.id, grid.cp.value_or(cards_.defaultCp()), grid.position});
    placer_.emplace(grids_, cards_.systems());
    return true;
}

std::optional<common::Point3> FileCoordinateSystems::placed(const FileGrid& grid, PlacementFault& fault)
{
    const int cp = grid.cp.value_or(cards_.defaultCp());
    std::string reason;
    const std::optional<common::Point3> basic = placer_->basicPoint(cp, grid.position, reason);
    if (!basic)
        fault = {grid.line, common::cformat("GRID %d (CP %d) cannot be placed in basic coordinates: %s", grid.id, cp,
                                            reason.c_str())};
    return basic;
}

std::optional<common::Point3> FileCoordinateSystems::inSinglePrecision(const FileGrid& grid,
                                                                      const common::Point3& basic,
                                                                      PlacementFault& fault) const
{
    const char* why = nullptr;
    const std::optional<common::Point3> single = singlePrecisionPoint(basic, why);
    if (!single)
        fault = {grid.line, common::cformat("GRID %d (CP %d): its position in basic coordinates %s", grid.id,
                                            grid.cp.value_or(cards_.defaultCp()), why)};
    return single;
}

std::optional<common::Point3> FileCoordinateSystems::basicPosition(const FileGrid& grid, PlacementFault& fault)
{
    const std::optional<common::Point3> basic = placed(grid, fault);
    return basic ? inSinglePrecision(grid, *basic, fault) : std::nullopt;
}

std::optional<GridPoint> FileCoordinateSystems::gridPoint(const FileGrid& grid, PlacementFault& fault)
{
    const std::optional<common::Point3> basic = placed(grid, fault);
    const std::optional<common::Point3> position = basic ? inSinglePrecision(grid, *basic, fault) : std::nullopt;
    if (!position)
        return std::nullopt;
    GridPoint point{grid.id, (*position)[0], (*position)[1], (*position)[2]};
    const int cd = grid.cd.value_or(cards_.defaultCd());
    if (cd <= 0)
        return point;
    // Taken at the unrounded position: a cylindrical system's directions turn
    // with it.
    std::string reason;
    const auto directions = placer_->componentDirections(cd, *basic, reason);
    if (!directions) {
        fault = {grid.line, common::cformat("GRID %d (CD %d): the directions of its displacements cannot be placed "
                                            "in basic coordinates: %s",
                                            grid.id, cd, reason.c_str())};
        return std::nullopt;
    }
    point.displacementDirections = *directions;
    return point;
}

bool FileCoordinateSystems::placeInBasic(Cord2rCard& card, std::size_t line, PlacementFault& fault)
{
    std::array<common::Point3, 3> points = {card.a, card.b, card.c};
    static const char* const names[] = {"A", "B", "C"};
    if (!placePoints(card.rid, points, names, common::cformat("CORD2R %d (RID %d)", card.cid, card.rid), line,
                     fault))
        return false;
    card.a = points[0];
    card.b = points[1];
    card.c = points[2];
    return true;
}

bool FileCoordinateSystems::placeInBasic(Caero1Card& card, std::size_t line, PlacementFault& fault)
{
    std::array<common::Point3, 2> points = {{{card.x1, card.y1, card.z1}, {card.x4, card.y4, card.z4}}};
    static const char* const names[] = {"1", "4"};
    if (!placePoints(card.cp, points, names, common::cformat("CAERO1 %d (CP %d)", card.eid, card.cp), line, fault))
        return false;
    card.x1 = points[0][0];
    card.y1 = points[0][1];
    card.z1 = points[0][2];
    card.x4 = points[1][0];
    card.y4 = points[1][1];
    card.z4 = points[1][2];
    return true;
}

bool FileCoordinateSystems::placePoints(int cid, std::span<common::Point3> points,
                                        std::span<const char* const> pointNames, const std::string& what,
                                        std::size_t line, PlacementFault& fault)
{
    std::vector<common::Point3> placed;
    for (std::size_t k = 0; k < points.size(); ++k) {
        std::string reason;
        const std::optional<common::Point3> basic = placer_->basicPoint(cid, points[k], reason);
        if (!basic) {
            fault = {line, what + " cannot be placed in basic coordinates: " + reason};
            return false;
        }
        const char* why = nullptr;
        const std::optional<common::Point3> single = singlePrecisionPoint(*basic, why);
        if (!single) {
            fault = {line, what + ": its point " + pointNames[k] + " in basic coordinates " + why};
            return false;
        }
        placed.push_back(*single);
    }
    std::copy(placed.begin(), placed.end(), points.begin());
    return true;
}

}  // namespace aero
