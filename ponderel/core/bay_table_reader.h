#pragma once
// The bay table ("INPUT - Inertia Data"): one bay per line in fixed columns, with
// its target mass, centre of gravity, inertias, GRID search box and hinge-line
// inertia.

#include <filesystem>

#include "ponderel/core/mass_model.h"

namespace ponderel {

// Replaces the model's bays by the table's, each with no GRIDs, no fitted values
// and the default tolerances of `component`, which becomes the model's
// componentType; the bounding box becomes the union of the bay boxes. Blank lines
// are skipped. Columns are counted in characters (an editor pads a description
// holding "é" to 50 of them), each byte that starts no UTF-8 character as one.
// A file that cannot be read, holds no bay, a line cut short (before the box's
// z maximum, or within a right-justified value), a tab before the Ihh
// target's last column (a tab keeps no columns), a number that runs on across
// the columns of its field (which would read as another number; the Ihh
// target's too, text after a blank being a comment), a field that
// is no number or beyond single precision, a mass not above zero, a negative
// inertia (Ihh included), a box whose minimum lies above its maximum or a bay
// id given twice is reported, naming the line and columns, and leaves the
// model as it was.
bool readBayTable(MassModel& model, const std::filesystem::path& path, BayComponent component);

}  // namespace ponderel
