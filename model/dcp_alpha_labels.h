#pragma once
// dCP/alpha pairs as the CFD tab forms them: from the names of two entries of
// its list of result files and the angle step typed in, labelled with a text
// that also names the pair's exported files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aero {

struct AeroModelData;

// The two file names, each cut before its first ".", and the angle step as
// typed, joined by "_": alfa2.dat, alfa4.dat and "2" give alfa2_alfa4_2.
std::string dcpAlphaLabel(std::string_view firstName, std::string_view secondName,
                          std::string_view angleText);

// Position of the last entry of `resultFiles` equal to `name`, or -1.
std::int32_t resultFileIndex(const std::vector<std::string>& resultFiles, std::string_view name);

// Appends the pair of the result files `firstName` and `secondName` (entry k of
// `resultFiles` being result file k) with `angleStep`, typed as `angleText`,
// and gives its label. A name that is not in the list, a label that cannot name
// a file, or an angle step that addDcpAlphaPair refuses: the user is told and
// nothing is added.
std::optional<std::string> addNamedDcpAlphaPair(AeroModelData& model,
                                                const std::vector<std::string>& resultFiles,
                                                const std::string& firstName,
                                                const std::string& secondName,
                                                const std::string& angleText, float angleStep);

// Before "RUN": points every pair formed by name at the entries of its two
// files in `resultFiles`, the list of the results folder `folder` as it is now
// (another folder picked, or entries removed, move them). When the files of
// some pairs are not in the list, the user is told which pairs (by their
// `labels`) miss which files, and nothing changes.
bool matchDcpAlphaPairsToFiles(AeroModelData& model, const std::vector<std::string>& resultFiles,
                               const std::vector<std::string>& labels, const std::filesystem::path& folder);

}  // namespace aero
