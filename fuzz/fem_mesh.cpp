#include <algorithm>

#include "fuzz/ponderel_state.h"
#include "ponderel/core/fem_mesh_reader.h"

// The mesh may INCLUDE files by name, but only from the fuzz input's own
// folder: an input that could name a path elsewhere is passed over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (std::find_if(data, data + size, [](std::uint8_t c) { return c == '/' || c == '\\'; }) != data + size)
        return 0;
    fuzz::fuzzPonderelReader(data, size, "readFemMesh", [](ponderel::MassModel& model, const std::filesystem::path& path) {
        return ponderel::readFemMesh(model, path);
    });
    return 0;
}
