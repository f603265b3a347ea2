#pragma once
// The trim of a "Free Free" run between two passes, as a state machine of
// plain values: from the lift and pitching moment of the pass just made it
// decides which group of the mesh turns next, and by how much, to bring the
// lift to the weight and the pitching moment to zero. First the angle of attack
// is trimmed, then the elevator; if the elevator spoils the lift again, the
// angle starts over.

namespace aero {

struct FreeFreeTrim {
    bool angleConverged = false;
    bool elevatorConverged = true;
    bool converged = false;
    double alpha = 0.0;
    double previousAlpha = 0.0;
    double delta = 0.0;  // elevator
    double previousDelta = 0.0;
    float previousLift = 0.0f;
    float previousMoment = 0.0f;
};

enum class TrimAxis { None, AngleOfAttack, Elevator };

// A change of angle (radians) about one axis; at most one per pass.
struct TrimRotation {
    TrimAxis axis = TrimAxis::None;
    double angle = 0.0;
};

// Tolerances: relative on the lift, absolute on the moment (in the units of
// the loads).
inline constexpr double liftTolerance = 0.001;
inline constexpr double momentTolerance = 0.01;

// One trim step after a pass with lift `lift` (force z) and pitching moment
// `moment` (moment y) against the weight `weight`. Secant steps whose two
// passes gave the same lift (or moment) fall back to the first fixed step.
// Sets trim.converged when both tolerances are met.
TrimRotation nextTrimStep(FreeFreeTrim& trim, float lift, float moment, double weight);

}  // namespace aero
