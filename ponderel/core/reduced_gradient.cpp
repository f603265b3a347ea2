/*
 * Minimises an objective under equality constraints by the generalized reduced-gradient method.
 * run() first asks the callback for the start point and bounds. Each iteration then takes
 * five-point derivatives, inverts the dependent-variable Jacobian B with givensInverse and forms
 * the reduced gradient from C = B^-1 A. The step runs along minus that gradient, with the
 * dependent variables moving by −C times it, as far as the nearest bound. lineSearch fits a
 * parabola along that step, and takeDescentStep halves the step until Newton solves restore the
 * constraints without raising the objective. All arrays live in the optimizer; run sizes them
 * first and clears all but x at the end.
 */
#include "ponderel/core/reduced_gradient.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ponderel {

namespace {

// After a step, restoreFeasibility re-solves any constraint whose absolute value exceeds this.
constexpr double feasibilityTolerance = 0.001;
// A Newton solve of the dependent variable lands within its own 1e-5 step, so
// a constraint still off after this many solves will not be met.
constexpr int restorationPasses = 20;
// Newton iterations allowed per solveDependent call before it gives up with nullopt.
constexpr int newtonSteps = 200;
// The parabola of the line search is fitted over the whole way to the nearest
// bound and can overshoot a narrow valley; the step is halved until the
// restored point lies lower, this many times at most.
constexpr int stepHalvings = 30;

// The step along d at which x reaches its bound; unbounded for d = 0.
double ratioToBound(double x, double d, double upper, double lower)
{
    // Positive d heads for the upper bound, negative d for the lower; e.g. x = 1, d = −0.5, lower
    // = −3 gives (−3 − 1)/−0.5 = 8.
    if (d > 0.0)
        return (upper - x) / d;
    if (d < 0.0)
        return (lower - x) / d;
    return std::numeric_limits<double>::infinity();
}

}  // namespace

// Sizes every work array from the counts and zeroes it; x, the bounds and stepRatio take
// variableCount entries, but only the first independentCount + dependentCount are stepped.
void ReducedGradientOptimizer::allocateArrays()
{
    const std::size_t n = std::size_t(variableCount);
    const std::size_t nI = std::size_t(independentCount);
    const std::size_t nD = std::size_t(dependentCount);
    x.assign(n, 0.0);
    xBase.assign(n, 0.0);
    stepIndependent.assign(nI, 0.0);
    stepDependent.assign(nD, 0.0);
    jacobianDependent = zeroRows<double>(nD, nD);
    jacobianIndependent = zeroRows<double>(nD, nI);
    inverseB = zeroRows<double>(nD, nD);
    reducedMatrix = zeroRows<double>(nD, nI);
    gradIndependent.assign(nI, 0.0);
    gradDependent.assign(nD, 0.0);
    reducedGradient.assign(nI, 0.0);
    direction.assign(nI, 0.0);
    directionDependent.assign(nD, 0.0);
    upperBound.assign(n, 0.0);
    lowerBound.assign(n, 0.0);
    stepRatio.assign(n, 0.0);
}

void ReducedGradientOptimizer::freeArrays()
{
    // The variables stay: they are the result of the run.
    for (std::vector<double>* v : {&xBase, &stepIndependent, &stepDependent, &gradIndependent,
                                   &gradDependent, &reducedGradient, &direction,
                                   &directionDependent, &upperBound, &lowerBound, &stepRatio})
        v->clear();
    for (DoubleRows* m : {&jacobianDependent, &jacobianIndependent, &inverseB, &reducedMatrix})
        m->clear();
}

