#pragma once
// Vertex arrays of the box model: white outlines (8 vertices a box: edges 1-2,
// 2-3, 3-4, 4-1) and translucent quads (4 vertices a box: corners 1 to 4)
// coloured to answer a question about the boxes. Each quad builder rewrites
// every quad: red for the boxes it picks out, blue for the others.
//
// The builders size both arrays for the current box list themselves, so a
// rebuilt box list never leaves them short.

namespace aero {

struct AeroModelData;

void buildBoxOutlines(AeroModelData& model);

// Red: the boxes of selectedComponent.
void buildBoxQuads(AeroModelData& model);

// Red: the boxes of the CAERO1 card selectedCaero.
void highlightCaeroBoxes(AeroModelData& model);

// Red: the boxes whose chord along x exceeds `limit` (metres).
void highlightLongChordBoxes(AeroModelData& model, float limit);

// Red: the boxes whose span in the y-z plane over chord along x exceeds `limit`,
// and every box without chord, whose ratio has no finite value.
void highlightHighAspectBoxes(AeroModelData& model, float limit);

// Green: the boxes listed in selectedBoxIds; red: the other boxes of
// selectedComponent. Leaves selectedBoxIds sorted.
void highlightSelectedBoxes(AeroModelData& model);

}  // namespace aero
