// The reference files of the Non Stationary tab's trim tree, read over a tree
// the input describes, into a model of three modes and two reduced frequencies
// (blocks of 18 columns of unsteadyTunnelCp).
//
// Input: the tree, one item a line, its depth the number of leading ">" (a
// root has none), up to the first line "====<name>". Each such line starts a
// reference file of that name, holding the lines up to the next one. The file
// of a trim or a mode item is named by its item; the folder item under "Input
// CFD - folder" stands for the folder of the files, whose items name them
// ("..._MODE_nnn.dat"). An input without a "====" line is one reference file
// that a fixed tree names in every kind of place.
//
// The walk may change only the columns of unsteadyTunnelCp that the tree
// names (a trim's case, the mode columns under "MODE SHAPE") in the blocks it
// reads, and must leave only finite numbers.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "aero/unsteady_trim_tree.h"
#include "common/text_lines.h"
#include "fuzz/aero_state.h"
#include "model/matrix_shape.h"

namespace {

namespace fs = std::filesystem;
using aero::TrimTreeItem;

constexpr std::uint32_t modeCount = 3;
constexpr std::size_t frequencyCount = 2;
constexpr std::uint32_t blockColumns = modeCount + 15;
constexpr std::string_view fileMark = "====";
constexpr std::size_t maxLines = 2000;  // keeps each run short
// A value no file gives, so that a column written is seen as changed.
const alglib::complex untouched(-7777.0, 7777.0);

struct ReferenceFile {
    std::string name;
    std::string content;
};

struct Input {
    std::vector<TrimTreeItem> roots;
    std::vector<ReferenceFile> files;
};

// The input's lines as every reader splits a text, the first maxLines.
std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines = common::lineViews(text);
    lines.resize(std::min(lines.size(), maxLines));
    return {lines.begin(), lines.end()};
}

// Items nest under the last item one level up; a deeper jump nests one level.
std::vector<TrimTreeItem> treeOf(const std::vector<std::string>& lines)
{
    std::vector<TrimTreeItem> roots;
    for (const std::string& line : lines) {
        std::size_t depth = std::min(line.find_first_not_of('>'), line.size());
        std::vector<TrimTreeItem>* level = &roots;
        for (std::size_t d = 0; d < depth && !level->empty(); ++d)
            level = &level->back().children;
        level->push_back({line.substr(depth), {}});
    }
    return roots;
}

TrimTreeItem fileItem(const std::string& text)
{
    return {text, {}};
}

// Every kind of place a file takes: a trim, a mode item and the CFD folder.
Input fixedTree(std::string_view content)
{
    const TrimTreeItem cfdFolder{".", {fileItem("VTAIL_MODE_002.dat"), fileItem("VTAIL_MODE_003.dat")}};
    const TrimTreeItem first{"0.1",
                             {{"WING", {{"PITCH", {fileItem("reference.dat")}}}},
                              {"HTAIL", {}},
                              {"VTAIL",
                               {{"ROLL", {fileItem("reference.dat")}},
                                {"MODE SHAPE", {{"  1", {fileItem("reference.dat")}}}}}}}};
    const TrimTreeItem second{
        "0.3",
        {{"WING", {}}, {"HTAIL", {}}, {"VTAIL", {{"MODE SHAPE", {{aero::cfdFolderMarker, {cfdFolder}}}}}}}};
    const std::string text(content);
    return {{first, second},
            {{"reference.dat", text}, {"VTAIL_MODE_002.dat", text}, {"VTAIL_MODE_003.dat", text}}};
}

Input parseInput(std::string_view text)
{
    const std::vector<std::string> lines = splitLines(text);
    const auto mark = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.rfind(fileMark, 0) == 0; });
    if (mark == lines.end())
        return fixedTree(text);
    Input input;
    input.roots = treeOf(std::vector<std::string>(lines.begin(), mark));
    for (auto line = mark; line != lines.end(); ++line) {
        if (line->rfind(fileMark, 0) == 0)
            input.files.push_back({line->substr(fileMark.size()), {}});
        else
            input.files.back().content += *line + "\n";
    }
    return input;
}

