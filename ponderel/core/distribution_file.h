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
// componentType and, for the Wing family, on the checked radio; a radio of
// another component than the table was read as is refused, and so is a write
// without a bay table. Every picked GRID carries its mass, whatever its id;
// right-side copies go on GRID id + rightSideOffset. An element id that the
// mesh (any element card) or an earlier card of the file holds is replaced by
// the next free one; the user is told, and "$" lines at the head of the file
// record every one. The cards carry the bay's fitted mass, centre of gravity
// and inertias to the digits their fields hold, in any unit and over any
// number of GRIDs: a GRID gets no card only when the fit emptied it (its
// mass within the fixed floor of its component, the masses so left out a
// negligible share of the bay's). The "$" lines show the masses and inertias
// whole. A bay whose cards carry no mass has zeros on its "$ MODEL" line and
// is named once the file is written, with why (no GRID selected, a mass of
// 0, no RUN since its GRIDs were taken). When the mesh holds some of the
// right-side GRIDs the copies go on, those it lacks are named; a mesh of the
// left side alone is not told about. A bay of an "Ihh " table has
// one more "$" line, "$ IHH DATA", with the target, fitted value and error of
// its Ihh. When a bay's last fit did not converge the user is asked first;
// "No" writes nothing. An id that needs more than 8 columns, a picked GRID of
// a bay with cards that the mesh (read after the bay's GRIDs were taken)
// lacks or places elsewhere, the id of a right-side copy that a GRID of the
// mesh away from its mirror point holds, or a scalar or extra point of the
// mesh, or a file that cannot be written is reported and nothing is written.
bool writeDistributionFile(const MassModel& model, const std::filesystem::path& path,
                           ComponentRadio radio, const DistributionIds& ids);

// Restores, for every bay of the file that the model has, its GRID list (the
// GRIDs of its CONM2 cards but the right-side copies, which go on an earlier
// card's GRID + `rightSideOffset`; positions from the mesh), its box and its
// tolerances. Keys and card names are read in either case, CONM2 cards in
// small, large or free field with their continuation lines. A file that cannot
// be read, holds no "$ BAY:" block, no bay of the table or a malformed line (a
// CONM2 that does not begin in column 1, whose GRID its columns cut, or any of
// whose lines holds a field of another type than Nastran reads there), gives a
// bay twice, a bay's box, tolerances or a GRID's CONM2 twice within its block,
// or gives a bay GRIDs that the mesh lacks (a file of another model) is
// reported, naming the line, and leaves the model as it was.
bool readPreviousResult(MassModel& model, const std::filesystem::path& path, int rightSideOffset);

}  // namespace ponderel
