#include <string>
#include <vector>

#include "fuzz/aero_state.h"
#include "model/cfd_surface.h"

// The zone list offers the file's titles: the surface is read with all of them
// selected, as a user who ticks every zone would.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> titles;
    fuzz::fuzzAeroReader(data, size, "readCfdZoneTitles", [&](aero::AeroModelData& model, const std::filesystem::path& path) {
        return aero::readCfdZoneTitles(model, path, titles);
    });
    fuzz::fuzzAeroReader(data, size, "readCfdSurface", [&](aero::AeroModelData& model, const std::filesystem::path& path) {
        return aero::readCfdSurface(model, path, titles);
    });
    return 0;
}
