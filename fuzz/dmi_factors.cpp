#include "fuzz/aero_state.h"
#include "model/dmi_cards.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzAeroReader(data, size, "readDmiFactors", [](aero::AeroModelData& model, const std::filesystem::path& path) {
        return aero::readDmiFactors(model, path);
    });
    return 0;
}
