#include "common/coordinate_systems.h"

#include <cmath>
#include <numbers>

#include "common/text_format.h"

namespace common {

namespace {

Point3 operator+(const Point3& a, const Point3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Point3 operator-(const Point3& a, const Point3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Point3 operator*(double s, const Point3& a)
{
    return {s * a[0], s * a[1], s * a[2]};
}

Point3 cross(const Point3& a, const Point3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(const Point3& a)
{
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

bool isFinite(const Point3& a)
{
    return std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2]);
}

bool isThreePointCard(std::string_view card)
{
    return card == "CORD2R" || card == "CORD2C" || card == "CORD2S";
}

bool isThreeGridCard(std::string_view card)
{
    return card == "CORD1R" || card == "CORD1C" || card == "CORD1S";
}

// Moving and general systems: their axes are not known from the deck alone.
bool isUnplaceableCard(std::string_view card)
{
    return card == "CORD3G" || card == "CORD3R";
}

struct CosSin {
    double cos = 1.0;
    double sin = 0.0;
};

// Quarter turns are exact, so that a point given on an axis lands on it.
CosSin cosSinOfDegrees(double degrees)
{
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0.0)
        turn += 360.0;
    if (turn == 0.0)
        return {1.0, 0.0};
    if (turn == 90.0)
        return {0.0, 1.0};
    if (turn == 180.0)
        return {-1.0, 0.0};
    if (turn == 270.0)
        return {0.0, -1.0};
    const double radians = degrees * (std::numbers::pi / 180.0);
    return {std::cos(radians), std::sin(radians)};
}

// Far beyond any real model; keeps a crafted chain from exhausting the stack.
constexpr int maxDepth = 1000;

// Off the axis by less than this fraction of its distance from the origin, a
// point is taken to lie on it: a position rounded to single precision may miss
// the axis by that much, and would turn r and theta anywhere.
constexpr double onAxisFraction = 1e-6;

struct Axes {
    Point3 ex;
    Point3 ey;
    Point3 ez;
};

// The axes of a system with origin A, z axis towards B and x-z plane through C,
// all in basic coordinates.
std::optional<Axes> axesFromPoints(const Point3& a, const Point3& b, const Point3& c)
{
    const Point3 toB = b - a;
    const Point3 toC = c - a;
    const Point3 normal = cross(toB, toC);
    const double scale = length(toB) * length(toC);
    if (length(toB) == 0.0 || length(normal) <= 1e-12 * scale)
        return std::nullopt;
    const Point3 ez = (1.0 / length(toB)) * toB;
    const Point3 ey = (1.0 / length(normal)) * normal;
    // Points so far apart that their products overflow give no direction.
    if (!isFinite(ez) || !isFinite(ey))
        return std::nullopt;
    return Axes{cross(ey, ez), ey, ez};
}

}  // namespace

bool CoordinateSystemCards::reads(std::string_view cardName)
{
    return cardName == "GRDSET" || isThreePointCard(cardName) || isThreeGridCard(cardName)
           || isUnplaceableCard(cardName);
}

bool CoordinateSystemCards::read(const BulkCard& card, std::size_t line, std::string& error)
{
    if (card.name == "GRDSET") {
        if (defaultCp_) {
            error = card.name + ": the card is given more than once.";
            return false;
        }
        defaultCp_ = optionalCardId(card, 1, error);
        if (!defaultCp_)
            return false;
        // Any PS but blank or 0 constrains something; what is left to Nastran.
        defaultConstrained_ = !card.field(6).empty() && card.integer(6) != 0;
        const std::optional<int> cd = optionalCardId(card, 5, error);
        if (!cd)
            return false;
        defaultCd_ = *cd;
        return true;
    }
    CoordinateSystem system;
    system.card = card.name;
    system.line = line;
    // A CORD1x card defines one or two systems, each by its id and three GRIDs.
    const std::size_t systemsOnCard = isThreeGridCard(card.name) && !card.field(4).empty() ? 2 : 1;
    for (std::size_t k = 0; k < systemsOnCard; ++k) {
        const std::size_t first = 4 * k;
        const std::optional<int> cid = cardId(card, first, error);
        if (!cid)
            return false;
        system.id = *cid;
        if (isThreeGridCard(card.name)) {
            for (std::size_t g = 0; g < 3; ++g) {
                const std::optional<int> grid = cardId(card, first + 1 + g, error);
                if (!grid)
                    return false;
                system.grids[g] = *grid;
            }
        } else if (isThreePointCard(card.name)) {
            const std::optional<int> rid = optionalCardId(card, 1, error);
            if (!rid)
                return false;
            system.reference = *rid;
            for (std::size_t point = 0; point < 3; ++point) {
                for (std::size_t axis = 0; axis < 3; ++axis) {
                    const std::optional<double> value = cardReal(card, 2 + 3 * point + axis, error);
                    if (!value)
                        return false;
                    system.points[point][axis] = *value;
                }
            }
        }
        if (!add(system, error))
            return false;
    }
    return true;
}

bool CoordinateSystemCards::add(CoordinateSystem system, std::string& error)
{
    if (!ids_.insert(system.id).second) {
        error = cformat("coordinate system %d is defined twice.", system.id);
        return false;
    }
    systems_.push_back(std::move(system));
    return true;
}

Point3 GridPlacer::Frame::toBasic(const Point3& p) const
{
    Point3 local = p;
    if (form == Form::Cylindrical) {
        // r, theta (degrees), z
        const CosSin theta = cosSinOfDegrees(p[1]);
        local = {p[0] * theta.cos, p[0] * theta.sin, p[2]};
    } else if (form == Form::Spherical) {
        // r, theta from the z axis, phi about it (degrees)
        const CosSin theta = cosSinOfDegrees(p[1]);
        const CosSin phi = cosSinOfDegrees(p[2]);
        local = {p[0] * theta.sin * phi.cos, p[0] * theta.sin * phi.sin, p[0] * theta.cos};
    }
    return origin + local[0] * ex + local[1] * ey + local[2] * ez;
}

std::optional<std::array<Point3, 3>> GridPlacer::Frame::directionsAt(const Point3& basic) const
{
    if (form == Form::Rectangular)
        return std::array<Point3, 3>{ex, ey, ez};
    const Point3 d = basic - origin;
    const double x = d[0] * ex[0] + d[1] * ex[1] + d[2] * ex[2];
    const double y = d[0] * ey[0] + d[1] * ey[1] + d[2] * ey[2];
    const double z = d[0] * ez[0] + d[1] * ez[1] + d[2] * ez[2];
    const double fromAxis = std::hypot(x, y);
    if (fromAxis <= onAxisFraction * length(d))
        return std::nullopt;
    const double cosTheta = x / fromAxis;
    const double sinTheta = y / fromAxis;
    const Point3 radial = cosTheta * ex + sinTheta * ey;
    const Point3 turning = (-sinTheta) * ex + cosTheta * ey;
    if (form == Form::Cylindrical)
        return std::array<Point3, 3>{radial, turning, ez};
    // Spherical: theta from the z axis, phi (the cylindrical theta above) about it.
    const double r = length(d);
    const double sinPolar = fromAxis / r;
    const double cosPolar = z / r;
    return std::array<Point3, 3>{sinPolar * radial + cosPolar * ez,
                                 cosPolar * radial + (-sinPolar) * ez, turning};
}

GridPlacer::GridPlacer(std::span<const GridInSystem> grids,
                       std::span<const CoordinateSystem> systems)
    : grids_(grids), systems_(systems)
{
    for (std::size_t i = 0; i < systems.size(); ++i)
        systemIndex_.emplace(systems[i].id, i);
}

std::optional<Point3> GridPlacer::basicPosition(int gridId, std::string& reason)
{
    return basicPosition(gridId, reason, 0);
}

std::optional<Point3> GridPlacer::basicPosition(const GridInSystem& grid, std::string& reason)
{
    return place(grid, reason, 0);
}

std::string GridPlacer::unplaceableNature(int cid) const
{
    if (cid == 0)
        return {};
    const auto found = systemIndex_.find(cid);
    if (found == systemIndex_.end())
        return "undefined";
    const std::string& card = systems_[found->second].card;
    if (card == "CORD3G")
        return "general";
    if (isUnplaceableCard(card))
        return card;
    return {};
}

std::optional<Point3> GridPlacer::basicPoint(int cid, const Point3& point, std::string& reason)
{
    if (cid == 0)
        return point;
    const Frame* frame = system(cid, reason, 0);
    if (!frame)
        return std::nullopt;
    return frame->toBasic(point);
}

std::optional<std::array<Point3, 3>> GridPlacer::componentDirections(int cid, const Point3& at,
                                                                     std::string& reason)
{
    const Frame* frame = system(cid, reason, 0);
    if (!frame)
        return std::nullopt;
    const std::optional<std::array<Point3, 3>> directions = frame->directionsAt(at);
    if (!directions)
        reason = cformat("the point lies on the axis of coordinate system %d, where the directions "
                         "of its components are not defined",
                         cid);
    return directions;
}

std::optional<Point3> GridPlacer::basicPosition(int gridId, std::string& reason, int depth)
{
    // Most decks name no GRID by id (CORD1x does): the index waits for the first.
    if (gridIndex_.empty()) {
        gridIndex_.reserve(grids_.size());
        for (std::size_t i = 0; i < grids_.size(); ++i)
            gridIndex_.emplace(grids_[i].id, i);
    }
    const auto found = gridIndex_.find(gridId);
    if (found == gridIndex_.end()) {
        reason = cformat("GRID %d is not defined", gridId);
        return std::nullopt;
    }
    return place(grids_[found->second], reason, depth);
}

std::optional<Point3> GridPlacer::place(const GridInSystem& grid, std::string& reason, int depth)
{
    const Frame* frame = system(grid.cp, reason, depth + 1);
    if (!frame)
        return std::nullopt;
    const Point3 basic = frame->toBasic(grid.position);
    if (!isFinite(basic)) {
        reason = cformat("GRID %d lies beyond the range of numbers in basic coordinates", grid.id);
        return std::nullopt;
    }
    return basic;
}

// A system met again while it is being resolved closes a loop of references.
const GridPlacer::Frame* GridPlacer::system(int cid, std::string& reason, int depth)
{
    static const Frame basic;
    if (cid == 0)
        return &basic;
    SystemState& state = states_[cid];
    switch (state.state) {
    case State::Resolved:
        return &state.frame;
    case State::Failed:
        reason = state.reason;
        return nullptr;
    case State::Resolving:
        reason = cformat("coordinate system %d refers back to itself", cid);
        return nullptr;
    case State::Open:
        break;
    }
    std::optional<Frame> frame;
    const auto found = systemIndex_.find(cid);
    if (found == systemIndex_.end()) {
        reason = cformat("coordinate system %d is not defined", cid);
    } else if (depth > maxDepth) {
        reason = cformat("coordinate system %d lies more than %d references deep", cid, maxDepth);
    } else {
        state.state = State::Resolving;
        frame = buildSystem(systems_[found->second], reason, depth);
    }
    // `state` still refers to the entry: rehashing moves no element of an
    // unordered_map.
    state.state = frame ? State::Resolved : State::Failed;
    if (!frame) {
        state.reason = reason;
        return nullptr;
    }
    state.frame = *frame;
    return &state.frame;
}

std::optional<GridPlacer::Frame> GridPlacer::buildSystem(const CoordinateSystem& record,
                                                         std::string& reason, int depth)
{
    std::array<Point3, 3> points;
    if (isThreePointCard(record.card)) {
        const Frame* reference = system(record.reference, reason, depth + 1);
        if (!reference)
            return std::nullopt;
        for (std::size_t k = 0; k < 3; ++k)
            points[k] = reference->toBasic(record.points[k]);
    } else if (isThreeGridCard(record.card)) {
        for (std::size_t k = 0; k < 3; ++k) {
            const std::optional<Point3> point = basicPosition(record.grids[k], reason, depth + 1);
            if (!point)
                return std::nullopt;
            points[k] = *point;
        }
    } else {
        reason = cformat("coordinate system %d is a %s system", record.id, record.card.c_str());
        return std::nullopt;
    }
    const std::optional<Axes> axes = axesFromPoints(points[0], points[1], points[2]);
    if (!axes) {
        reason = cformat("the points of coordinate system %d define no axes", record.id);
        return std::nullopt;
    }
    Frame frame;
    frame.origin = points[0];
    frame.ex = axes->ex;
    frame.ey = axes->ey;
    frame.ez = axes->ez;
    if (record.card.ends_with('C'))
        frame.form = Form::Cylindrical;
    else if (record.card.ends_with('S'))
        frame.form = Form::Spherical;
    return frame;
}

std::string basicSystemField(int blankFieldSystem, std::size_t width)
{
    if (blankFieldSystem == 0)
        return std::string(width, ' ');
    return std::string(width - 1, ' ') + '0';
}

std::string unconstrainedField(bool blankFieldConstrained, std::size_t width)
{
    return basicSystemField(blankFieldConstrained ? 1 : 0, width);
}

std::string basicUnconstrainedTail(const GridFieldDefaults& defaults, std::size_t width)
{
    if (defaults.constrained)
        return basicSystemField(defaults.cd, width) + unconstrainedField(true, width);
    if (defaults.cd != 0)
        return basicSystemField(defaults.cd, width);
    return {};
}

}  // namespace common
