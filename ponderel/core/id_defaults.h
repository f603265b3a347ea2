#pragma once
// The "CONM2" and "Right side GRID" numbers that every mesh read starts from.

#include <string>
#include <string_view>

namespace ponderel {

// What the user is told when reading a mesh sets the two numbers back to
// their defaults over what their edits held (`conm2Base`, `rightSideOffset`,
// as typed); empty when the edits held the defaults or nothing, so that no
// number the user chose changes without a word.
std::string idDefaultsMessage(std::string_view conm2Base, std::string_view rightSideOffset);

}  // namespace ponderel
