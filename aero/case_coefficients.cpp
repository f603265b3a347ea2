/*
 * Works on the steady per-box pressure matrices. correctedCp is formed as unitCp scaled entry by
 * entry by correctionFactors. A factor column can be copied onto another for the boxes of the
 * components the source case drives. The corrected pressures of one component can be summed into a
 * force coefficient and a moment coefficient for a chosen case. Integration reads only
 * correctedCp, so it reflects the factors only after applyCorrectionFactors has run.
 */
#include "aero/case_coefficients.h"

#include <algorithm>

#include "aero/case_columns.h"
#include "model/aero_model_data.h"
#include "model/matrix_shape.h"

namespace aero {

namespace {

using namespace component;

// Sets which components a factor column applies to: Alfa covers the horizontal lifting surfaces
// and the fuselage, Beta the vertical ones, and each control-surface case only its own surface.
// Any other column copies to no box.
bool inFactorSet(int from, ComponentCode code)
{
    switch (from) {
    case casecol::Alfa:
        return code == Wing || code == HorizontalTail || code == HorizontalEngine ||
               code == HorizontalPylon || code == HorizontalFuselage;
    case casecol::Beta:
        return code == VerticalTail || code == VerticalEngine || code == VerticalPylon ||
               code == VerticalFuselage;
    case casecol::AileronSym: return code == Aileron;
    case casecol::ElevatorSym: return code == Elevator;
    case casecol::Rudder: return code == Rudder;
    case casecol::AileronTabSym: return code == AileronTab;
    case casecol::ElevatorTabSym: return code == ElevatorTab;
    case casecol::RudderTab: return code == RudderTab;
    default: return false;
    }
}

}  // namespace

void applyCorrectionFactors(AeroModelData& model)
{
    const alglib::ae_int_t rows = model.unitCp.rows();
    const alglib::ae_int_t cols = std::min(model.correctionFactors.cols(), model.unitCp.cols());
    // correctedCp takes the factors' column count. Entries beyond unitCp's rows or columns, or
    // beyond the factors' rows, are not written here.
    ensureShape(model.correctedCp, rows, model.correctionFactors.cols());
    for (alglib::ae_int_t i = 0; i < rows && i < model.correctionFactors.rows(); ++i)
        for (alglib::ae_int_t k = 0; k < cols; ++k)
            model.correctedCp[i][k] = model.unitCp[i][k] * model.correctionFactors[i][k];
}

void copyFactorColumn(AeroModelData& model, int from, int to)
{
    alglib::real_2d_array& f = model.correctionFactors;
    // A column out of range on either side leaves the factors unchanged.
    if (from < 0 || to < 0 || from >= f.cols() || to >= f.cols())
        return;
    for (alglib::ae_int_t i = 0; i < f.rows() && i < static_cast<alglib::ae_int_t>(model.boxes.size()); ++i) {
        // Only boxes whose component belongs to the source case's set get the copy; every other
        // row keeps its own factor in `to`.
        if (inFactorSet(from, model.boxes[static_cast<std::size_t>(i)].componentCode))
            f[i][to] = f[i][from];
    }
}

void integrateCaseCoefficients(const AeroModelData& model, ComponentCode component, int caseSelector,
                               double& force, double& moment)
{
    const double s = model.referenceValues[refvalue::AreaRef];
    const double c = model.referenceValues[refvalue::ChordRef];
    const double b = model.referenceValues[refvalue::SpanRef];
    const double xRef = model.referenceValues[refvalue::XRef];
    force = 0.0;
    moment = 0.0;
    // The beta rolling-moment selector reads the Beta column, but it sums a rolling moment instead
    // of a side force.
    const int column = caseSelector == betaRollingMomentSelector ? casecol::Beta : caseSelector;
    // A zero reference area, chord or span, or a column that correctedCp lacks, leaves both
    // results at zero.
    if (s == 0.0 || c == 0.0 || b == 0.0 || column < 0 || column >= model.correctedCp.cols())
        return;

    // Pitching-type cases divide the moment by area times reference chord, and all others by area
    // times reference span. For example, S = 10, c = 2 and m = 4 give 0.2.
    const bool chordMoment = caseSelector == casecol::Alfa || caseSelector == casecol::ElevatorSym ||
                             caseSelector == casecol::HtailLocal || caseSelector == casecol::Pitch;
    double f = 0.0, m = 0.0;
    for (std::size_t i = 0; i < model.boxes.size() && static_cast<alglib::ae_int_t>(i) < model.correctedCp.rows(); ++i) {
        const AeroBox& box = model.boxes[i];
        if (component != AllAircraft && box.componentCode != component)
            continue;
        const double w = model.correctedCp[static_cast<alglib::ae_int_t>(i)][column] * box.area;
        const double ny = box.normal[1], nz = box.normal[2];
        const double x = box.quarterChordPoint[0], y = box.quarterChordPoint[1], z = box.quarterChordPoint[2];
        // Moment about the x axis of the box's normal load, w times the normal, applied at its
        // quarter-chord point.
        const double rolling = w * (nz * y - ny * z);
        switch (caseSelector) {
        case casecol::Alfa:
        case casecol::ElevatorSym:  // its pitching moment, like the other chord-based cases
        case casecol::HtailLocal:
        case casecol::Pitch:
            f += w * nz;
            m += w * nz * (xRef - x);
            break;
        // For Beta the side force is taken with its sign reversed; the rudder, yaw and roll cases
        // take it with its plain sign.
        case casecol::Beta:
            f -= w * ny;
            m -= w * ny * (xRef - x);
            break;
        case casecol::AileronAsy:
        // Asymmetric aileron and beta roll give only a rolling moment, so the force stays zero.
        case betaRollingMomentSelector:
            m += rolling;
            break;
        case casecol::Rudder:
            f += w * ny;
            break;
        case casecol::Yaw:
            f += w * ny;
            m += w * ny * (xRef - x);
            break;
        case casecol::Roll:
            f += w * ny;
            m += rolling;
            break;
        // Any other column adds nothing, so it returns zero force and zero moment.
        default:
            break;
        }
    }
    force = f / s;
    moment = chordMoment ? m / (s * c) : m / (s * b);
}

}  // namespace aero
