#include "common/file_names.h"

#include <optional>
#include <system_error>

#include "common/code_page.h"

namespace common {

std::filesystem::path namedFile(const std::filesystem::path& folder, const std::string& name)
{
    const std::filesystem::path named = folder / name;
    std::error_code error;
    if (std::filesystem::exists(named, error))
        return named;
    const std::optional<std::string> bytes = codePageBytes(name);
    if (!bytes || *bytes == name)
        return named;
    const std::filesystem::path inBytes = folder / *bytes;
    return std::filesystem::exists(inBytes, error) ? inBytes : named;
}

}  // namespace common
