#include "fuzz/ponderel_state.h"
#include "ponderel/core/distribution_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzPonderelReader(data, size, "readPreviousResult", [](ponderel::MassModel& model, const std::filesystem::path& path) {
        return ponderel::readPreviousResult(model, path, ponderel::kDefaultRightSideOffset);
    });
    return 0;
}
