#pragma once
// The parts of vibrascan's records that its readers fill.

#include "fuzz/fuzz_support.h"
#include "vibrascan/app/data/airplane_info.h"
#include "vibrascan/app/data/evm.h"

namespace fuzz {

template <class T>
StateBytes& operator<<(StateBytes& out, const vibrascan::KeyedList<T>& list)
{
    out << list.size();
    for (const auto& entry : list)
        out << entry.key << entry.item;
    return out;
}

StateBytes& operator<<(StateBytes& out, const vibrascan::Param& param);
StateBytes& operator<<(StateBytes& out, const vibrascan::MassConf& conf);
StateBytes& operator<<(StateBytes& out, const vibrascan::FlutterMechanism& mechanism);

StateBytes evolutionState(const vibrascan::EVM& evolution);
StateBytes airplaneInfoState(const vibrascan::AirplaneInfo& info);

// Loads the input as an evolution file named `name` (its extension chooses the
// layout) into an evolution that already holds one mode, and aborts when a
// failed load changed it.
void fuzzEvolution(const std::uint8_t* data, std::size_t size, std::string_view name);

}  // namespace fuzz
