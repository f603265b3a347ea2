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

// The first of those lists and matrices that holds a NaN or an infinity, or
// null when none does: every number of them is a finite one.
const char* nonFiniteMember(const aero::AeroModelData& model);

// A read was accepted but left a NaN or an infinity in the model: stops the
// fuzzer with the input that did it.
void checkFinite(const aero::AeroModelData& model, const char* reader);

// Runs `read(model, path)` on the input, with `model` a copy from `fresh()`,
// and aborts when a failed read changed the model or an accepted one stored a
// number that is not finite.
template <class Fresh, class Read>
void fuzzAeroReader(const std::uint8_t* data, std::size_t size, const char* reader, Fresh fresh, Read read)
{
    if (const auto model = fuzzModelReader(data, size, reader, fresh, aeroState, read))
        checkFinite(*model, reader);
}

// The same from a copy of freshAeroModel().
template <class Read>
void fuzzAeroReader(const std::uint8_t* data, std::size_t size, const char* reader, Read read)
{
    fuzzAeroReader(data, size, reader, freshAeroModel, read);
}

}  // namespace fuzz
