#pragma once
// The configuration keys of the aerodynamic model file: box-id ranges of the
// components, reference values and the CORD2R ids of the hinge axes, written as
// a key name anywhere in a line (usually a "$" comment) with the values at fixed
// columns.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/aero_model_data.h"

namespace aero {

struct ModelFileKeys {
    std::array<ComponentIdRange, rangeslot::Count> componentRanges{};
    std::array<double, refvalue::Count> referenceValues{};
    std::array<std::int32_t, 10> hingeCord2rIds{};
    // Which keys the lines applied named.
    std::array<bool, refvalue::Count> referenceNamed{};
    bool rangeNamed = false;
};

// Applies every key named in the line's first 100 columns, counted after each
// tab has moved to the next 8-column boundary, as in a card. A key whose columns
// hold no number throws CardError (model/card_text.h) for `lineNumber`.
void applyModelFileKeys(std::string_view line, std::size_t lineNumber, ModelFileKeys& keys);

// For the user after a file is read: each of AREA_REF, CHORD_REF, SPAN_REF and
// X_REF that no line named, with what cannot be computed without it (or the
// value held before, which stays), and the component ranges when no line named
// any, with the `boxesInNoComponent` of `boxes` that the ranges in force leave
// out. Empty when the lines named them all.
std::string lackingKeysNotice(const ModelFileKeys& keys, std::size_t boxes, std::size_t boxesInNoComponent);

}  // namespace aero
