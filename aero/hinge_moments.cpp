#include "aero/hinge_moments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "aero/case_coefficients.h"
#include "aero/case_columns.h"
#include "aero/strip_adjustment.h"
#include "aero/unsteady_case_columns.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/model_lengths.h"

namespace aero {

namespace {

using namespace component;

constexpr int matchPassLimit = 100;
// Relative change of a factor in one pass below which the matching has
// settled, and distance of a scale from 1 below which a target is met.
constexpr double matchTolerance = 1e-10;
const char* const caption = "Hinge Moment";

struct HingeAxis {
    Point3 origin;
    Vec3 direction;
};

std::optional<double> sideSign(char side)
{
    if (side == 'l')
        return 1.0;
    if (side == 'r')
        return -1.0;
    return std::nullopt;
}

// The last card with the id, tagged as the surface's axis.
std::optional<HingeAxis> takeHingeAxis(AeroModelData& model, ComponentCode surface, int cardId)
{
    const auto card = std::find_if(model.cord2rCards.rbegin(), model.cord2rCards.rend(),
                                   [cardId](const Cord2rCard& c) { return c.cid == cardId; });
    if (card == model.cord2rCards.rend())
        return std::nullopt;
    const Vec3 ab = Vec3Math::subtract(card->b.data(), card->a.data());
    const Vec3 ac = Vec3Math::subtract(card->c.data(), card->a.data());
    const Vec3 normal = Vec3Math::cross(ab.data(), ac.data());
    const Vec3 n = Vec3Math::normalize(normal.data());
    card->hingeComponent = static_cast<std::int32_t>(surface);
    card->axis1 = {n.x, n.y, n.z};
    return HingeAxis{card->a, n};
}

// Sum of the moments of the surface's boxes on one side about the axis, each
// box's pressure given by cpOf(row); made a coefficient with the lever factor.
template <class CpOf>
double hingeCoefficient(const AeroModelData& model, ComponentCode surface, double sign, const HingeAxis& axis,
                        double chord, double area, alglib::ae_int_t rows, CpOf cpOf)
{
    const double sideLimit = positionTolerance(model);
    double h = 0.0;
    for (std::size_t i = 0; i < model.boxes.size() && static_cast<alglib::ae_int_t>(i) < rows; ++i) {
        const AeroBox& box = model.boxes[i];
        if (box.componentCode != surface || !(sign * box.centre[1] < sideLimit))
            continue;
        const Vec3 arm = Vec3Math::subtract(axis.origin.data(), box.quarterChordPoint.data());
        const Vec3 moment = Vec3Math::cross(arm.data(), box.normal.data());
        h += Vec3Math::dot(moment.data(), axis.direction.data()) * cpOf(static_cast<alglib::ae_int_t>(i)) * box.area;
    }
    const Vec3& n = axis.direction;
    return std::sqrt(n.y * n.y + n.z * n.z) * h / (chord * area);
}

std::optional<int> unsteadyDeflectionEntry(ComponentCode surface, std::uint32_t selectedCase)
{
    switch (surface) {
    case Aileron:
        // selectedCase is the Non Stationary tab's case, in the unsteady numbering.
        return selectedCase == unsteadycol::AileronSym ? unsteadycol::AileronSym : unsteadycol::AileronAsy;
    case Elevator: return unsteadycol::ElevatorSym;
    case Rudder: return unsteadycol::Rudder;
    case ElevatorTab: return unsteadycol::ElevatorTabSym;
    case RudderTab: return unsteadycol::RudderTab;
    default: return std::nullopt;
    }
}

// The surface or the tab in the matching: its case, target and factor.
struct FitMember {
    ComponentCode code;
    int caseColumn;
    std::optional<double> target;
    double factor;
    const char* row;   // the tab's row of its hinge moment
    const char* role;
};

// The hinge moment of surface and tab together on the left side, in a case.
struct MatchedHinge {
    AeroModelData& model;
    ComponentCode surface, tab;
    int card;
    double chord, area;

