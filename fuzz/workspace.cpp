#include "fuzz/vibrascan_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzWorkspace(data, size);
    return 0;
}
