#include "ponderel/core/output_file.h"

#include <string>

#include "common/atomic_file.h"

namespace ponderel {

bool writeOutputFile(common::CoreUi& ui, const std::filesystem::path& path, std::string_view text)
{
    std::string error;
    if (common::writeFileAtomically(path, text, error))
        return true;
    ui.message(error, "Error!", common::MessageIcon::Error);
    return false;
}

}  // namespace ponderel
