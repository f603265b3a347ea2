#include "panel/free_free_trim.h"

#include <cmath>

namespace aero {

namespace {

constexpr double firstAlphaStep = 0.001745;  // about 0.1 degree
constexpr double firstDeltaStep = 0.0001;
constexpr double alphaRestartStep = 0.0001;

void rememberAlpha(FreeFreeTrim& trim, float lift, float moment)
{
    trim.previousAlpha = trim.alpha;
    trim.previousLift = lift;
    trim.previousMoment = moment;
}

void rememberDelta(FreeFreeTrim& trim, float lift, float moment)
{
    trim.previousDelta = trim.delta;
    trim.previousLift = lift;
    trim.previousMoment = moment;
}

// Up when the weight exceeds the lift.
double towardsWeight(double step, double weight, float lift)
{
    return weight > lift ? step : -step;
}

TrimRotation turnAlpha(FreeFreeTrim& trim, double change)
{
    trim.alpha += change;
    return {TrimAxis::AngleOfAttack, change};
}

TrimRotation turnElevator(FreeFreeTrim& trim, double change)
{
    trim.delta += change;
    return {TrimAxis::Elevator, change};
}

}  // namespace

TrimRotation nextTrimStep(FreeFreeTrim& trim, float lift, float moment, double weight)
{
    const double liftError = std::fabs((lift - weight) / weight);
    const bool liftMet = !(liftError > liftTolerance);
    const bool momentMet = !(std::fabs(moment) > momentTolerance);

    if (!trim.angleConverged) {
        if (liftMet) {
            trim.angleConverged = true;
            trim.elevatorConverged = false;
        } else {
            const bool secant = trim.previousLift != 0.0f && trim.previousLift != lift;
            const double change = secant ? (weight - lift) * (trim.previousAlpha - trim.alpha) /
                                               (double(trim.previousLift) - lift)
                                         : towardsWeight(firstAlphaStep, weight, lift);
            rememberAlpha(trim, lift, moment);
            return turnAlpha(trim, change);
        }
    }
    if (!trim.elevatorConverged) {
        if (momentMet) {
            trim.elevatorConverged = true;
        } else {
            const bool first = trim.previousMoment == 0.0f || trim.delta == 0.0;
            const bool secant = !first && trim.previousMoment != moment;
            const double change = secant ? (0.0 - moment) * (trim.previousDelta - trim.delta) /
                                               (double(trim.previousMoment) - moment)
                                         : (moment < 0.0f ? -firstDeltaStep : firstDeltaStep);
            rememberDelta(trim, lift, moment);
            return turnElevator(trim, change);
        }
    }
    if (!liftMet) {
        // The elevator has spoiled the lift: trim the angle again.
        trim.angleConverged = false;
        trim.converged = false;
        rememberAlpha(trim, lift, moment);
        return turnAlpha(trim, towardsWeight(alphaRestartStep, weight, lift));
    }
    trim.converged = true;
    return {};
}

}  // namespace aero
