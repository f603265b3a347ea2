#pragma once
// The configuration keys of the aerodynamic model file: box-id ranges of the
// components, reference values and the CORD2R ids of the hinge axes, written as
// a key name anywhere in a line (usually a "$" comment) with the values at fixed
// columns.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/aero_model_data.h"

namespace aero {

struct ModelFileKeys {
    std::array<ComponentIdRange, rangeslot::Count> componentRanges{};
    std::array<double, refvalue::Count> referenceValues{};
    std::array<std::int32_t, 10> hingeCord2rIds{};
};

// Applies every key named in the line's first 100 columns. A key whose columns
// hold no number throws CardError (model/card_text.h) for `lineNumber`.
void applyModelFileKeys(std::string_view line, std::size_t lineNumber, ModelFileKeys& keys);

}  // namespace aero
