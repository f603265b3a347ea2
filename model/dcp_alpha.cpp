#include "model/dcp_alpha.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/aero_model_data.h"

namespace aero {

namespace {

const char* const caption = "CFD";

// Degrees per radian as the single-precision constant of the reference data,
// not 180 / pi, so that derivatives agree with those made before.
constexpr double degreesPerRadian = static_cast<double>(57.295826f);

constexpr double notAvailable = std::numeric_limits<double>::quiet_NaN();

std::string list(const std::vector<std::size_t>& indices)
{
    std::string text;
    for (std::size_t k = 0; k < indices.size(); ++k)
        text += (k == 0 ? "" : ", ") + std::to_string(indices[k]);
    return text;
}

bool usable(const DcpAlphaPair& pair, std::size_t results)
{
    return pair.firstResult >= 0 && pair.secondResult >= 0 &&
           static_cast<std::size_t>(pair.firstResult) < results &&
           static_cast<std::size_t>(pair.secondResult) < results && pair.angleStep != 0.0 &&
           std::isfinite(pair.angleStep);
}

// The value of a pair at one station, or not available when the point lacks
// one of the two results.
double dcpAlpha(const DcpAlphaPair& pair, const CutPoint& p)
{
    if (!usable(pair, p.values.size()))
        return notAvailable;
    const double first = p.values[static_cast<std::size_t>(pair.firstResult)];
    const double second = p.values[static_cast<std::size_t>(pair.secondResult)];
    return (second - first) * degreesPerRadian / pair.angleStep;
}

double valueAt(const CutPoint& p, std::size_t j)
{
    return j < p.values.size() ? p.values[j] : notAvailable;
}

// Lift that is no more than rounding of the distribution's own size leaves the
// centre of pressure undefined.
constexpr double negligibleLift = 1e-9;

bool hasLift(double area, double magnitude)
{
    return std::fabs(area) > negligibleLift * magnitude;
}

struct Integral {
    double area = 0.0;
    double centreOfPressure = notAvailable;  // percent of the sampled chord
};

// Trapezoids between the stations. The moment of a trapezoid is that of its
// linear distribution, x_i (a + b) dx / 2 + dx^2 (a + 2b) / 6, which needs no
// centroid and so holds where a + b = 0.
Integral integrate(const std::vector<CutPoint>& s, std::size_t j)
{
    Integral result;
    double moment = 0.0;
    double magnitude = 0.0;  // integral of |dCP/alpha|
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const double a = valueAt(s[i], j);
        const double b = valueAt(s[i + 1], j);
        const double dx = s[i + 1].x - s[i].x;
        result.area += (b + a) * dx / 2;
        moment += s[i].x * (a + b) * dx / 2 + dx * dx * (a + 2 * b) / 6;
        magnitude += (std::fabs(a) + std::fabs(b)) * std::fabs(dx) / 2;
    }
    if (hasLift(result.area, magnitude) && std::isfinite(moment) && s.back().x != s.front().x)
        result.centreOfPressure = 100 * (moment / result.area - s.front().x) / (s.back().x - s.front().x);
    return result;
}

// Result values per station, from the first station there is; none without.
std::optional<std::size_t> resultCount(const std::vector<std::vector<CutPoint>>& sections)
{
    for (const auto& section : sections) {
        if (!section.empty())
            return section.front().values.size();
    }
    return std::nullopt;
}

}  // namespace

bool addDcpAlphaPair(AeroModelData& model, std::int32_t firstResult, std::int32_t secondResult,
                     float angleStep)
{
    if (firstResult < 0 || secondResult < 0) {
        model.ui->message("Choose both result files of the dCP/alpha pair from the list of CFD files.",
                          caption, common::MessageIcon::Warning);
        return false;
    }
    if (angleStep == 0.0f || !std::isfinite(angleStep)) {
        model.ui->message("The angle step of a dCP/alpha pair must be a number other than zero.", caption,
                          common::MessageIcon::Warning);
        return false;
    }
    model.dcpAlphaPairs.push_back({firstResult, secondResult, static_cast<double>(angleStep)});
    return true;
}

bool removeDcpAlphaPair(AeroModelData& model, std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= model.dcpAlphaPairs.size())
        return false;
    model.dcpAlphaPairs.erase(model.dcpAlphaPairs.begin() + index);
    return true;
}

void computeDcpAlpha(AeroModelData& model)
{
    std::vector<std::vector<CutPoint>> sections;
    sections.reserve(model.resampledSections.size());
    for (const std::vector<CutPoint>& resampled : model.resampledSections) {
        std::vector<CutPoint> section;
        section.reserve(resampled.size());
        for (const CutPoint& p : resampled) {
            CutPoint q{p.x, p.y, p.z, {}};
            q.values.reserve(model.dcpAlphaPairs.size());
            for (const DcpAlphaPair& pair : model.dcpAlphaPairs)
                q.values.push_back(dcpAlpha(pair, p));
            section.push_back(std::move(q));
        }
        sections.push_back(std::move(section));
    }
    model.dcpAlphaSections = std::move(sections);

    const std::optional<std::size_t> results = resultCount(model.resampledSections);
    if (!results)
        return;
    std::vector<std::size_t> unusable;
    for (std::size_t k = 0; k < model.dcpAlphaPairs.size(); ++k) {
        if (!usable(model.dcpAlphaPairs[k], *results))
            unusable.push_back(k);
    }
    if (!unusable.empty())
        model.ui->message("The dCP/alpha pairs " + list(unusable) +
                              " name result files that were not read (" + std::to_string(*results) +
                              " were): their values are not available.",
                          caption, common::MessageIcon::Warning);
}

void buildDcpAlphaCurves(AeroModelData& model)
{
    std::array<std::vector<CutPoint>, 2> curves;
    std::vector<std::size_t> withoutLift;
    for (std::size_t s = 0; s < model.dcpAlphaSections.size(); ++s) {
        const std::vector<CutPoint>& section = model.dcpAlphaSections[s];
        if (section.empty())
            continue;
        const CutPoint& first = section.front();
        CutPoint lift{first.x, first.y, first.z, {}};
        CutPoint centre{first.x, first.y, first.z, {}};
        bool liftless = false;
        for (std::size_t j = 0; j < first.values.size(); ++j) {
            const Integral integral = integrate(section, j);
            lift.values.push_back(integral.area);
            centre.values.push_back(integral.centreOfPressure);
            liftless = liftless || (std::isnan(integral.centreOfPressure) && std::isfinite(integral.area));
        }
        if (liftless)
            withoutLift.push_back(s);
        curves[0].push_back(std::move(lift));
        curves[1].push_back(std::move(centre));
    }
    model.dcpAlphaCurves = std::move(curves);
    if (!withoutLift.empty())
        model.ui->message("The sections of planes " + list(withoutLift) +
                              " have no dCP/alpha lift for some pair: their centre of pressure is not "
                              "available.",
                          caption, common::MessageIcon::Warning);
}

}  // namespace aero
