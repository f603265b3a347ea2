#include "aero/unsteady_trim_tree.h"

#include <algorithm>
#include <filesystem>

#include "common/numbers.h"
#include "model/unsteady_tunnel_file.h"

namespace aero {

const std::array<const char*, 16> trimNames = {
    "PITCH",          "YAW",          "ROLL",          "AILERON SYM",     "AILERON ASY",      "ELEVATOR SYM",
    "ELEVATOR ASY",   "RUDDER",       "PLUNG Z",       "PLUNG Y",         "PITCH WING SYM",   "PITCH WING ASY",
    "ELEVATOR TAB SYM", "ELEVATOR TAB ASY", "RUDDER TAB", "MODE SHAPE",
};

namespace {

bool isSurface(std::string_view text)
{
    return std::find(trimTreeSurfaces.begin(), trimTreeSurfaces.end(), text) != trimTreeSurfaces.end();
}

bool readModeShapeTrim(AeroModelData& model, const TrimTreeItem& trim, std::uint32_t block, std::uint32_t surface)
{
    const auto read = [&](int mode, const std::filesystem::path& path) {
        return readUnsteadyTunnelFile(model, block, surface, modeShapeTrim, static_cast<std::uint32_t>(mode), path);
    };
    if (trim.children.empty())
        return true;
    const TrimTreeItem& first = trim.children.front();
    if (first.text == cfdFolderMarker) {
        if (first.children.empty())
            return true;
        const TrimTreeItem& folder = first.children.front();
        for (const TrimTreeItem& file : folder.children) {
            const auto mode = modeOfCfdFileName(file.text);
            if (mode && !read(*mode, std::filesystem::path(folder.text) / file.text))
                return false;
        }
        return true;
    }
    for (const TrimTreeItem& modeItem : trim.children) {
        const int mode = common::leadingInt(modeItem.text) - 1;
        if (mode >= 0 && !modeItem.children.empty() && !read(mode, modeItem.children.front().text))
            return false;
    }
    return true;
}

// The texts from `trim` down to its first entry that the walk would pass over
// for want of a file; empty when there is none.
std::vector<std::string> entryWithoutFile(const TrimTreeItem& trim, int caseIndex)
{
    if (trim.children.empty())
        return {trim.text};
    if (caseIndex != modeShapeTrim)
        return {};
    const TrimTreeItem& first = trim.children.front();
    if (first.text == cfdFolderMarker) {
        if (first.children.empty())
            return {trim.text, first.text};
        const TrimTreeItem& folder = first.children.front();
        // Only files named for a mode are read from the folder.
        if (std::none_of(folder.children.begin(), folder.children.end(),
                         [](const TrimTreeItem& file) { return modeOfCfdFileName(file.text).has_value(); }))
            return {trim.text, first.text, folder.text};
        return {};
    }
    for (const TrimTreeItem& modeItem : trim.children)
        if (common::leadingInt(modeItem.text) >= 1 && modeItem.children.empty())
            return {trim.text, modeItem.text};
    return {};
}

}  // namespace

std::optional<int> trimCaseIndex(std::string_view name)
{
    const auto found = std::find(trimNames.begin(), trimNames.end(), name);
    if (found == trimNames.end())
        return std::nullopt;
    return static_cast<int>(found - trimNames.begin());
}

std::optional<int> modeOfCfdFileName(std::string_view name)
{
    constexpr std::string_view key = "MODE_";
    const std::size_t at = name.find(key);
    if (at == std::string_view::npos || at + key.size() + 3 > name.size())
        return std::nullopt;
    const std::string_view digits = name.substr(at + key.size(), 3);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int number = common::leadingInt(digits);
    if (number < 1)
        return std::nullopt;
    return number - 1;
}

TrimTreeMenu trimTreeMenuFor(std::string_view selected, std::string_view parent)
{
    if (isSurface(selected))
        return TrimTreeMenu::AddTrim;
    if (isSurface(parent))
        return selected == trimNames[modeShapeTrim] ? TrimTreeMenu::ModeShape : TrimTreeMenu::TrimFile;
    if (parent == trimNames[modeShapeTrim])
        return TrimTreeMenu::ModeShapeFile;
    return TrimTreeMenu::None;
}

std::optional<std::string> firstEntryWithoutFile(const std::vector<TrimTreeItem>& roots, std::size_t frequencyCount)
{
    for (std::size_t f = 0; f < std::min(frequencyCount, roots.size()); ++f)
        for (std::size_t c = 0; c < std::min<std::size_t>(roots[f].children.size(), trimTreeSurfaces.size()); ++c)
            for (const TrimTreeItem& trim : roots[f].children[c].children) {
                const std::optional<int> j = trimCaseIndex(trim.text);
                if (!j)
                    continue;
                const std::vector<std::string> below = entryWithoutFile(trim, *j);
                if (below.empty())
                    continue;
                std::string path = roots[f].text + " / " + roots[f].children[c].text;
                for (const std::string& text : below)
                    path += " / " + text;
                return path;
            }
    return std::nullopt;
}

bool readTrimTreeFiles(AeroModelData& model, const std::vector<TrimTreeItem>& roots, std::size_t frequencyCount)
{
    const std::size_t blocks = std::min(frequencyCount, roots.size());
    for (std::size_t f = 0; f < blocks; ++f) {
        const std::vector<TrimTreeItem>& surfaces = roots[f].children;
        for (std::size_t c = 0; c < std::min<std::size_t>(surfaces.size(), trimTreeSurfaces.size()); ++c) {
            for (const TrimTreeItem& trim : surfaces[c].children) {
                const std::optional<int> j = trimCaseIndex(trim.text);
                if (!j)
                    continue;
                const auto block = static_cast<std::uint32_t>(f);
                const auto surface = static_cast<std::uint32_t>(c);
                const bool read = *j == modeShapeTrim
                                      ? readModeShapeTrim(model, trim, block, surface)
                                      : trim.children.empty() ||
                                            readUnsteadyTunnelFile(model, block, surface,
                                                                   static_cast<std::uint32_t>(*j), 0,
                                                                   trim.children.front().text);
                if (!read)
                    return false;
            }
        }
    }
    return true;
}

}  // namespace aero
