#pragma once
// A generalized reduced-gradient minimiser: a smooth objective under equality
// constraints and simple bounds, everything evaluated through one callback. The
// first `independentCount` variables move freely along the reduced gradient;
// the next `dependentCount` (one per constraint) follow so that the
// constraints keep holding.

#include <functional>

#include "ponderel/core/dense_rows.h"

namespace ponderel {

class ReducedGradientOptimizer {
public:
    // The callback reads the variables from `x` of the optimizer it is given.
    // kind 0: set the start point into x and the bounds into upperBound and
    // lowerBound (its result is ignored); kind 1: the objective f(x); kind 2 + i:
    // equality constraint i, wanted h_i(x) = 0.
    using ObjectiveFunction = std::function<double(ReducedGradientOptimizer&, int kind)>;

    enum class Stop {
        Converged,         // every entry of the reduced gradient within tolerance
        IterationLimit,    // maxIterations done
        SingularJacobian,  // the constraints' derivatives by the dependent variables
        NoDescent,         // no step along the direction, however short, lowered the
                           // objective with the constraints met again
        NoObjective,
    };

    int variableCount = 4;
    int independentCount = 2;
    int dependentCount = 1;
    double derivativeStep = 1e-4;
    double initialStep = 0.6;
    double tolerance = 1e-4;
    int maxIterations = 100;
    int iteration = 0;
    ObjectiveFunction objective;

    std::vector<double> x;
    std::vector<double> xBase;
    std::vector<double> stepIndependent;
    std::vector<double> stepDependent;
    DoubleRows jacobianDependent;    // B
    DoubleRows jacobianIndependent;  // A
    DoubleRows inverseB;
    DoubleRows reducedMatrix;  // C = B^-1 A
    std::vector<double> gradIndependent;
    std::vector<double> gradDependent;
    std::vector<double> reducedGradient;
    std::vector<double> direction;
    std::vector<double> directionDependent;
    std::vector<double> upperBound;
    std::vector<double> lowerBound;
    std::vector<double> stepRatio;
    double stepLength = 0.0;

    void allocateArrays();
    void freeArrays();

    // Minimises from the callback's start point; the variables hold the last
    // feasible point reached, whatever the stop.
    Stop run();

    // Five-point central difference of objective(x, kind) by x[index]; x is
    // left as it was.
    double derivative(int kind, int index);

    // Sets stepLength from three values along (direction, directionDependent)
    // from the current point with the trial step initialStep: the minimum of the
    // parabola through them, or half the trial step. The start point is kept in
    // xBase; the variables are left at the full trial step.
    void lineSearch();

    // A value of constraint i's dependent variable for which the constraint
    // holds, by Newton's iteration from 0.1; nullopt when it does not converge
    // in 200 steps or the derivative stays zero.
    std::optional<double> solveDependent(int constraint);

private:
    double evaluate(int kind) { return objective(*this, kind); }
    // x = xBase + step (direction, directionDependent).
    void moveAlong(double step);
    // Brings every constraint back within 0.001; false when that fails.
    bool restoreFeasibility();
    // From xBase along the directions by stepLength, halved until the
    // constraints can be met again and the objective is no higher than at
    // xBase. False, with the variables back at xBase, when no step does.
    bool takeDescentStep();
};

// Hock-Schittkowski problem 26 in three variables: minimise
// (x0 - x1)^2 + (x1 - x2)^4 subject to x0 (1 + x1^2) + x2^4 - 3 = 0, from
// (-2.6, 2, 2) within -3 .. 3. The optimum is 0 at (1, 1, 1).
double testObjective(ReducedGradientOptimizer& optimizer, int kind);

}  // namespace ponderel
