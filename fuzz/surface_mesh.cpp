#include "fuzz/aero_state.h"
#include "panel/surface_mesh_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzAeroReader(data, size, "readSurfaceMesh", [](aero::AeroModelData& model, const std::filesystem::path& path) {
        return aero::readSurfaceMesh(model, path, {true, aero::TrailingEdges::Any}).read;
    });
    return 0;
}
