#include "model/box_checks.h"

#include <string>

#include "model/aero_model_data.h"
#include "views/builders/box_arrays.h"

namespace aero {

namespace {

// True when `value` is above 0; otherwise tells the user that `field` must be.
bool aboveZero(AeroModelData& model, float value, const std::string& field)
{
    if (value > 0.0f)
        return true;
    model.ui->message("\"" + field + "\" must be above 0.", "Attention!", common::MessageIcon::Warning);
    return false;
}

}  // namespace

float recommendedBoxChord(float speedKnots, float frequencyHz)
{
    return 0.010288879f * speedKnots / frequencyHz;
}

std::optional<float> checkBoxChords(AeroModelData& model, float speedKnots, float frequencyHz)
{
    if (!aboveZero(model, speedKnots, "Minimum Velocity [knots]") ||
        !aboveZero(model, frequencyHz, "Maximum Frequency [hz]"))
        return std::nullopt;
    const float chord = recommendedBoxChord(speedKnots, frequencyHz);
    highlightLongChordBoxes(model, chord);
    return chord;
}

bool checkBoxAspectRatios(AeroModelData& model, float limit)
{
    if (!aboveZero(model, limit, "Aspect Ratio"))
        return false;
    highlightHighAspectBoxes(model, limit);
    return true;
}

}  // namespace aero
