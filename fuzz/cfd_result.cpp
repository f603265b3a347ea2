#include "fuzz/aero_state.h"
#include "model/cfd_surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzAeroReader(data, size, "readCfdResult", [](aero::AeroModelData& model, const std::filesystem::path& path) {
        return aero::readCfdResult(model, path, {"Upper skin", "Lower skin"});
    });
    return 0;
}
