#include "fuzz/aero_state.h"
#include "model/punch_modes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzAeroReader(data, size, "readPunchModeDownwash", [](aero::AeroModelData& model, const std::filesystem::path& path) {
        return aero::readPunchModeDownwash(model, path, 1, 0, 0.5f);
    });
    return 0;
}
