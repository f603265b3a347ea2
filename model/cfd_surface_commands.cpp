#include "model/cfd_surface_commands.h"

#include "model/aero_model_data.h"
#include "model/cfd_surface.h"

namespace aero {

namespace {

const char* const caption = "CFD";

}  // namespace

bool listCfdSurfaceZones(AeroModelData& model, const std::filesystem::path& path, std::vector<std::string>& titles)
{
    std::vector<std::string> found;
    if (!readCfdZoneTitles(model, path, found))
        return false;
    if (found.empty()) {
        model.ui->message("The CFD surface file \"" + path.string() +
                              "\" has no zone (no line holding \"ZONE \"), so it holds no CFD surface.",
                          caption, common::MessageIcon::Error);
        return false;
    }
    titles = std::move(found);
    return true;
}

bool readChosenCfdZones(AeroModelData& model, const std::filesystem::path& path,
                        const std::vector<std::string>& zonesToRead)
{
    if (zonesToRead.empty()) {
        model.ui->message("No zone is chosen to read: select zones of the file in the left list and move them "
                          "to the right one with \"Input Zone>>\".",
                          caption, common::MessageIcon::Warning);
        return false;
    }
    return readCfdSurface(model, path, zonesToRead);
}

}  // namespace aero
