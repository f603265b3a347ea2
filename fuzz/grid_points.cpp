#include "fuzz/aero_state.h"
#include "model/aero_model_file.h"

// The model file may INCLUDE files by name, but only from the input's own
// folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::mayIncludeFromElsewhere(data, size))
        return 0;
    fuzz::fuzzAeroReader(data, size, "readGridPoints", [](aero::AeroModelData& model, const std::filesystem::path& path) {
        return aero::readGridPoints(model, path);
    });
    return 0;
}
