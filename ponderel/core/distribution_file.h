#pragma once
// The distribution file, ponderel's main result: per bay a block of "$" lines
// (targets, fitted values, errors, tolerances, search box) and one CONM2 card for
// every GRID that carries part of the bay's mass. Read back, it restores each
// bay's GRID list, box and tolerances so that the work can go on.

#include <filesystem>

#include "ponderel/core/mass_model.h"

namespace ponderel {

struct DistributionIds {
    // "CONM2": element ids are the GRID id plus the bay's number times this.
    int conm2Base = kDefaultConm2Base;
    // "Right side GRID": added to the ids of the mirrored right side.
    int rightSideOffset = kDefaultRightSideOffset;
};

// Writes every bay. Which CONM2 cards a bay gets depends on the model's
// componentType and, for the Wing family and "Ihh ", on the checked radio; a
// radio of another component is refused. When a bay's last fit did not
// converge the user is asked first; "No" writes nothing. An id that needs more
// than 8 columns or a file that cannot be written is reported and nothing is
// written.
bool writeDistributionFile(const MassModel& model, const std::filesystem::path& path,
                           ComponentRadio radio, const DistributionIds& ids);

// Restores, for every bay of the file that the model has, its GRID list (the
// GRIDs of the CONM2 cards below `rightSideOffset`, positions from the mesh), its
// box and its tolerances. A file that cannot be read, holds no "$ BAY:" block,
// no bay of the table or a malformed line, or gives a bay GRIDs that the mesh
// lacks (a file of another model) is reported and leaves the model as it was.
bool readPreviousResult(MassModel& model, const std::filesystem::path& path, int rightSideOffset);

}  // namespace ponderel
