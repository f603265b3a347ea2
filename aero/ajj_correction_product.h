#pragma once
// The AJJ of one reduced frequency read from an OUTPUT4 file and corrected by a
// matrix read from a DMI file (complexFactors), and the unsteady pressures of
// the named cases formed anew with the corrected AJJ.

#include <filesystem>

#include "aero/ajj_format.h"

namespace aero {

struct AeroModelData;

enum class AjjRead {
    Refused,  // no file named or no format chosen: told, nothing changed
    Failed,   // the reader told why
    Read,
};

// The AJJ file `path` (blank: none named) in `format` into ajj.
AjjRead readAjjFile(AeroModelData& model, const std::filesystem::path& path, AjjFormat format);

enum class CorrectionSide {
    Premultiply,  // complexFactors x ajj
    Posmultiply,  // ajj x complexFactors
};

// Replaces ajj by its product with complexFactors, then makes the unsteady
// matrices one block of the 15 named cases at `reducedFrequency` (modeCount 0,
// frequencyCount 1, currentFrequency and selectedModeOffset 0) and fills it
// from the new ajj. The reference pressures that files gave the named cases of
// the block computed before at that same reduced frequency stay as they were
// read; every other reference entry starts as the new computed pressure. Each
// call multiplies the ajj it finds, so a second call applies the correction
// twice. Leaves selectedComponent at the wing.
// False, told to the user with nothing changed, when ajj or complexFactors is
// not boxes x boxes or the cases cannot be formed.
bool multiplyAjjByCorrection(AeroModelData& model, CorrectionSide side, double reducedFrequency);

}  // namespace aero
