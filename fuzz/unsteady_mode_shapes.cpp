#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "aero/unsteady_mode_shapes.h"
#include "fuzz/aero_state.h"

namespace {

// An input that starts with '^' and a byte b reads the rest as the file with
// CHORD_REF 2^-4b, down to about 1e-307, where the downwash 2 k / CHORD_REF x T3
// can overflow. Any other input is the file, read with the base model's.
std::optional<double> takeChordRef(const std::uint8_t*& data, std::size_t& size)
{
    if (size < 2 || data[0] != '^')
        return std::nullopt;
    const double chordRef = std::ldexp(1.0, -4 * int(data[1]));
    data += 2;
    size -= 2;
    return chordRef;
}

}  // namespace

// The mode-shape file of the Non Stationary tab, for two reduced frequencies.
// An accepted file must give modes 1 to n in file order, as the tab lists them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<double> chordRef = takeChordRef(data, size);
    const auto fresh = [chordRef] {
        aero::AeroModelData model = fuzz::freshAeroModel();
        if (chordRef)
            model.referenceValues[aero::refvalue::ChordRef] = *chordRef;
        return model;
    };
    fuzz::fuzzAeroReader(data, size, "readUnsteadyModeShapes", fresh, [](aero::AeroModelData& model,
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
