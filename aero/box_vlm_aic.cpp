#include "aero/box_vlm_aic.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/staged_progress.h"
#include "model/aero_model_data.h"
#include "model/dense_linear_algebra.h"
#include "model/matrix_shape.h"
#include "model/model_lengths.h"
#include "panel/vortex_kernels.h"

namespace aero {

namespace {

const char* const caption = "AIC - Generate";

// Normal-wash at box i's collocation point of the unit horseshoes of every box,
// as one row of the influence matrix. Coordinates are taken in units of
// `unit` (a power of two, so no digit is lost), which makes the cut-offs of
// the vortex kernels shares of the model's size; the row is given back per
// length of the model. The trailing legs run to infinity.
void influenceRow(const std::vector<AeroBox>& boxes, std::size_t i, double beta, double unit, double* row)
{
    const double toUnit = 1.0 / unit;
    const double scaleY = beta * toUnit;
    const AeroBox& receiver = boxes[i];
    const double c1[3] = {receiver.corner1[0] * toUnit, scaleY * receiver.corner1[1], scaleY * receiver.corner1[2]};
    const double c2[3] = {receiver.corner2[0] * toUnit, scaleY * receiver.corner2[1], scaleY * receiver.corner2[2]};
    const double c4[3] = {receiver.corner4[0] * toUnit, scaleY * receiver.corner4[1], scaleY * receiver.corner4[2]};
    const Vec3 along = Vec3Math::subtract(c1, c2);
    const Vec3 across = Vec3Math::subtract(c1, c4);
    const Vec3 crossed = Vec3Math::cross(along.data(), across.data());
    const Vec3 n = Vec3Math::normalize(crossed.data());
    const double px = receiver.threeQuarterChordPoint[0] * toUnit;
    const double py = scaleY * receiver.threeQuarterChordPoint[1];
    const double pz = scaleY * receiver.threeQuarterChordPoint[2];

    for (std::size_t j = 0; j < boxes.size(); ++j) {
        const AeroBox& sender = boxes[j];
        const double q1x = (3.0 * sender.corner1[0] + sender.corner2[0]) / 4.0 * toUnit;
        const double q1y = scaleY * sender.corner1[1], q1z = scaleY * sender.corner1[2];
        const double q4x = (3.0 * sender.corner4[0] + sender.corner3[0]) / 4.0 * toUnit;
        const double q4y = scaleY * sender.corner4[1], q4z = scaleY * sender.corner4[2];
        double sum = 0.0;
        double u = 0.0, v = 0.0, w = 0.0;
        // From infinity into Q1: the leg from Q1 to infinity reversed.
        trailingVortexVelocity(px, py, pz, q1x, q1y, q1z, u, v, w, -1.0);
        sum += n.x * u + n.y * v + n.z * w;
        vortexSegmentVelocity(px, py, pz, q1x, q1y, q1z, q4x, q4y, q4z, u, v, w, 1.0);
        sum += n.x * u + n.y * v + n.z * w;
        trailingVortexVelocity(px, py, pz, q4x, q4y, q4z, u, v, w, 1.0);
        sum += n.x * u + n.y * v + n.z * w;
        row[j] = sum * toUnit;
    }
}

}  // namespace

bool assembleBoxInfluence(const AeroModelData& model, double beta, alglib::real_2d_array& influence)
{
    // Rows in blocks, each block in parallel; progress is told and a cancel
    // looked for between blocks on this thread.
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    const double unit = modelLengthUnit(model);
    model.ui->progressBegin(static_cast<unsigned>(n));
    constexpr alglib::ae_int_t block = 64;
    for (alglib::ae_int_t start = 0; start < n; start += block) {
        if (model.ui->cancelRequested())
            return false;
        const alglib::ae_int_t end = std::min(n, start + block);
#pragma omp parallel for schedule(static)
        for (alglib::ae_int_t i = start; i < end; ++i)
            influenceRow(model.boxes, static_cast<std::size_t>(i), beta, unit, &influence[i][0]);
        for (alglib::ae_int_t i = start; i < end; ++i)
            model.ui->progressStep();
    }
    return true;
}

// The block columns, each short, run here between two moves of the bar: a
// new thread (and thread team) for each would cost more than the smaller
// ones take.
std::optional<linalg::Result> invertBoxInfluence(common::CoreUi& ui, alglib::real_2d_array& influence)
{
    constexpr unsigned barSteps = 1000;
    ui.progressBegin(barSteps);
    unsigned shown = 0;
    linalg::SteppedInverse inverse(influence);
    while (!inverse.finished()) {
        if (inverse.blockColumnNext())
            inverse.runStep();
        else
            ui.runAside([&] { inverse.runStep(); });
        for (const auto reached = static_cast<unsigned>(std::lround(barSteps * inverse.shareDone())); shown < reached;
             ++shown)
            ui.progressStep();
        if (ui.cancelRequested())
            return std::nullopt;
    }
    return inverse.result();
}

bool boxVlmAicReady(const AeroModelData& model)
{
    if (model.boxes.empty()) {
        model.ui->message("There are no boxes: read an aerodynamic model first.", caption,
                          common::MessageIcon::Error);
        return false;
    }
    if (!(model.mach >= 0.0f && model.mach < 1.0f)) {
        model.ui->message("The Mach number must be at least 0 and below 1 to generate the AIC.", caption,
                          common::MessageIcon::Error);
        return false;
    }
    return true;
}

bool computeBoxVlmAic(AeroModelData& model)
{
    if (!boxVlmAicReady(model))
        return false;
    const std::vector<AeroBox>& boxes = model.boxes;
    const auto n = static_cast<alglib::ae_int_t>(boxes.size());
    const double beta = static_cast<double>(std::sqrt(1.0f - model.mach * model.mach));

    alglib::real_2d_array influence;
    const bool sized = withMemoryCheck(*model.ui, "the AIC of " + std::to_string(n) + " boxes", caption, [&] {
        influence.setlength(n, n);
        return true;
    });
    if (!sized)
        return false;

    // Three stages on one bar: the influence rows, the inverse, the rows of
    // pressure jumps.
    common::StagedProgress stages(*model.ui, 3);
    const common::BoundUi bound(model.ui, stages);
    if (!assembleBoxInfluence(model, beta, influence))
        return false;
    stages.nextStage();
    const std::optional<linalg::Result> inverted = invertBoxInfluence(stages, influence);
    if (!inverted)
        return false;
    if (!*inverted) {
        model.ui->message("The influence matrix of the boxes cannot be inverted: " + inverted->message +
                              " Check the model for coincident or degenerate boxes.",
                          caption, common::MessageIcon::Error);
        return false;
    }
    stages.nextStage();

    // Rows of the inverse from circulation to pressure jump, in blocks on all
    // threads, progress told between blocks.
    stages.progressBegin(static_cast<unsigned>(n));
    constexpr alglib::ae_int_t block = 256;
    for (alglib::ae_int_t start = 0; start < n; start += block) {
        if (stages.cancelRequested())
            return false;
        const alglib::ae_int_t end = std::min(n, start + block);
#pragma omp parallel for schedule(static)
        for (alglib::ae_int_t i = start; i < end; ++i) {
            const AeroBox& box = boxes[static_cast<std::size_t>(i)];
            const double span = std::sqrt((box.corner1[1] - box.corner4[1]) * (box.corner1[1] - box.corner4[1]) +
                                          (box.corner1[2] - box.corner4[2]) * (box.corner1[2] - box.corner4[2]));
            const double scale = (2.0 / beta) * (span / box.area);
            double* row = &influence[i][0];
            for (alglib::ae_int_t j = 0; j < n; ++j)
                row[j] *= scale;
        }
        for (alglib::ae_int_t i = start; i < end; ++i)
            stages.progressStep();
    }
    exchangeStorage(model.aic, influence);
    return true;
}

}  // namespace aero
