#include "aero/case_columns.h"

#include "model/aero_model_data.h"
#include "model/dense_linear_algebra.h"
#include "model/matrix_shape.h"

namespace aero {

const std::array<const char*, steadyCaseCount> caseColumnNames = {
    "ALFA", "BETA", "AILERON SYM", "AILERON ASY", "ELEVATOR SYM", "ELEVATOR ASY", "RUDDER",
    "HTAIL LOCAL", "VTAIL LOCAL", "AILERON TAB SYM", "AILERON TAB ASY", "ELEVATOR TAB SYM",
    "ELEVATOR TAB ASY", "RUDDER TAB", "PITCH", "YAW", "ROLL",
};

const std::array<const char*, 15> unsteadyCaseNames = {
    "1.PITCH", "2.YAW", "3.ROLL", "4.AILERON SYM", "5.AILERON ASY", "6.ELEVATOR SYM",
    "7.ELEVATOR ASY", "8.RUDDER", "9.PLUNG Z", "10.PLUNG Y", "11.PITCH WING SYM",
    "12.PITCH WING ASY", "13.ELEVATOR TAB SYM", "14.ELEVATOR TAB ASY", "15.RUDDER TAB",
};

namespace {

using namespace component;

// Unit downwash of one box in the 17 case columns.
void unitCases(const AeroBox& box, double chordRef, double spanRef, double xRef, double* w)
{
    const double nz = box.normal[2];
    const double ny = box.normal[1];
    const double y = box.centre[1];
    const ComponentCode code = box.componentCode;
    const double right = y > 0.0 ? -1.0 : 0.0;   // one-sided aileron columns
    const double left = y < 0.0 ? -1.0 : 0.0;
    const double asymmetric = y > 0.0 ? -1.0 : 1.0;

    w[casecol::Alfa] = -nz;
    w[casecol::Beta] = -ny;
    if (code == Aileron || code == AileronTab) {
        w[casecol::AileronSym] = left;
        w[casecol::AileronAsy] = right;
    }
    if (code == Elevator || code == ElevatorTab) {
        w[casecol::ElevatorSym] = -1.0;
        w[casecol::ElevatorAsy] = asymmetric;
    }
    if (code == Rudder || code == RudderTab)
        w[casecol::Rudder] = -1.0;
    if (code == HorizontalTail || code == Elevator || code == ElevatorTab)
        w[casecol::HtailLocal] = -nz;
    if (code == VerticalTail || code == Rudder || code == RudderTab)
        w[casecol::VtailLocal] = -1.0;
    if (code == AileronTab) {
        w[casecol::AileronTabSym] = -1.0;
        w[casecol::AileronTabAsy] = asymmetric;
    }
    if (code == ElevatorTab) {
        w[casecol::ElevatorTabSym] = -1.0;
        w[casecol::ElevatorTabAsy] = asymmetric;
    }
    if (code == RudderTab)
        w[casecol::RudderTab] = -1.0;

    const double x34 = box.threeQuarterChordPoint[0];
    const double y34 = box.threeQuarterChordPoint[1];
    const double z34 = box.threeQuarterChordPoint[2];
    if (chordRef != 0.0)
        w[casecol::Pitch] = -(2.0 / chordRef) * nz * (xRef - x34);
    if (spanRef != 0.0) {
        w[casecol::Yaw] = -(2.0 / spanRef) * ny * (xRef - x34);
        w[casecol::Roll] = (2.0 / spanRef) * (-ny * z34 + nz * y34);
    }
}

}  // namespace

bool buildUnitCaseCp(AeroModelData& model)
{
    const auto n = static_cast<alglib::ae_int_t>(model.boxes.size());
    if (model.aic.rows() != n || model.aic.cols() != n) {
        model.ui->message("The AIC holds " + std::to_string(model.aic.rows()) + " x " +
                              std::to_string(model.aic.cols()) + " entries but the model has " +
                              std::to_string(n) + " boxes: generate or read the AIC of this model.",
                          "Problema", common::MessageIcon::Error);
        return false;
    }
    alglib::real_2d_array downwash, cp;
    resizeZeroed(downwash, n, caseColumnCount);
    resizeZeroed(cp, n, caseColumnCount);
    const double chordRef = model.referenceValues[refvalue::ChordRef];
    const double spanRef = model.referenceValues[refvalue::SpanRef];
    const double xRef = model.referenceValues[refvalue::XRef];
    for (alglib::ae_int_t i = 0; i < n; ++i)
        unitCases(model.boxes[static_cast<std::size_t>(i)], chordRef, spanRef, xRef, &downwash[i][0]);
    if (n > 0)
        linalg::multiply(1.0, model.aic, linalg::Op::None, downwash, linalg::Op::None, 0.0, cp);
    std::swap(model.unitDownwash, downwash);
    std::swap(model.unitCp, cp);
    return true;
}

unsigned caseColumnOfComponent(ComponentCode code)
{
    switch (code) {
    case VerticalTail:
    case VerticalEngine:
    case VerticalPylon:
    case VerticalFuselage:
    case Winglet:
        return casecol::Beta;
    case Aileron: return casecol::AileronSym;
    case Elevator: return casecol::ElevatorSym;
    case Rudder: return casecol::Rudder;
    case AileronTab: return casecol::AileronTabSym;
    case ElevatorTab: return casecol::ElevatorTabSym;
    case RudderTab: return casecol::RudderTab;
    default: return casecol::Alfa;
    }
}

}  // namespace aero