// A name within the folder: no separator may lead out of it.
std::string withinFolder(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '_');
    return name.empty() ? "_" : name.substr(0, 200);
}

// The tree as the tab holds it: full paths for the files of trims (depth 3)
// and of mode items (depth 4) and for the CFD folder (depth 4), plain names
// for the files in that folder (depth 5).
void placeFiles(std::vector<TrimTreeItem>& items, std::size_t depth, const std::string& parent,
                const fs::path& folder)
{
    for (TrimTreeItem& item : items) {
        const std::string text = item.text;
        if (depth == 3 && parent != aero::trimNames[aero::modeShapeTrim])
            item.text = (folder / withinFolder(text)).string();
        else if (depth == 4)
            item.text = parent == aero::cfdFolderMarker ? folder.string() : (folder / withinFolder(text)).string();
        else if (depth == 5)
            item.text = withinFolder(text);
        placeFiles(item.children, depth + 1, text, folder);
    }
}

// Columns the tree lets the walk write: the case of every trim of a block read,
// and the mode columns of a block with "MODE SHAPE".
std::set<alglib::ae_int_t> namedColumns(const std::vector<TrimTreeItem>& roots)
{
    std::set<alglib::ae_int_t> columns;
    for (std::size_t f = 0; f < std::min(frequencyCount, roots.size()); ++f) {
        const std::vector<TrimTreeItem>& surfaces = roots[f].children;
        for (std::size_t c = 0; c < std::min<std::size_t>(surfaces.size(), 3); ++c) {
            for (const TrimTreeItem& trim : surfaces[c].children) {
                const std::optional<int> j = aero::trimCaseIndex(trim.text);
                const auto base = static_cast<alglib::ae_int_t>(blockColumns * f);
                if (j && *j < aero::modeShapeTrim)
                    columns.insert(base + *j);
                for (std::uint32_t m = 0; j && *j == aero::modeShapeTrim && m < modeCount; ++m)
                    columns.insert(base + aero::modeShapeTrim + m);
            }
        }
    }
    return columns;
}

aero::AeroModelData freshTrimModel()
{
    aero::AeroModelData model = fuzz::freshAeroModel();
    model.modeCount = modeCount;
    model.frequencyCount = frequencyCount;
    const auto rows = static_cast<alglib::ae_int_t>(model.boxes.size());
    aero::resizeZeroed(model.unsteadyTunnelCp, rows, blockColumns * frequencyCount);
    for (alglib::ae_int_t i = 0; i < rows; ++i)
        for (alglib::ae_int_t j = 0; j < model.unsteadyTunnelCp.cols(); ++j)
            model.unsteadyTunnelCp[i][j] = untouched;
    return model;
}

[[noreturn]] void stop(const char* what, long long column = -1)
{
    std::fprintf(stderr, "readTrimTreeFiles %s", what);
    if (column >= 0)
        std::fprintf(stderr, " (column %lld)", column);
    std::fprintf(stderr, "\n");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::InputFile whole(data, size, "tree.txt");
    const fs::path folder = whole.folder() / "reference_files";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);

    Input input = parseInput(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const ReferenceFile& file : input.files)
        std::ofstream(folder / withinFolder(file.name), std::ios::binary) << file.content;
    placeFiles(input.roots, 0, std::string(), folder);

    aero::AeroModelData model = freshTrimModel();
    const fuzz::StateBytes before = fuzz::aeroState(model);
    const alglib::complex_2d_array original = model.unsteadyTunnelCp;
    aero::readTrimTreeFiles(model, input.roots, frequencyCount);

    const std::set<alglib::ae_int_t> named = namedColumns(input.roots);
    for (alglib::ae_int_t i = 0; i < original.rows(); ++i)
        for (alglib::ae_int_t j = 0; j < original.cols(); ++j)
            if (model.unsteadyTunnelCp[i][j] != original[i][j] && !named.count(j))
                stop("wrote a column of unsteadyTunnelCp that its tree does not name", j);
    fuzz::checkFinite(model, "readTrimTreeFiles");
    model.unsteadyTunnelCp = original;
    if (!(fuzz::aeroState(model) == before))
        stop("changed more of the model than columns of unsteadyTunnelCp");
    return 0;
}
