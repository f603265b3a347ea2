#include <cstdio>
#include <cstdlib>
#include <vector>

#include "aero/unsteady_mode_shapes.h"
#include "fuzz/aero_state.h"

// The mode-shape file of the Non Stationary tab, for two reduced frequencies.
// An accepted file must give modes 1 to n in file order, as the tab lists them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::fuzzAeroReader(data, size, "readUnsteadyModeShapes", [](aero::AeroModelData& model,
                                                                  const std::filesystem::path& path) {
        std::vector<int> numbers;
        if (!aero::readUnsteadyModeShapes(model, path, {0.1, 0.5}, numbers))
            return false;
        bool inOrder = numbers.size() == model.modeCount;
        for (std::size_t m = 0; m < numbers.size(); ++m)
            inOrder = inOrder && numbers[m] == static_cast<int>(m + 1);
        if (!inOrder) {
            std::fprintf(stderr, "readUnsteadyModeShapes accepted modes that are not 1 to n in order\n");
            std::abort();
        }
        return true;
    });
    return 0;
}
