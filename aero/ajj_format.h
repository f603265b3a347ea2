#pragma once
// The layout of the AJJ OUTPUT4 files, as the Non Stationary tab chooses it,
// and reading an AJJ in the layout chosen.

#include <filesystem>

#include "model/output4_readers.h"

namespace aero {

enum class AjjFormat { Unchosen, Ascii, Binary };

// What the user is told while no layout is chosen.
inline constexpr const char* chooseAjjFormatText = "Select type of matrix to read\n\n       ASCII or Binary        \n\n";

// The AJJ in `path` read in `format`, which is chosen (not Unchosen).
inline bool readAjjOp4(AeroModelData& model, const std::filesystem::path& path, AjjFormat format)
{
    return format == AjjFormat::Ascii ? readAjjOp4Ascii(model, path) : readAjjOp4Binary(model, path);
}

}  // namespace aero
