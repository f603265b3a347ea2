#include "fuzz/ponderel_state.h"
#include "ponderel/core/fem_mesh_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzPonderelReader(data, size, "readFemMesh", [](ponderel::MassModel& model, const std::filesystem::path& path) {
        return ponderel::readFemMesh(model, path);
    });
    return 0;
}