    double operator()(int caseColumn) const
    {
        return computeHingeMoment(model, tab, caseColumn, card, 'l', chord, area) +
               computeHingeMoment(model, surface, caseColumn, card, 'l', chord, area);
    }
};

// Each target against the moment reached, and the factors the WKK range holds.
void tellWhereTheFitEnded(AeroModelData& model, const MatchedHinge& hinge, std::span<const FitMember> members,
                          HingeMatch result)
{
    std::string reached, held;
    for (const FitMember& m : members) {
        if (!m.target)
            continue;
        common::appendFormat(reached, "%s%s %.4f reached for the target %.4f", reached.empty() ? "" : ", ", m.row,
                             hinge(m.caseColumn), *m.target);
        if (const std::size_t count = factorsAtWkkLimits(model, m.code, m.caseColumn))
            held += (held.empty() ? ", with " : " and ") + factorsAtWkkLimitsText(model, count, names[m.code]);
    }
    const std::string how = result == HingeMatch::PassLimit ? common::cformat("in %d passes", matchPassLimit)
                                                            : "inside the WKK range";
    model.ui->message(common::cformat("The hinge moments of the %s did not reach their targets %s: ",
                                      names[hinge.surface], how.c_str()) +
                          reached + held + ". The factors reached are kept.",
                      caption, common::MessageIcon::Warning);
}

void setFactors(AeroModelData& model, ComponentCode code, int firstCase, int secondCase, double factor)
{
    alglib::real_2d_array& f = model.correctionFactors;
    const int columns[] = {firstCase, firstCase + 1, secondCase, secondCase + 1};
    for (std::size_t i = 0; i < model.boxes.size() && static_cast<alglib::ae_int_t>(i) < f.rows(); ++i) {
        if (model.boxes[i].componentCode != code)
            continue;
        for (int c : columns)
            if (c >= 0 && c < f.cols())
                f[static_cast<alglib::ae_int_t>(i)][c] = factor;
    }
}

}  // namespace

double computeHingeMoment(AeroModelData& model, ComponentCode surface, int caseColumn, int hingeCardId, char side,
                          double chord, double area)
{
    const std::optional<double> sign = sideSign(side);
    if (!sign || chord == 0.0 || area == 0.0 || caseColumn < 0 || caseColumn >= model.correctedCp.cols())
        return 0.0;
    const std::optional<HingeAxis> axis = takeHingeAxis(model, surface, hingeCardId);
    if (!axis)
        return 0.0;
    return hingeCoefficient(model, surface, *sign, *axis, chord, area, model.correctedCp.rows(),
                            [&](alglib::ae_int_t i) { return model.correctedCp[i][caseColumn]; });
}

alglib::complex computeUnsteadyHingeMoment(AeroModelData& model, ComponentCode surface, int hingeCardId, char side,
                                           double chord, double area)
{
    const std::optional<double> sign = sideSign(side);
    const std::optional<int> entry = unsteadyDeflectionEntry(surface, model.selectedCase);
    if (!sign || !entry || chord == 0.0 || area == 0.0)
        return alglib::complex(0.0);
    const alglib::complex_2d_array& cp = model.correctedUnsteadyCp;
    const auto column = static_cast<alglib::ae_int_t>(unsteadyColumnIndex(model.modeCount, model.currentFrequency,
                                                                           static_cast<std::uint32_t>(*entry)));
    if (column >= cp.cols())
        return alglib::complex(0.0);
    const std::optional<HingeAxis> axis = takeHingeAxis(model, surface, hingeCardId);
    if (!axis)
        return alglib::complex(0.0);
    const double real = hingeCoefficient(model, surface, *sign, *axis, chord, area, cp.rows(),
                                         [&](alglib::ae_int_t i) { return cp[i][column].x; });
    const double imaginary = hingeCoefficient(model, surface, *sign, *axis, chord, area, cp.rows(),
                                              [&](alglib::ae_int_t i) { return cp[i][column].y; });
    return alglib::complex(real, imaginary);
}

HingeMatch matchHingeMoments(AeroModelData& model, ComponentCode surface, ComponentCode tab, int surfaceCase,
                             int tabCase, double surfaceFactor, double tabFactor,
                             std::optional<double> surfaceTarget, std::optional<double> tabTarget,
                             double& surfaceFactorOut, double& tabFactorOut, int hingeCardId, double chord,
                             double area)
{
    const MatchedHinge hinge{model, surface, tab, hingeCardId, chord, area};
    std::array<FitMember, 2> members = {{{surface, surfaceCase, surfaceTarget, surfaceFactor, "B2", "surface"},
                                         {tab, tabCase, tabTarget, tabFactor, "B3", "tab"}}};
    surfaceFactorOut = surfaceFactor;
    tabFactorOut = tabFactor;
    if (!surfaceTarget && !tabTarget)
        return HingeMatch::Converged;
    for (int pass = 1; pass <= matchPassLimit; ++pass) {
        // Both scales from the moments of before the pass.
        std::array<double, 2> scales{1.0, 1.0};
        for (std::size_t k = 0; k < members.size(); ++k) {
            const FitMember& m = members[k];
            if (!m.target)
                continue;
            const double h = hinge(m.caseColumn);
            if (h == 0.0) {
                model.ui->message(common::cformat("The hinge moment of the %s case is 0 (no boxes, no pressure or "
                                                  "no CORD2R %d): the matching stopped at pass %d.",
                                                  m.role, hingeCardId, pass),
                                  caption, common::MessageIcon::Warning);
                return HingeMatch::ZeroHingeMoment;
            }
            scales[k] = *m.target / h;
        }
        // The first pass writes the start factors, which the boxes need not hold.
        bool moved = pass == 1, met = true;
        for (std::size_t k = 0; k < members.size(); ++k) {
            FitMember& m = members[k];
            if (!m.target)
                continue;
            const double next = std::min(std::max(m.factor * scales[k], model.wkkRangeMin), model.wkkRangeMax);
            moved = moved || std::fabs(next - m.factor) > matchTolerance * std::fabs(m.factor);
            met = met && std::fabs(scales[k] - 1.0) <= matchTolerance;
            m.factor = next;
            setFactors(model, m.code, surfaceCase, tabCase, m.factor);
        }
        applyCorrectionFactors(model);
        surfaceFactorOut = members[0].factor;
        tabFactorOut = members[1].factor;
        if (!moved) {
            if (met)
                return HingeMatch::Converged;
            tellWhereTheFitEnded(model, hinge, members, HingeMatch::HeldAtLimit);
            return HingeMatch::HeldAtLimit;
        }
    }
    tellWhereTheFitEnded(model, hinge, members, HingeMatch::PassLimit);
    return HingeMatch::PassLimit;
}

}  // namespace aero
