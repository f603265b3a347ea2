#pragma once
// "Compute" of the Non Stationary tab: for every reduced frequency, its AJJ
// matrix, the downwash of the 15 unsteady cases and the pressures of every case
// and mode; then the case list that the WKK tab offers, the unsteady hinge
// moments of the ailerons and elevators, and the reference pressures that the
// trim tree names.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <libalglib/ap.h>

#include "aero/ajj_format.h"
#include "aero/unsteady_trim_tree.h"

namespace aero {

struct AeroModelData;

struct UnsteadyComputeInput {
    std::vector<double> reducedFrequencies;  // block f is item f
    std::filesystem::path ajjFolder;
    std::vector<std::string> ajjFiles;  // item f holds the AJJ of block f
    std::vector<std::string> modeTexts;  // the mode list's items, "%3i"
    AjjFormat format = AjjFormat::Unchosen;
    std::vector<TrimTreeItem> trimTree;
};

// Left and right aileron, left and right elevator, rounded to single precision.
using UnsteadyHingeMoments = std::array<alglib::complex, 4>;

// Checks, in order and each with its own message (caption "Attention!!!"): a
// reduced frequency is listed, there are as many AJJ files as frequencies, a
// mode is listed (asked: OK goes on with the 15 cases alone), a matrix format
// is chosen, every entry of the trim tree names its file, the modes listed
// have the downwash of a mode-shape file read for the present boxes and
// frequencies (initialUnsteadyDownwash), the Hinge Moment tab's fields that the
// hinge moments take are usable (unsteadyHingeFieldsUsable). Then every block is
// computed from scratch: unsteadyCp and its corrected and reference copies, the
// case columns of unsteadyDownwash (sized for the lists when its shape does not
// match them, e.g. when no mode shapes were read), modeCount, frequencyCount
// and unsteadyFrequencies with the AJJ file of each (unsteadyAjjFiles);
// unsteadyCaseList is refilled, the hinge moments are computed about the
// cards and with the areas and chords of the Hinge Moment tab's fields
// (hingeFields; the model's hingeCord2rIds and reference values before that
// tab has shown them), and the trim tree's files are read. The
// selected component and its strip count stay as they were. Progress runs over
// the frequencies and their steps.
//
// False when a check stops it, or when an AJJ file or a file of the trim tree
// cannot be read or a block cannot be formed: the reason has been told and the
// unsteady matrices, counts, the case list and the AJJ held are as they were.
// The same, without a word, when the user cancels (looked for while each AJJ
// file is read and after each block).
bool runUnsteadyCompute(AeroModelData& model, const UnsteadyComputeInput& input, UnsteadyHingeMoments& hingeMoments);

}  // namespace aero
