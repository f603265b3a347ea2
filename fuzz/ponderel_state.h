#pragma once
// The ponderel model every ponderel reader target starts from, and what its
// readers own.

#include "fuzz/fuzz_support.h"
#include "ponderel/core/mass_model.h"

namespace fuzz {

// A copy of the plate mesh and bay table of the test fixtures, read once.
ponderel::MassModel freshMassModel();

StateBytes massModelState(const ponderel::MassModel& model);

// Runs `read(model, path)` on the input and aborts when a failed read changed
// the model.
template <class Read>
void fuzzPonderelReader(const std::uint8_t* data, std::size_t size, const char* reader, Read read)
{
    fuzzModelReader(data, size, reader, freshMassModel, massModelState, read);
}

}  // namespace fuzz
