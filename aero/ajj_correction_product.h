#pragma once
// The AJJ of one reduced frequency read from an OUTPUT4 file and corrected by a
// matrix read from a DMI file (complexFactors), and the unsteady pressures of
// that reduced frequency's block formed anew with the corrected AJJ.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "aero/ajj_format.h"

namespace aero {

struct AeroModelData;

enum class AjjRead {
    Refused,  // no model, no file named or no format chosen: told, nothing changed
    Failed,   // the reader told why
    Read,
};

// The AJJ file `path` (blank: none named) in `format` into ajj.
AjjRead readAjjFile(AeroModelData& model, const std::filesystem::path& path, AjjFormat format);

// The block of the unsteady pressures that "Compute" formed at
// `reducedFrequency` for the present boxes; nullopt when it formed none.
std::optional<std::uint32_t> computedBlock(const AeroModelData& model, double reducedFrequency);

enum class CorrectionSide {
    Premultiply,  // complexFactors x ajj
    Posmultiply,  // ajj x complexFactors
};

// Replaces ajj by its product with complexFactors, then forms with it the
// block computed at `reducedFrequency`: the downwash of the named cases and the
// computed and corrected pressures of every case and mode. The reference
// pressures and the other blocks stay as they were; currentFrequency becomes
// that block and selectedModeOffset 0. Each call multiplies the ajj it finds,
// so a second call applies the correction twice. Leaves selectedComponent at
// the wing.
// False, told to the user with nothing changed, when no block was computed at
// `reducedFrequency`, ajj was read from the AJJ file that "Compute" read for
// another reduced frequency (unsteadyAjjFiles; an AJJ from a file Compute did
// not read pairs with any), ajj or complexFactors is not boxes x boxes or the
// cases cannot be formed.
bool multiplyAjjByCorrection(AeroModelData& model, CorrectionSide side, double reducedFrequency);

enum class DmiCorrection {
    Refused,      // no model, no side, "Kr" not computed or not the AJJ's: told, nothing read or changed
    FileRefused,  // the DMI reader refused the file: told, nothing changed
    ReadOnly,     // complexFactors holds the file, but the product was refused (told)
    Multiplied,
};

// The Plot tab's "Ok": with a side chosen and "Kr" a computed reduced
// frequency that the AJJ held may be paired with, reads the DMI file into
// complexFactors (readDmiMatrix) and multiplies (multiplyAjjByCorrection).
DmiCorrection correctAjjByDmiFile(AeroModelData& model, std::optional<CorrectionSide> side,
                                  double reducedFrequency, const std::filesystem::path& dmiFile);

}  // namespace aero
