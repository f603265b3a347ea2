#pragma once
// The trim tree of the Non Stationary tab: which reference pressure files (wind
// tunnel or CFD) belong to which reduced frequency, surface, unsteady case and
// mode. The tree lives in the tab's tree control; the commands see it as plain
// items whose texts are the data:
//
//   frequency (one root per reduced frequency, in list order)
//     surface "WING", "HTAIL", "VTAIL" (surface index 0, 1, 2)
//       trim name ("PITCH" .. "RUDDER TAB", "MODE SHAPE")
//         file path                     (a trim other than "MODE SHAPE")
//         mode text ("%3i")  -> file path
//         "Input CFD - folder" -> folder path -> file names "...MODE_nnn..."

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aero {

struct AeroModelData;

struct TrimTreeItem {
    std::string text;
    std::vector<TrimTreeItem> children;
};

// Trim names of the tree and its menu, by unsteady case index; the last one
// stands for every structural mode.
extern const std::array<const char*, 16> trimNames;
inline constexpr int modeShapeTrim = 15;
inline constexpr const char* cfdFolderMarker = "Input CFD - folder";
inline constexpr std::array<const char*, 3> trimTreeSurfaces = {"WING", "HTAIL", "VTAIL"};

// Case index of a trim name, or nullopt for any other text.
std::optional<int> trimCaseIndex(std::string_view name);

// Mode (from 0) of a CFD file named "...MODE_nnn...": the three digits after
// "MODE_" minus 1. nullopt when the name has no such digits.
std::optional<int> modeOfCfdFileName(std::string_view name);

// What a right click offers for the selected item, told by its text and its
// parent's (empty for a root).
enum class TrimTreeMenu {
    None,
    AddTrim,        // on a surface: add a trim item
    TrimFile,       // on a trim: remove it or give its file
    ModeShape,      // on "MODE SHAPE": remove it, add modes or the CFD folder marker
    ModeShapeFile,  // on a mode item or the folder marker: remove it or give its file (folder)
};
TrimTreeMenu trimTreeMenuFor(std::string_view selected, std::string_view parent);

// The first entry of the first `frequencyCount` roots that stands for a file
// but names none (a trim, "MODE SHAPE", a mode item or the folder marker
// without its child, or a folder without files), as its path of texts joined
// by " / "; nullopt when every entry names its file.
std::optional<std::string> firstEntryWithoutFile(const std::vector<TrimTreeItem>& roots, std::size_t frequencyCount);

// Reads every file that the first `frequencyCount` roots name into its column
// of unsteadyTunnelCp (readUnsteadyTunnelFile). Only the first child of a trim
// and of a mode item counts, and only the first folder under the folder marker;
// file items without a mode number are passed over. False at the first file
// that cannot be read (told to the user, its column as it was; the files read
// before it have been stored).
bool readTrimTreeFiles(AeroModelData& model, const std::vector<TrimTreeItem>& roots, std::size_t frequencyCount);

}  // namespace aero
