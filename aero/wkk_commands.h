#pragma once
// Commands of the WKK tab: correction matrices fitted and written as DMI card
// files, the family of files with scaled factors, the conversion of a folder
// of factor files, and the corrected AJJ files of every reduced frequency.

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <libalglib/ap.h>

#include "aero/adjusted_coefficient_report.h"
#include "aero/ajj_format.h"
#include "aero/corrected_ajj.h"
#include "aero/correction_fits.h"
#include "aero/matrix_extremes.h"

namespace aero {

struct AeroModelData;

// The 13 cases the fits can select, in fit order ("ALFA" ... "ROLL").
extern const std::array<const char*, 13> fitCaseNames;

// 1 for every fit case whose name is contained in one of the items.
std::vector<int> fitCaseFlags(const std::vector<std::string>& items);

// The unsteady columns named by the items ("1.PITCH" ... "15.RUDDER TAB",
// "Mode <m>" as column 14 + m); other items, and modes beyond the 200 flags,
// select nothing.
ModeFlags ajjModeFlags(const std::vector<std::string>& items);

// What a file command of the tab needs before it asks for a name: boxes,
// and unit-case pressures for the commands that compute with the AIC.
// False, told to the user, when something is missing.
bool fileCommandCanStart(AeroModelData& model, bool computesWithAic);

// Fits the matrix with the selected cases and writes its DMI file whole,
// then keeps the matrix in the model. False, told to the user, when no case
// is selected, the fit fails or the file cannot be written, and false untold
// when the user stops it: the model and an existing file are then left as
// they were. `extremes` (may be null) receives the written matrix's extremes.
bool fitAndWriteCorrection(AeroModelData& model, CorrectionFit fit, const std::vector<int>& caseFlags,
                           const std::filesystem::path& path, MatrixExtremes* extremes);

// One component of the scaled family: checked, and the two scales as typed.
struct ParametricScale {
    bool checked = false;
    std::string firstText;
    std::string secondText;
};
// Wing, horizontal tail, vertical tail, aileron, elevator, rudder.
using ParametricScales = std::array<ParametricScale, 6>;

// Brings the Hinge Moment and Global Adjust results up to date with the
// current factors (unselecting the compatible cases first when asked) and
// returns the values of the report. Supplied by the tab.
using CoefficientRefresh = std::function<AdjustedCoefficients(bool unselectCompatible)>;

// "Force": mirrors the boxes' factors, brings the coefficients up to date
// with them (the compatible cases kept), then writes their report and the
// diagonal WKK cards with box ids and centres. False, told, when the factors
// lack a row per box (nothing changed) or the file cannot be written.
bool writeForceFile(AeroModelData& model, const std::filesystem::path& path, const CoefficientRefresh& refresh);

// The files the family writes, in order: for each checked component its two
// scaled names and their "_WKK" twins, then the base name and base "_WKK".
// A scale text is its edit's first 9 characters; a number typed with a
// decimal comma is named with a point ("1,05" gives "_wing_1.05"). Empty when
// a checked scale text holds a path separator or "..", which
// writeParametricFamily refuses.
std::vector<std::filesystem::path> parametricFileNames(const std::filesystem::path& base,
                                                       const ParametricScales& scales);

// "DownWash - Force": writes the family. Each of the 13 passes scales the
// factors, calls `refresh` (which may change them, as "CALCULATE" mirrors
// them) and only then builds wkk and its files, so that the report, the
// WDOWNJJ and the "_WKK" of one name hold one set of factors. Afterwards the
// ALFA factors are the unscaled ones as the last refresh left them and wkk
// is their matrix. The files are written all together or none. False, told,
// when a scale text is refused, wkk cannot be built or a file cannot be
// written, and false untold when the user stops it: the family then writes
// nothing and gives back what its passes changed (the factors of every
// column, the corrected pressures, wkk, the boxes' components, the hinge
// axes' tags and the reference values), so that the factors and the
// pressures shown are those of the start.
bool writeParametricFamily(AeroModelData& model, const std::filesystem::path& base,
                           const ParametricScales& scales, const CoefficientRefresh& refresh,
                           MatrixExtremes& lastExtremes);

// How a conversion of a folder ended.
enum class Conversion {
    Done,        // every file converted
    SomeUnread,  // a factor file could not be read (told): it got no WDOWNJJ, the others did
    Stopped,     // a file could not be written (told) or the user stopped it: none
                 // written, the model as it was
};

// Converts every named WKK factor file of the folder into "<name>_WDOWNJJ",
// all of them or none.
Conversion convertWkkFolder(AeroModelData& model, const std::filesystem::path& folder,
                            const std::vector<std::string>& items, const CoefficientRefresh& refresh);

enum class AjjMethod { None, Giesing, Direct, DownWash };

struct AjjCorrectionRequest {
    AjjMethod method = AjjMethod::None;
    AjjFormat format = AjjFormat::Unchosen;
    std::filesystem::path folder;          // the Non Stationary tab's AJJ folder
    std::vector<std::string> files;        // one AJJ file per reduced frequency
    int frequencyCount = 0;
    int modeCount = 0;
    ModeFlags modeFlags{};
};

// False, told, when "AIC" has no boxes to work on or no method chosen.
bool ajjCorrectionCanStart(AeroModelData& model, AjjMethod method);

// "AIC": refused, changing nothing, unless ajjCorrectionCanStart. Sets the
// frequency and mode counts, then reads each frequency's AJJ and writes its
// corrected file beside it. Refused before any file is read when no format
// or no column is chosen, when there are fewer files than frequencies or the
// unsteady cases do not hold every frequency's selected columns. A frequency
// that fails (told), or the user, stops it: no corrected file is written,
// and the AJJ, its file and the counts are those of before.
// Tells, after writing, of the frequencies whose corrected pressures are
// still the computed ones (their file equals the AJJ read).
// `lastCorrection` (may be null) receives the extremes of the last
// frequency's correction.
bool correctAjjFiles(AeroModelData& model, const AjjCorrectionRequest& request,
                     MatrixExtremes* lastCorrection = nullptr);

}  // namespace aero
