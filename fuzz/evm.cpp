#include "fuzz/vibrascan_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzEvolution(data, size, "input.evm");
    return 0;
}
