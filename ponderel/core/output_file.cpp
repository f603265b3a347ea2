#include "ponderel/core/output_file.h"

#include <string>

#include "common/atomic_file.h"
#include "common/text_format.h"

namespace ponderel {

bool writeOutputFile(common::CoreUi& ui, const std::filesystem::path& path, std::string_view text)
{
    std::string error;
    if (common::writeFileAtomically(path, text, error))
        return true;
    ui.message(error, "Error!", common::MessageIcon::Error);
    return false;
}

std::string bayList(const std::vector<int>& ids)
{
    std::string text = ids.size() == 1 ? "bay " : "bays ";
    for (std::size_t i = 0; i < ids.size(); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    return text;
}

std::string listedIds(const std::vector<int>& ids)
{
    constexpr std::size_t kListed = 5;
    std::string text;
    for (std::size_t i = 0; i < ids.size() && i < kListed; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    if (ids.size() > kListed)
        text += common::cformat(" and %zu more", ids.size() - kListed);
    return text;
}

}  // namespace ponderel
