#include "fuzz/aero_state.h"
#include "model/aero_model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzAeroReader(data, size, "readAeroModelFile", [](aero::AeroModelData& model, const std::filesystem::path& path) {
        return aero::readAeroModelFile(model, path);
    });
    return 0;
}
