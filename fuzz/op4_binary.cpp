#include "fuzz/aero_state.h"
#include "model/output4_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzAeroReader(data, size, "readAicOp4Binary", [](aero::AeroModelData& model, const std::filesystem::path& path) {
        return aero::readAicOp4Binary(model, path);
    });
    fuzz::fuzzAeroReader(data, size, "readAjjOp4Binary", [](aero::AeroModelData& model, const std::filesystem::path& path) {
        return aero::readAjjOp4Binary(model, path);
    });
    return 0;
}
