#pragma once
// What the whole flutter results viewer shares: the loaded evolutions, the
// reference evolution and the colours given in turn to new grid rows and series.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "vibrascan/app/data/evm.h"

namespace vibrascan {

// Grey, blue, green, red, teal, purple, olive as 0x00BBGGRR values.
inline constexpr std::array<std::int32_t, 7> ModeColorTable{8421504, 16711680, 32768,   255,
                                                            12566272, 12517567, 49087};

// The loaded evolutions in loading order, each keyed by its Name: two files of
// one name cannot both be loaded.
class EvolutionCollection {
public:
    std::shared_ptr<EVM> find(std::string_view name) const;
    // The caller makes sure the name is free.
    void add(std::shared_ptr<EVM> evolution) { items_.push_back(std::move(evolution)); }
    // Removes the evolution of that name, if loaded; the others keep their order.
    void remove(std::string_view name);

    std::size_t size() const { return items_.size(); }
    const std::vector<std::shared_ptr<EVM>>& items() const { return items_; }

private:
    std::vector<std::shared_ptr<EVM>> items_;
};

struct ProgramState {
    EvolutionCollection EvolCollection;
    std::shared_ptr<EVM> RefEvol;  // none until the user sets one
    std::size_t nextColour = 0;    // position in ModeColorTable of the next new row or series
};

// The colour of a new grid row or series: the table's entries in turn over the
// whole run.
std::int32_t takeNewColour(ProgramState& state);

}  // namespace vibrascan
