#include "nodehub3/core/basic_positions.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "common/text_format.h"

namespace nodehub3 {

namespace {

using Vec = std::array<double, 3>;

Vec operator+(const Vec& a, const Vec& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Vec operator-(const Vec& a, const Vec& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec operator*(double s, const Vec& a)
{
    return {s * a[0], s * a[1], s * a[2]};
}

Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(const Vec& a)
{
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

// A rectangular system: its origin and unit axes in basic coordinates.
struct Frame {
    Vec origin{0.0, 0.0, 0.0};
    Vec ex{1.0, 0.0, 0.0};
    Vec ey{0.0, 1.0, 0.0};
    Vec ez{0.0, 0.0, 1.0};

    Vec toBasic(const Vec& p) const { return origin + p[0] * ex + p[1] * ey + p[2] * ez; }
};

// Origin A, z axis towards B, x-z plane through C, all in basic coordinates.
std::optional<Frame> frameFromPoints(const Vec& a, const Vec& b, const Vec& c)
{
    const Vec toB = b - a;
    const Vec toC = c - a;
    const Vec normal = cross(toB, toC);
    const double scale = length(toB) * length(toC);
    if (length(toB) == 0.0 || length(normal) <= 1e-12 * scale)
        return std::nullopt;
    Frame frame;
    frame.origin = a;
    frame.ez = (1.0 / length(toB)) * toB;
    frame.ey = (1.0 / length(normal)) * normal;
    frame.ex = cross(frame.ey, frame.ez);
    return frame;
}

// Resolves each system and GRID once, on first demand; a system met again
// while it is being resolved closes a loop of references.
class Resolver {
public:
    explicit Resolver(const DeckContents& contents);

    // The GRID's basic position, or the reason it has none in `reason`.
    std::optional<Vec> gridPosition(int id, std::string& reason);

private:
    enum class State { Open, Resolving, Resolved, Failed };
    struct SystemState {
        State state = State::Open;
        Frame frame;
        std::string reason;
    };

    std::optional<Frame> system(int cid, std::string& reason, int depth);
    std::optional<Frame> buildSystem(const SystemRecord& record, std::string& reason, int depth);
    std::optional<Vec> gridPosition(int id, std::string& reason, int depth);

    // Far beyond any real model; keeps a crafted chain from exhausting the stack.
    static constexpr int maxDepth = 1000;

    const DeckContents& contents_;
    std::unordered_map<int, std::size_t> gridIndex_;
    std::unordered_map<int, std::size_t> systemIndex_;
    std::unordered_map<int, SystemState> states_;
};

Resolver::Resolver(const DeckContents& contents) : contents_(contents)
{
    for (std::size_t i = 0; i < contents.grids.size(); ++i)
        gridIndex_.emplace(contents.grids[i].id, i);
    for (std::size_t i = 0; i < contents.systems.size(); ++i)
        systemIndex_.emplace(contents.systems[i].id, i);
}

std::optional<Vec> Resolver::gridPosition(int id, std::string& reason)
{
    return gridPosition(id, reason, 0);
}

std::optional<Vec> Resolver::gridPosition(int id, std::string& reason, int depth)
{
    const auto found = gridIndex_.find(id);
    if (found == gridIndex_.end()) {
        reason = common::cformat("GRID %d is not defined", id);
        return std::nullopt;
    }
    const GridRecord& grid = contents_.grids[found->second];
    const std::optional<Frame> frame = system(grid.cp, reason, depth + 1);
    if (!frame)
        return std::nullopt;
    return frame->toBasic(grid.position);
}

std::optional<Frame> Resolver::system(int cid, std::string& reason, int depth)
{
    if (cid == 0)
        return Frame{};
    SystemState& state = states_[cid];
    switch (state.state) {
    case State::Resolved:
        return state.frame;
    case State::Failed:
        reason = state.reason;
        return std::nullopt;
    case State::Resolving:
        reason = common::cformat("coordinate system %d refers back to itself", cid);
        return std::nullopt;
    case State::Open:
        break;
    }
    std::optional<Frame> frame;
    const auto found = systemIndex_.find(cid);
    if (found == systemIndex_.end()) {
        reason = common::cformat("coordinate system %d is not defined", cid);
    } else if (depth > maxDepth) {
        reason = common::cformat("coordinate system %d lies more than %d references deep", cid,
                                 maxDepth);
    } else {
        state.state = State::Resolving;
        frame = buildSystem(contents_.systems[found->second], reason, depth);
    }
    state.state = frame ? State::Resolved : State::Failed;
    if (frame)
        state.frame = *frame;
    else
        state.reason = reason;
    return frame;
}

std::optional<Frame> Resolver::buildSystem(const SystemRecord& record, std::string& reason,
                                           int depth)
{
    std::array<Vec, 3> points;
    switch (record.kind) {
    case SystemKind::Curvilinear:
        reason = common::cformat("coordinate system %d is a %s system", record.id,
                                 record.card.c_str());
        return std::nullopt;
    case SystemKind::ThreePoints: {
        const std::optional<Frame> reference = system(record.reference, reason, depth + 1);
        if (!reference)
            return std::nullopt;
        for (std::size_t k = 0; k < 3; ++k)
            points[k] = reference->toBasic(record.points[k]);
        break;
    }
    case SystemKind::ThreeGrids:
        for (std::size_t k = 0; k < 3; ++k) {
            const std::optional<Vec> point = gridPosition(record.grids[k], reason, depth + 1);
            if (!point)
                return std::nullopt;
            points[k] = *point;
        }
        break;
    }
    const std::optional<Frame> frame = frameFromPoints(points[0], points[1], points[2]);
    if (!frame)
        reason = common::cformat("the points of coordinate system %d define no axes", record.id);
    return frame;
}

// What a system that is not rectangular is, by its card.
std::string curvilinearNature(const std::string& card)
{
    if (card.ends_with('C'))
        return "cylindrical";
    if (card.ends_with('S'))
        return "spherical";
    if (card == "CORD3G")
        return "general";
    return card;
}

// What the system `cid` is when that alone keeps its GRIDs unplaced.
std::string natureOfUnplaceable(const DeckContents& contents, int cid)
{
    const auto found = std::find_if(contents.systems.begin(), contents.systems.end(),
                                    [cid](const SystemRecord& s) { return s.id == cid; });
    if (found == contents.systems.end())
        return "undefined";
    if (found->kind == SystemKind::Curvilinear)
        return curvilinearNature(found->card);
    return {};
}

}  // namespace

std::string unplacedNodeText(const UnplacedNode& node)
{
    if (!node.cpNature.empty())
        return common::cformat("Node %d is defined in coordinate system %d (%s), which is not "
                               "placed.",
                               node.id, node.cp, node.cpNature.c_str());
    return common::cformat("Node %d is defined in coordinate system %d, which is not placed: "
                           "%s.",
                           node.id, node.cp, node.reason.c_str());
}

NodePlacement placeNodes(const DeckContents& contents)
{
    NodePlacement placement;
    Resolver resolver(contents);
    for (const GridRecord& grid : contents.grids) {
        std::string reason;
        const std::optional<Vec> position = resolver.gridPosition(grid.id, reason);
        if (position)
            placement.placed.push_back({grid.id, *position});
        else
            placement.unplaced.push_back(
                {grid.id, grid.cp, reason, natureOfUnplaceable(contents, grid.cp)});
    }
    const auto byId = [](const auto& a, const auto& b) { return a.id < b.id; };
    std::sort(placement.placed.begin(), placement.placed.end(), byId);
    std::sort(placement.unplaced.begin(), placement.unplaced.end(), byId);
    return placement;
}

}  // namespace nodehub3
