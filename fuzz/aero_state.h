#pragma once
// The box model every vavivozavev reader target starts from, and the parts of
// the model its readers own.

#include "fuzz/fuzz_support.h"
#include "model/aero_model_data.h"

namespace fuzz {

// A copy of the small two-panel model of the test fixtures, read once, with the
// wing selected and the CFD surface of the fixtures loaded.
aero::AeroModelData freshAeroModel();

// Every list and matrix that some vavivozavev reader replaces.
StateBytes aeroState(const aero::AeroModelData& model);

}  // namespace fuzz

namespace fuzz {

// Runs `read(model, path)` on the input and aborts when a failed read changed
// the model.
template <class Read>
void fuzzAeroReader(const std::uint8_t* data, std::size_t size, const char* reader, Read read)
{
    fuzzModelReader(data, size, reader, freshAeroModel, aeroState, read);
}

}  // namespace fuzz
