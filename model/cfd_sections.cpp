#include "model/cfd_sections.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <libalglib/interpolation.h>

#include "model/aero_model_data.h"
#include "model/strips.h"

namespace aero {

namespace {

const char* const caption = "CFD";
constexpr int meanLineBins = 10;

enum class Problem {
    NoPoints,
    OneStation,     // every point at one x: no mean line through them
    SmallSurface,   // fewer than two points on a surface
    NoOverlap,      // the surfaces share no stretch of x
    NoSegment,      // a station fell outside a surface's segments
    NoLeadingEdge,  // no box's leading edge crosses the plane (the section is kept)
};

const char* describe(Problem problem)
{
    switch (problem) {
    case Problem::NoPoints:
        return "the plane does not cut the CFD surface";
    case Problem::OneStation:
        return "all points of the cut lie at one x";
    case Problem::SmallSurface:
        return "a surface of the cut has fewer than two points";
    case Problem::NoOverlap:
        return "the two surfaces do not overlap along x";
    case Problem::NoSegment:
        return "a station falls outside the points of a surface";
    case Problem::NoLeadingEdge:
        return "no box of the selected component has its leading edge in the plane; the "
               "stations take the y and z of the section's leading point";
    }
    return "";
}

// The planes that met each problem, told to the user in one message.
class ProblemReport {
public:
    void add(Problem problem, std::size_t plane) { planes_[problem].push_back(plane); }

    void tell(const AeroModelData& model, const char* intro) const
    {
        if (planes_.empty())
            return;
        std::string text = intro;
        for (const auto& [problem, planes] : planes_) {
            text += "\n- planes";
            for (std::size_t k = 0; k < planes.size(); ++k)
                text += (k == 0 ? " " : ", ") + std::to_string(planes[k]);
            text += std::string(": ") + describe(problem) + ".";
        }
        model.ui->message(text, caption, common::MessageIcon::Warning);
    }

private:
    std::map<Problem, std::vector<std::size_t>> planes_;
};

// The first point of smallest x and the first point of largest x.
std::pair<const CutPoint*, const CutPoint*> chordEnds(const std::vector<CutPoint>& cut)
{
    const CutPoint* leading = &cut.front();
    const CutPoint* trailing = &cut.front();
    for (const CutPoint& p : cut) {
        if (p.x < leading->x)
            leading = &p;
        if (p.x > trailing->x)
            trailing = &p;
    }
    return {leading, trailing};
}

// Leading point, the mean positions of the points in each of ten equal chordwise
// bins (bounds and end points excluded; empty bins left out), trailing point.
std::vector<CutPoint> meanLine(const std::vector<CutPoint>& cut)
{
    const auto [leading, trailing] = chordEnds(cut);
    const double l = leading->x, t = trailing->x;
    std::vector<CutPoint> line{{leading->x, leading->y, leading->z, {}}};
    for (int k = 0; k < meanLineBins; ++k) {
        const double low = l + k * (t - l) / meanLineBins;
        const double high = l + (k + 1) * (t - l) / meanLineBins;
        CutPoint sum;
        int count = 0;
        for (const CutPoint& p : cut) {
            if (p.x > low && p.x < high) {
                sum.x += p.x;
                sum.y += p.y;
                sum.z += p.z;
                ++count;
            }
        }
        if (count > 0)
            line.push_back({sum.x / count, sum.y / count, sum.z / count, {}});
    }
    line.push_back({trailing->x, trailing->y, trailing->z, {}});
    return line;
}

// z of the mean line as a cubic spline of x, or nothing when its stations do
// not increase strictly.
std::optional<alglib::spline1dinterpolant> meanLineSpline(const std::vector<CutPoint>& line)
{
    for (std::size_t k = 1; k < line.size(); ++k) {
        if (!(line[k].x > line[k - 1].x))
            return std::nullopt;
    }
    std::vector<double> x, z;
    for (const CutPoint& p : line) {
        x.push_back(p.x);
        z.push_back(p.z);
    }
    try {
        alglib::real_1d_array xs, zs;
        xs.setcontent(static_cast<alglib::ae_int_t>(x.size()), x.data());
        zs.setcontent(static_cast<alglib::ae_int_t>(z.size()), z.data());
        alglib::spline1dinterpolant spline;
        alglib::spline1dbuildcubic(xs, zs, spline);
        return spline;
    } catch (const alglib::ap_error&) {
        return std::nullopt;
    }
}

// Exchange sort by x; points of equal x keep the order this sort leaves them in.
void orderByX(std::vector<CutPoint>& points)
{
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            if (points[j].x < points[i].x)
                std::swap(points[i], points[j]);
        }
    }
}

std::optional<Problem> splitCut(const std::vector<CutPoint>& cut, bool vertical, std::vector<CutPoint>& upper,
                                std::vector<CutPoint>& lower)
{
    if (cut.empty())
        return Problem::NoPoints;
    if (vertical) {
        for (const CutPoint& p : cut)
            (p.y > 0.0 ? upper : lower).push_back(p);
    } else {
        const std::optional<alglib::spline1dinterpolant> spline = meanLineSpline(meanLine(cut));
        if (!spline)
            return Problem::OneStation;
        for (const CutPoint& p : cut)
            (p.z > alglib::spline1dcalc(*spline, p.x) ? upper : lower).push_back(p);
    }
    orderByX(upper);
    orderByX(lower);
    if (upper.size() < 2 || lower.size() < 2)
        return Problem::SmallSurface;
    return std::nullopt;
}