ReducedGradientOptimizer::Stop ReducedGradientOptimizer::run()
{
    // This check comes before allocation, so a run without a callback touches no array.
    if (!objective)
        return Stop::NoObjective;
    const int nI = independentCount;
    const int nD = dependentCount;
    allocateArrays();
    // The defaults are set before kind 0 runs, so the callback may narrow them; any bound it
    // leaves stays at ±1000.
    std::fill(upperBound.begin(), upperBound.end(), 1000.0);
    std::fill(lowerBound.begin(), lowerBound.end(), -1000.0);
    evaluate(0);

    Stop stop = Stop::IterationLimit;
    while (iteration < maxIterations) {
        // These loops fill the objective's gradient, independent part then dependent part, and the
        // constraint Jacobian split into A (by independent) and B (by dependent). Each entry costs
        // four evaluations.
        for (int i = 0; i < nI; ++i)
            gradIndependent[std::size_t(i)] = derivative(1, i);
        for (int i = 0; i < nD; ++i)
            gradDependent[std::size_t(i)] = derivative(1, nI + i);
        for (int i = 0; i < nD; ++i) {
            for (int j = 0; j < nI; ++j)
                jacobianIndependent[std::size_t(i)][std::size_t(j)] = derivative(2 + i, j);
            for (int j = 0; j < nD; ++j)
                jacobianDependent[std::size_t(i)][std::size_t(j)] = derivative(2 + i, nI + j);
        }
        // Without B's inverse the dependent variables cannot follow the independent ones, so the
        // run ends here.
        const std::optional<DoubleRows> inverse = givensInverse(jacobianDependent, std::size_t(nD));
        if (!inverse) {
            stop = Stop::SingularJacobian;
            break;
        }
        inverseB = *inverse;
        reducedMatrix = multiplyRows(inverseB, std::size_t(nD), std::size_t(nD),
                                     jacobianIndependent, std::size_t(nD), std::size_t(nI));

        // Computes r = gI − Cᵀ gD, the objective's slope by the independent variables once the
        // dependents follow the linearized constraints.
        bool converged = true;
        for (int i = 0; i < nI; ++i) {
            double r = gradIndependent[std::size_t(i)];
            for (int j = 0; j < nD; ++j)
                r -= reducedMatrix[std::size_t(j)][std::size_t(i)] * gradDependent[std::size_t(j)];
            reducedGradient[std::size_t(i)] = r;
            direction[std::size_t(i)] = -r;
            converged = converged && std::fabs(r) <= tolerance;
        }
        if (converged) {
            stop = Stop::Converged;
            break;
        }
        for (int i = 0; i < nI; ++i) {
            const std::size_t k = std::size_t(i);
            stepRatio[k] = ratioToBound(x[k], direction[k], upperBound[k], lowerBound[k]);
        }
        // The dependent direction −C d keeps A d + B dD = 0, so to first order the constraints
        // still hold along the step.
        for (int i = 0; i < nD; ++i) {
            double d = 0.0;
            for (int j = 0; j < nI; ++j)
                d += reducedMatrix[std::size_t(i)][std::size_t(j)] * direction[std::size_t(j)];
            directionDependent[std::size_t(i)] = -d;
            const std::size_t k = std::size_t(nI + i);
            stepRatio[k] = ratioToBound(x[k], -d, upperBound[k], lowerBound[k]);
        }
        // The trial step reaches the nearest bound among the moving variables. A zero direction
        // entry gives infinity, which never wins while some entry moves.
        stepLength = *std::min_element(stepRatio.begin(), stepRatio.begin() + (nI + nD));
        initialStep = stepLength;
        // lineSearch stores the start point in xBase, and takeDescentStep then steps from it, so
        // this order is needed.
        lineSearch();
        ++iteration;
        if (!takeDescentStep()) {
            stop = Stop::NoDescent;
            break;
        }
    }
    freeArrays();
    return stop;
}

double ReducedGradientOptimizer::derivative(int kind, int index)
{
    const std::size_t k = std::size_t(index);
    const double h = derivativeStep;
    const double v = x[k];
    x[k] = v + 2.0 * h;
    const double plus2 = evaluate(kind);
    x[k] = v + h;
    const double plus1 = evaluate(kind);
    x[k] = v - h;
    const double minus1 = evaluate(kind);
    x[k] = v - 2.0 * h;
    const double minus2 = evaluate(kind);
    x[k] = v;
    // The error is of order h^4, and the formula is exact for cubics: x³ at v = 1, h = 0.1 gives
    // (10.648 − 1.728 − 5.832 + 0.512)/1.2 = 3.
    return (8.0 * plus1 - plus2 - 8.0 * minus1 + minus2) / (12.0 * h);
}

void ReducedGradientOptimizer::lineSearch()
{
    const double a = initialStep;
    xBase = x;
    const double f0 = evaluate(1);
    moveAlong(a / 2.0);
    const double f1 = evaluate(1);
    moveAlong(a);
    const double f2 = evaluate(1);
    // This is the vertex of the parabola through (0, f0), (a/2, f1), (a, f2); e.g. a = 2 with
    // values 4, 1, 2 gives 1·(4 − 12 − 2)/(4 − 8 − 4) = 1.25.
    const double vertex = (a / 2.0) * (4.0 * f1 - 3.0 * f0 - f2) / (4.0 * f1 - 2.0 * f0 - 2.0 * f2);
    // The parabola is used only where it opens upwards; its denominator is then
    // not zero.
    if (f0 < f2)
        stepLength = (f0 + f2) / 2.0 > f1 ? vertex : a / 2.0;
    else
        stepLength = f2 > f1 ? vertex : a / 2.0;
}

