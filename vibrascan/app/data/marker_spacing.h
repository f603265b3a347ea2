#pragma once
// The "Points Spacing" of a series' markers: a marker on every point whose
// index it divides. A series keeps it in 32 bits, as its workspace file does.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vibrascan {

inline constexpr std::int32_t largestMarkerSpacing = std::numeric_limits<std::int32_t>::max();

// A typed spacing that the field does not keep: what the user is told, and
// the text the field gets in its place.
struct SpacingRefusal {
    std::string message;
    std::string replacement;
};

// Nothing for a number above zero and at most largestMarkerSpacing. An empty
// text, one that is no number and a number not above zero get "1"; a number
// above the largest, however many digits it has, gets the largest.
std::optional<SpacingRefusal> markerSpacingRefusal(std::string_view typed);

}  // namespace vibrascan
