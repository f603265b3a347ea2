#include "model/cfd_result_folder.h"

#include <algorithm>
#include <system_error>

#include "model/aero_model_data.h"

namespace aero {

bool listCfdResultFiles(AeroModelData& model, const std::filesystem::path& folder,
                        std::vector<std::string>& names)
{
    std::vector<std::string> found;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code typeError;
        if (!entry->is_directory(typeError))
            found.push_back(entry->path().filename().string());
    }
    if (error) {
        model.ui->message("Cannot list the folder \"" + folder.string() + "\":\n" + error.message(),
                          "CFD", common::MessageIcon::Error);
        return false;
    }
    std::sort(found.begin(), found.end());
    names = std::move(found);
    return true;
}

}  // namespace aero
