#pragma once
// The folder of CFD result files, one file per angle of attack, as the CFD tab
// lists it.

#include <filesystem>
#include <string>
#include <vector>

namespace aero {

struct AeroModelData;

// The names of the files in `folder` (read-only ones included, folders left
// out), sorted by name. False, with `names` as it was, after telling the user
// when the folder cannot be read.
bool listCfdResultFiles(AeroModelData& model, const std::filesystem::path& folder,
                        std::vector<std::string>& names);

}  // namespace aero
