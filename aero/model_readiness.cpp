/*
 * Checks whether the model holds what the commands need: boxes, nonzero unit-case pressures,
 * unsteady pressures for every reduced frequency, and mode-shape downwash. The require checks
 * build on each other, boxes before pressures, and tell what is missing through model.ui under the
 * caller's caption before returning false.
 */
#include "aero/model_readiness.h"

#include "aero/case_cells.h"
#include "model/aero_model_data.h"

namespace aero {

bool hasUnitPressures(const AeroModelData& model)
{
    const alglib::real_2d_array& cp = model.unitCp;
    // No pressures count unless coversBoxColumn accepts the matrix for every box up to the last
    // case column; then any nonzero entry counts as formed.
    if (!coversBoxColumn(cp, model.boxes.size(), caseColumnCount - 1))
        return false;
    for (alglib::ae_int_t b = 0; b < static_cast<alglib::ae_int_t>(model.boxes.size()); ++b)
        for (alglib::ae_int_t c = 0; c < caseColumnCount; ++c)
            if (cp[b][c] != 0.0)
                return true;
    return false;
}

bool hasUnsteadyPressures(const AeroModelData& model)
{
    const std::size_t blocks = model.unsteadyFrequencies.size();
    if (blocks == 0 || blocks != model.frequencyCount || model.boxes.empty())
        return false;
    // Each frequency takes a block of modeCount + 15 columns: 3 frequencies and 5 modes give a
    // last column of 3 × 20 − 1 = 59.
    const std::int64_t lastColumn = static_cast<std::int64_t>(blocks * (model.modeCount + 15ull)) - 1;
    // The computed, corrected and tunnel matrices must each be exactly that wide.
    for (const alglib::complex_2d_array* m : {&model.unsteadyCp, &model.correctedUnsteadyCp, &model.unsteadyTunnelCp})
        if (m->cols() != lastColumn + 1 || !coversBoxColumn(*m, model.boxes.size(), lastColumn))
            return false;
    return true;
}

bool hasModeShapeDownwash(const AeroModelData& model)
{
    const alglib::complex_2d_array& read = model.initialUnsteadyDownwash;
    const auto boxes = static_cast<alglib::ae_int_t>(model.boxes.size());
    const auto columns = static_cast<alglib::ae_int_t>((model.modeCount + 15ull) * model.frequencyCount);
    // Both the read matrix and unsteadyDownwash need one row per box and the same block width.
    return model.modeCount > 0 && model.frequencyCount > 0 && boxes > 0 && read.rows() == boxes &&
           read.cols() == columns && model.unsteadyDownwash.rows() == boxes && model.unsteadyDownwash.cols() == columns;
}

bool requireBoxes(AeroModelData& model, const std::string& caption)
{
    if (!model.boxes.empty())
        return true;
    model.ui->message("Read an aerodynamic model first.", caption, common::MessageIcon::Warning);
    return false;
}

bool requireUnitPressures(AeroModelData& model, const std::string& caption)
{
    if (!requireBoxes(model, caption))
        return false;
    if (hasUnitPressures(model))
        return true;
    model.ui->message("The model has no unit-case pressures: generate or read the AIC on the AeroModel tab first.",
                      caption, common::MessageIcon::Warning);
    return false;
}

}  // namespace aero
