#pragma once
// Corrected unsteady AIC matrices: for the current reduced frequency, an AJJS
// that turns the selected downwash columns into the corrected unsteady
// pressures, written as an ASCII OUTPUT4 file beside the AJJ file it came from.
//
// Giesing fits a full correction over the selected columns (AJJS W = P);
// Direct and DownWash scale the rows of AJJ of the lifting boxes by the ratio
// of corrected to uncorrected pressure in the first selected column, Direct on
// the wing, aileron, horizontal tail and elevator, DownWash (through the
// downwash) on the wing and aileron only.
//
// Each reads ajj, currentFrequency and the current block of unsteadyDownwash,
// unsteadyCp and correctedUnsteadyCp, changes nothing in the model, and returns
// false after telling the user why when it writes no file: no column selected,
// matrices that do not match the boxes, a singular AJJ or fit, an undefined
// pressure ratio, or a file that cannot be written. Given a set of files, it
// writes its file into the set, which the caller puts in place with the
// others. Its long library calls run aside (common::CoreUi::runAside), and
// it stops between them when the user asks: false then, without a message.

#include <array>
#include <cstdint>
#include <filesystem>

#include "aero/matrix_extremes.h"

namespace common {
class AtomicFileSet;
}

namespace aero {

// What a correction that wrote its file found on the way.
struct AjjCorrectionOutcome {
    // The corrected pressures it reads equal the computed ones, so its AJJS
    // is the AJJ itself (up to rounding): every selected column for Giesing,
    // the first one on the boxes it scales for Direct and DownWash.
    bool unchanged = false;
    // Real parts of its correction: M of AJJS = AJJ M for Giesing and
    // DownWash, the diagonal F of AJJS = F AJJ for Direct.
    MatrixExtremes correction;
};

struct AeroModelData;

// Entry k = 1 selects column k of the current reduced-frequency block (the 15
// named cases, then mode j in column 14 + j).
using ModeFlags = std::array<std::uint8_t, 200>;

// The AJJ path with the method's suffix after its whole name, extension included.
std::filesystem::path correctedAjjPath(const std::filesystem::path& ajjPath, const char* suffix);

// `outcome` (may be null) is filled when the file is written; `files` (may be
// null) takes the file, else it is written at once.
bool correctAjjGiesing(AeroModelData& model, const std::filesystem::path& ajjPath, const ModeFlags& modeFlags,
                       AjjCorrectionOutcome* outcome = nullptr, common::AtomicFileSet* files = nullptr);
bool correctAjjDirect(AeroModelData& model, const std::filesystem::path& ajjPath, const ModeFlags& modeFlags,
                      AjjCorrectionOutcome* outcome = nullptr, common::AtomicFileSet* files = nullptr);
bool correctAjjDownWash(AeroModelData& model, const std::filesystem::path& ajjPath, const ModeFlags& modeFlags,
                        AjjCorrectionOutcome* outcome = nullptr, common::AtomicFileSet* files = nullptr);

}  // namespace aero
