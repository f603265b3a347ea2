#include "fuzz/aero_state.h"
#include "model/reference_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzAeroReader(data, size, "readSpanXcpFile", [](aero::AeroModelData& model, const std::filesystem::path& path) {
        return aero::readSpanXcpFile(model, path);
    });
    return 0;
}
