#include "fuzz/ponderel_state.h"
#include "ponderel/core/bay_table_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzPonderelReader(data, size, "readBayTable", [](ponderel::MassModel& model, const std::filesystem::path& path) {
        return ponderel::readBayTable(model, path, ponderel::BayComponent::Fuselage);
    });
    return 0;
}
