#include "model/box_checks.h"

#include "model/aero_model_data.h"
#include "views/builders/box_arrays.h"

namespace aero {

float recommendedBoxChord(float speedKnots, float frequencyHz)
{
    return 0.010288879f * speedKnots / frequencyHz;
}

std::optional<float> checkBoxChords(AeroModelData& model, float speedKnots, float frequencyHz)
{
    if (!(speedKnots > 0.0f) || !(frequencyHz > 0.0f)) {
        model.ui->message("The minimum velocity and the maximum frequency must both be above 0.",
                          "Attention!", common::MessageIcon::Warning);
        return std::nullopt;
    }
    const float chord = recommendedBoxChord(speedKnots, frequencyHz);
    highlightLongChordBoxes(model, chord);
    return chord;
}

}  // namespace aero
