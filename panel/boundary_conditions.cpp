#include "panel/boundary_conditions.h"

#include <cmath>

#include "model/aero_model_data.h"
#include "model/dense_linear_algebra.h"
#include "model/matrix_shape.h"
#include "panel/induced_velocity.h"
#include "panel/vector3.h"

namespace aero {

namespace {

const char* const caption = "Panel method";

void computeShedWakeVelocities(AeroModelData& model)
{
    const long n = static_cast<long>(model.panels.size());
#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i)
        model.panels[i].wakeVelocity = inducedVelocity(model, model.panels[i].scaledCentroid, ShedWakePanels);
}

// (free stream + wake velocity + motion velocity) . normal, in that order of
// summation.
double onsetNormalVelocity(const AeroModelData& model, const BodyPanel& panel)
{
    const Vector3& n = panel.scaledNormal;
    double s = dot(Vector3{model.freeStream[0], model.freeStream[1], model.freeStream[2]}, n);
    for (int k = 0; k < 3; ++k)
        s += panel.wakeVelocity[k] * n[k];
    for (int k = 0; k < 3; ++k)
        s += panel.motionVelocity[k] * n[k];
    return s;
}

// Solves doubletInfluence x = rhs in place; tells the user when it cannot.
bool solveDoublets(AeroModelData& model, alglib::real_1d_array& rhs)
{
    linalg::Result solved;
    // The one long library call of a step: the windows keep painting meanwhile.
    model.ui->runAside([&] { solved = linalg::solve(model.doubletInfluence, rhs); });
    if (solved)
        return true;
    model.ui->message("Doublet system of step " + std::to_string(model.currentStep) + ": " + solved.message +
                          " The run stops and keeps the doublet strengths of the step before.",
                      caption, common::MessageIcon::Error);
    return false;
}

void keepDoublets(AeroModelData& model, const alglib::real_1d_array& solution)
{
    for (alglib::ae_int_t k = 0; k < solution.length(); ++k) {
        model.previousDoublets[k] = model.doublets[k];
        model.doublets[k] = solution[k];
    }
}

}  // namespace

bool applyBoundaryConditions3D(AeroModelData& model)
{
    const double speed = model.trueAirspeed;
    const double alpha = model.angleOfAttack;
    const double sideslip = model.sideslipAngle;
    const double beta = model.beta;
    model.freeStream = {beta * speed * std::cos(alpha) * std::cos(sideslip),
                        beta * beta * speed * std::sin(sideslip),
                        beta * beta * speed * std::sin(alpha) * std::cos(sideslip)};
    computeShedWakeVelocities(model);

    const alglib::ae_int_t n = model.doubletInfluence.rows();
    alglib::real_1d_array sigma, rhs;
    resizeZeroed(sigma, n);
    resizeZeroed(rhs, n);
    for (alglib::ae_int_t k = 0; k < n; ++k)
        sigma[k] = onsetNormalVelocity(model, model.panels[k]);
    linalg::multiply(model.sourceInfluence, sigma, rhs);
    for (alglib::ae_int_t k = 0; k < n; ++k)
        rhs[k] = -rhs[k];
    if (!solveDoublets(model, rhs))
        return false;
    keepDoublets(model, rhs);
    for (alglib::ae_int_t k = 0; k < n; ++k)
        model.sources[k] = sigma[k];
    return true;
}

bool applyBoundaryConditions2D(AeroModelData& model)
{
    // Formed in single precision, as the 2-D run always was.
    const float speed = model.trueAirspeed;
    const float alpha = model.angleOfAttack;
    const float sideslip = model.sideslipAngle;
    const float beta = model.beta;
    const float x = beta * speed * std::cos(alpha) * std::cos(sideslip);
    const float y = beta * beta * speed * std::sin(sideslip);
    const float z = beta * beta * speed * std::sin(alpha) * std::cos(sideslip);
    model.freeStream = {x, y, z};
    computeShedWakeVelocities(model);

    const alglib::ae_int_t n = model.doubletInfluence.rows();
    alglib::real_1d_array rhs;
    resizeZeroed(rhs, n);
    for (alglib::ae_int_t k = 0; k < n; ++k)
        rhs[k] = -onsetNormalVelocity(model, model.panels[k]);
    if (!solveDoublets(model, rhs))
        return false;
    keepDoublets(model, rhs);
    return true;
}

}  // namespace aero
