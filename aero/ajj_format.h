#pragma once
// The layout of the AJJ OUTPUT4 files, as the Non Stationary tab chooses it.

namespace aero {

enum class AjjFormat { Unchosen, Ascii, Binary };

}  // namespace aero