// y and z where the plane of cut c crosses the leading edge (corner 1 to corner
// 4) of the first box of the selected component that it crosses.
std::optional<std::pair<double, double>> leadingEdgeInPlane(const AeroModelData& model, std::size_t c)
{
    if (c >= model.cutPlanes.size())
        return std::nullopt;
    const CutPlane& plane = model.cutPlanes[c];
    double points[9];
    std::copy(plane.p1.begin(), plane.p1.end(), points);
    std::copy(plane.p2.begin(), plane.p2.end(), points + 3);
    std::copy(plane.p3.begin(), plane.p3.end(), points + 6);
    for (const AeroBox& box : model.boxes) {
        double t = 0.0;
        if (box.componentCode == model.selectedComponent &&
            Vec3Math::segmentCrossesTrianglePlane(points, box.corner1.data(), box.corner4.data(), t))
            return std::pair{box.corner1[1] + (box.corner4[1] - box.corner1[1]) * t,
                             box.corner1[2] + (box.corner4[2] - box.corner1[2]) * t};
    }
    return std::nullopt;
}

// The values of a surface at x, interpolated on the segment that starts at or
// before x, times the cosine of the segment's slope in the x-y plane.
std::optional<std::vector<double>> sample(const std::vector<CutPoint>& surface, double x)
{
    for (std::size_t i = 0; i + 1 < surface.size(); ++i) {
        const CutPoint& a = surface[i];
        const CutPoint& b = surface[i + 1];
        if (!(a.x <= x && x < b.x))
            continue;
        const double dx = b.x - a.x;
        const double slopeCosine = std::cos(std::atan((b.y - a.y) / dx));
        std::vector<double> values(std::min(a.values.size(), b.values.size()));
        for (std::size_t j = 0; j < values.size(); ++j)
            values[j] = ((b.values[j] - a.values[j]) * (x - a.x) / dx + a.values[j]) * slopeCosine;
        return values;
    }
    return std::nullopt;
}

// Whether the surfaces share a stretch of x, where the stations lie.
bool overlap(const std::vector<CutPoint>& upper, const std::vector<CutPoint>& lower)
{
    return std::max(upper.front().x, lower.front().x) < std::min(upper.back().x, lower.back().x);
}

std::optional<Problem> resample(const std::vector<CutPoint>& upper, const std::vector<CutPoint>& lower,
                                double y, double z, std::vector<CutPoint>& section)
{
    const double xs = std::max(upper.front().x, lower.front().x);
    const double xe = std::min(upper.back().x, lower.back().x);
    for (std::size_t k = 1; k <= resampledStationCount; ++k) {
        const double x = xs + k * (xe - xs) / (resampledStationCount + 1.0);
        const auto up = sample(upper, x);
        const auto low = sample(lower, x);
        if (!up || !low) {
            section.clear();
            return Problem::NoSegment;
        }
        CutPoint point{x, y, z, std::vector<double>(std::min(up->size(), low->size()))};
        for (std::size_t j = 0; j < point.values.size(); ++j)
            point.values[j] = (*low)[j] - (*up)[j];
        section.push_back(std::move(point));
    }
    return std::nullopt;
}

}  // namespace

void buildCutSections(AeroModelData& model)
{
    const bool vertical = isVerticalComponent(model.selectedComponent);
    std::vector<std::vector<CutPoint>> sectionsA, sectionsB;
    ProblemReport problems;
    for (std::size_t c = 0; c < model.cutPolylines.size(); ++c) {
        std::vector<CutPoint> upper, lower;
        if (const auto problem = splitCut(model.cutPolylines[c], vertical, upper, lower)) {
            problems.add(*problem, c);
            upper.clear();
            lower.clear();
        }
        sectionsA.push_back(std::move(upper));
        sectionsB.push_back(std::move(lower));
        model.ui->progressStep();
    }
    model.cutSectionsA = std::move(sectionsA);
    model.cutSectionsB = std::move(sectionsB);
    problems.tell(model, "Some cuts gave no foil section and were left empty:");
}

void resampleCutSections(AeroModelData& model)
{
    const std::size_t cuts = std::max(model.cutSectionsA.size(), model.cutSectionsB.size());
    const std::vector<CutPoint> none;
    std::vector<std::vector<CutPoint>> resampled;
    ProblemReport problems;
    for (std::size_t c = 0; c < cuts; ++c) {
        const std::vector<CutPoint>& upper = c < model.cutSectionsA.size() ? model.cutSectionsA[c] : none;
        const std::vector<CutPoint>& lower = c < model.cutSectionsB.size() ? model.cutSectionsB[c] : none;
        std::vector<CutPoint> section;
        if (upper.size() < 2 || lower.size() < 2) {
            // Sections already left empty were reported when they were built.
            if (!upper.empty() || !lower.empty())
                problems.add(Problem::SmallSurface, c);
        } else if (!overlap(upper, lower)) {
            problems.add(Problem::NoOverlap, c);
        } else {
            auto leadingEdge = leadingEdgeInPlane(model, c);
            if (!leadingEdge) {
                problems.add(Problem::NoLeadingEdge, c);
                const CutPoint& first = upper.front().x <= lower.front().x ? upper.front() : lower.front();
                leadingEdge = std::pair{first.y, first.z};
            }
            if (const auto problem = resample(upper, lower, leadingEdge->first, leadingEdge->second, section))
                problems.add(*problem, c);
        }
        resampled.push_back(std::move(section));
        model.ui->progressStep();
    }
    model.resampledSections = std::move(resampled);
    problems.tell(model, "Resampling the foil sections:");
}

}  // namespace aero
