#pragma once
// The parts of vibrascan's records that its readers fill, and the checks on
// what a read did: a refused read changed nothing, an accepted one stored only
// finite numbers.

#include "fuzz/fuzz_support.h"
#include "vibrascan/app/data/airplane_info.h"
#include "vibrascan/app/data/evm.h"
#include "vibrascan/app/data/workspace_file.h"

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

// Stops the fuzzer when an accepted read stored a NaN or an infinity where the
// file holds finite numbers.
void checkFinite(bool read, const vibrascan::EVM& evolution, const char* reader);
void checkFinite(bool read, const vibrascan::AirplaneInfo& info, const char* reader);

// Loads the input as an evolution file named `name` (its extension chooses the
// layout) into an evolution that already holds one mode, and aborts when a
// failed load changed it or an accepted one stored a number that is not finite.
void fuzzEvolution(const std::uint8_t* data, std::size_t size, std::string_view name);

// Reads the input as a workspace. A refused read has nothing to change; an
// accepted one must hold finite numbers and, saved again, read back as the same
// workspace, so that no saved workspace is lost.
void fuzzWorkspace(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
