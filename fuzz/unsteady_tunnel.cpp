#include "fuzz/aero_state.h"
#include "model/unsteady_tunnel_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzAeroReader(data, size, "readUnsteadyTunnelFile", [](aero::AeroModelData& model, const std::filesystem::path& path) {
        return aero::readUnsteadyTunnelFile(model, 0, 0, 0, 0, path);
    });
    return 0;
}
