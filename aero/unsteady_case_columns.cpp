#include "aero/unsteady_case_columns.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "aero/case_columns.h"
#include "model/aero_model_data.h"
#include "model/dense_linear_algebra.h"
#include "model/matrix_shape.h"
#include "model/model_lengths.h"
#include "model/strips.h"

namespace aero {

namespace {

using namespace component;

const char* const caption = "Non Stationary";

// How a horizontal surface's rotation appears on its mirror side.
enum class MirrorSide { None, Symmetric, Antisymmetric };

struct SurfacePass {
    ComponentCode surface;
    int column;
    MirrorSide mirror;
};

constexpr SurfacePass surfacePasses[] = {
    {Aileron, unsteadycol::AileronSym, MirrorSide::Symmetric},
    {Aileron, unsteadycol::AileronAsy, MirrorSide::Antisymmetric},
    {Elevator, unsteadycol::ElevatorSym, MirrorSide::Symmetric},
    {Elevator, unsteadycol::ElevatorAsy, MirrorSide::Antisymmetric},
    {Rudder, unsteadycol::Rudder, MirrorSide::None},
};

bool coversBlock(const alglib::complex_2d_array& m, alglib::ae_int_t rows, alglib::ae_int_t lastColumn)
{
    return m.rows() == rows && m.cols() > lastColumn;
}

// Rigid-body columns and the wing pitch of one box into its row of the block.
void writeRigidBodyCases(const AeroBox& box, double g, double xRef, alglib::complex* row)
{
    const double ny = box.normal[1], nz = box.normal[2];
    const double x = box.threeQuarterChordPoint[0] - xRef;
    const double y = box.threeQuarterChordPoint[1], z = box.threeQuarterChordPoint[2];
    row[unsteadycol::Pitch] = alglib::complex(-nz, -g * x * nz);
    row[unsteadycol::Yaw] = alglib::complex(-ny, -g * x * ny);
    row[unsteadycol::Roll] = alglib::complex(0.0, g * (y * nz + z * ny));
    row[unsteadycol::PlungeZ] = alglib::complex(0.0, g * nz);
    row[unsteadycol::PlungeY] = alglib::complex(0.0, g * ny);

    const bool wing = box.componentCode == Wing || box.componentCode == Aileron;
    const double side = box.centre[1] >= 0.0 ? 1.0 : -1.0;
    row[unsteadycol::PitchWingSym] = wing ? alglib::complex(-nz, -g * x * nz) : alglib::complex(0.0);
    row[unsteadycol::PitchWingAsy] = wing ? alglib::complex(side * nz, side * g * x * nz) : alglib::complex(0.0);
}

// Unit rotation of one control surface about the hinge line of each of its
// strips. The caller has zeroed the column, so boxes of other components and
// boxes on no strip read 0.
void writeSurfaceRotation(AeroModelData& model, const SurfacePass& pass, double g, alglib::complex_2d_array& w,
                          alglib::ae_int_t blockStart)
{
    model.selectedComponent = pass.surface;
    countStrips(model);
    const std::vector<double> stations = stripStations(model);
    const bool vertical = pass.mirror == MirrorSide::None;
    const alglib::ae_int_t column = blockStart + pass.column;
    const auto stationOf = [&](const AeroBox& box) { return vertical ? box.centre[2] : box.centre[1]; };
    const double stationTolerance = positionTolerance(model);

    for (std::uint32_t s = 0; s < model.stripCount && s < stations.size(); ++s) {
        const double st = stations[s];
        std::optional<double> hingeX;
        for (const AeroBox& box : model.boxes) {
            if (box.componentCode == pass.surface && std::fabs(st - stationOf(box)) < stationTolerance &&
                (vertical || box.centre[1] < 0.0)) {
                hingeX = box.leadingEdgeMid[0];
                break;
            }
        }
        // A strip without a box to hinge on has no rotation to describe.
        if (!hingeX)
            continue;
        for (std::size_t j = 0; j < model.boxes.size(); ++j) {
            const AeroBox& box = model.boxes[j];
            if (box.componentCode != pass.surface)
                continue;
            const double arm = g * (box.threeQuarterChordPoint[0] - *hingeX);
            alglib::complex& value = w[static_cast<alglib::ae_int_t>(j)][column];
            if (std::fabs(st - stationOf(box)) < stationTolerance)
                value = alglib::complex(-1.0, -arm);
            if (!vertical && std::fabs(-st - box.centre[1]) < stationTolerance)
                value = pass.mirror == MirrorSide::Symmetric ? alglib::complex(-1.0, -arm)
                                                             : alglib::complex(1.0, arm);
        }
    }
}

}  // namespace

bool buildControlSurfaceModes(AeroModelData& model, int modeCount, unsigned frequencyIndex,
                              double reducedFrequency)
{
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    const alglib::ae_int_t width = static_cast<alglib::ae_int_t>(modeCount) + unsteadycol::NamedCount;
    const alglib::ae_int_t blockStart = static_cast<alglib::ae_int_t>(frequencyIndex) * width;
    const alglib::ae_int_t blockEnd = blockStart + width - 1;
    const double chordRef = model.referenceValues[refvalue::ChordRef];

    if (model.ajj.rows() != n || model.ajj.cols() != n) {
        model.ui->message("The AJJ holds " + std::to_string(model.ajj.rows()) + " x " +
                              std::to_string(model.ajj.cols()) + " entries but the model has " +
                              std::to_string(n) + " boxes.",
                          "Problema", common::MessageIcon::Error);
        return false;
    }
    if (modeCount < 0 || !coversBlock(model.unsteadyDownwash, n, blockEnd) ||
        !coversBlock(model.unsteadyCp, n, blockEnd) || !coversBlock(model.correctedUnsteadyCp, n, blockEnd) ||
        !coversBlock(model.unsteadyTunnelCp, n, blockEnd)) {
        model.ui->message("The unsteady matrices have no block " + std::to_string(frequencyIndex + 1) +
                              " of " + std::to_string(width) + " columns: read the modes and frequencies first.",
                          caption, common::MessageIcon::Error);
        return false;
    }
    if (chordRef == 0.0) {
        model.ui->message("CHORD_REF is 0: the unsteady cases need the reference chord.", caption,
                          common::MessageIcon::Error);
        return false;
    }

    const double g = 2.0 * reducedFrequency / chordRef;
    const double xRef = model.referenceValues[refvalue::XRef];
    alglib::complex_2d_array& w = model.unsteadyDownwash;
    for (alglib::ae_int_t i = 0; i < n; ++i) {
        alglib::complex* row = &w[i][blockStart];
        writeRigidBodyCases(model.boxes[static_cast<std::size_t>(i)], g, xRef, row);
        for (const SurfacePass& pass : surfacePasses)
            row[pass.column] = alglib::complex(0.0);
    }
    for (const SurfacePass& pass : surfacePasses)
        writeSurfaceRotation(model, pass, g, w, blockStart);
    model.selectedComponent = Wing;

    return withMemoryCheck(*model.ui, "the unsteady pressures", caption, [&] {
        alglib::complex_2d_array downwash, pressure;
        resizeZeroed(downwash, n, width);
        resizeZeroed(pressure, n, width);
        for (alglib::ae_int_t i = 0; i < n; ++i)
            for (alglib::ae_int_t c = 0; c < width; ++c)
                downwash[i][c] = w[i][blockStart + c];
        if (n > 0) {
            linalg::Result product;
            model.ui->runAside([&] {
                product = linalg::multiply(alglib::complex(1.0), model.ajj, linalg::Op::None, downwash,
                                           linalg::Op::None, alglib::complex(0.0), pressure);
            });
            if (!product) {
                model.ui->message(product.message, "Problema", common::MessageIcon::Error);
                return false;
            }
        }
        for (alglib::complex_2d_array* target :
             {&model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp})
            for (alglib::ae_int_t i = 0; i < n; ++i)
                for (alglib::ae_int_t c = 0; c < width; ++c)
                    (*target)[i][blockStart + c] = pressure[i][c];
        return true;
    });
}

}  // namespace aero