std::optional<double> ReducedGradientOptimizer::solveDependent(int constraint)
{
    const std::size_t k = std::size_t(independentCount + constraint);
    const int kind = 2 + constraint;
    // Every solve starts from 0.1, not from the variable's current value.
    double t = 0.1;
    for (int step = 0; step < newtonSteps; ++step) {
        x[k] = t;
        double f = evaluate(kind);
        double g = derivative(kind, int(k));
        if (g == 0.0) {
            // A flat spot: try once a little further on, as the same point
            // would give the same zero again.
            x[k] = t + 0.1;
            f = evaluate(kind);
            g = derivative(kind, int(k));
            if (g == 0.0)
                return std::nullopt;
        }
        // This is the Newton update; the returned value already includes the final correction.
        const double delta = f / g;
        if (std::fabs(delta) < 1e-5)
            return t - delta;
        t -= delta;
    }
    return std::nullopt;
}

bool ReducedGradientOptimizer::takeDescentStep()
{
    // Swapping xBase in evaluates the start objective without copying the vectors, then swaps
    // back.
    std::swap(x, xBase);
    const double start = evaluate(1);
    std::swap(x, xBase);
    // Makes up to 31 tries: stepLength, then 30 halvings of it. An objective equal to the start
    // value is accepted.
    for (int halving = 0; halving <= stepHalvings; ++halving, stepLength /= 2.0) {
        moveAlong(stepLength);
        if (restoreFeasibility() && evaluate(1) <= start) {
            for (int i = 0; i < independentCount; ++i)
                stepIndependent[std::size_t(i)] = stepLength * direction[std::size_t(i)];
            for (int i = 0; i < dependentCount; ++i)
                stepDependent[std::size_t(i)] = stepLength * directionDependent[std::size_t(i)];
            return true;
        }
    }
    // Failed trials leave x at the last one tried, so the start point is put back.
    x = xBase;
    return false;
}

void ReducedGradientOptimizer::moveAlong(double step)
{
    const std::size_t nI = std::size_t(independentCount);
    for (std::size_t i = 0; i < nI; ++i)
        x[i] = xBase[i] + step * direction[i];
    for (std::size_t i = 0; i < std::size_t(dependentCount); ++i)
        x[nI + i] = xBase[nI + i] + step * directionDependent[i];
}

bool ReducedGradientOptimizer::restoreFeasibility()
{
    for (int i = 0; i < dependentCount; ++i) {
        const std::size_t k = std::size_t(independentCount + i);
        // Constraints are handled in turn, each only through its own dependent variable, with up
        // to 20 Newton solves before the step counts as infeasible.
        for (int pass = 0; std::fabs(evaluate(2 + i)) > feasibilityTolerance; ++pass) {
            const std::optional<double> value = pass < restorationPasses ? solveDependent(i)
                                                                          : std::nullopt;
            if (!value)
                return false;
            x[k] = *value;
        }
    }
    return true;
}

double testObjective(ReducedGradientOptimizer& optimizer, int kind)
{
    std::vector<double>& x = optimizer.x;
    switch (kind) {
    case 0:
        // The start point (−2.6, 2, 2) meets the constraint, since −2.6·5 + 16 − 3 = 0, and its
        // objective is 4.6² = 21.16. The ±3 bounds apply to these three variables only.
        x[0] = -2.6;
        x[1] = 2.0;
        x[2] = 2.0;
        for (std::size_t i = 0; i < 3; ++i) {
            optimizer.upperBound[i] = 3.0;
            optimizer.lowerBound[i] = -3.0;
        }
        return 0.0;
    case 1:
        // Values pass through float, so the callback returns them rounded to single precision.
        return float(std::pow(x[0] - x[1], 2) + std::pow(x[1] - x[2], 4));
    case 2:
        // With the default two independent variables, x[2] is the dependent variable solved for
        // this constraint.
        return float(x[0] * (1.0 + x[1] * x[1]) + std::pow(x[2], 4) - 3.0);
    default:
        return 0.0;
    }
}

}  // namespace ponderel
