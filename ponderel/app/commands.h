#pragma once
// The work of the main window's commands, one function per message of the
// control panel. Each reads and fills the panel's controls, works on the model
// and rebuilds what the view draws; the main window redraws the view after
// every command.

#include <QString>

#include "ponderel/core/display_arrays.h"

namespace gui {
class UiServices;
}
namespace views {
class GlView;
}
namespace ponderel {
struct FitListing;
}

namespace ponderel_app {

class ControlPanel;

// The files whose data the model holds, and the distribution file last
// written or read; empty before there is one.
struct LoadedFiles {
    QString mesh;
    QString bayTable;
    QString distribution;
};

struct CommandContext {
    ponderel::MassModel& model;
    ponderel::DisplayArrays& display;
    views::GlView& glView;
    ControlPanel& panel;
    gui::UiServices& ui;
    LoadedFiles loaded = {};

    // The bay the panel shows, or nullptr while it shows none.
    ponderel::Bay* currentBay() const;
    // True, after telling the user what to do first, when no bay table is read
    // or the panel shows none of its bays: the commands on GRIDs and RUN act on
    // the bay shown, never on what an earlier bay left in the panel.
    bool tellsThatNoBayIsShown() const;
    // True, after telling the user, when the Component radio checked is of
    // another component than the bay table was read as: RUN and the files
    // would treat the bays as that component.
    bool tellsThatTheComponentChanged() const;
    // True, after telling the user why, when neither file can be written: no
    // bay table is read, or the Component radio changed since.
    bool tellsWhyNoFileIsWritten() const;
    // The Component radio checked; "Wing" when none is, before any table.
    ponderel::ComponentRadio componentRadio() const;
};

// The bay's tolerances of Ixx, Iyy and Izz in the "Error [%]" edits.
void showTolerances(ControlPanel& panel, const ponderel::Bay& bay);
// The bay's box from the six clip edits, as they read now; false, with the
// box unchanged, after telling the user of an edit that holds no number.
bool takeBayBoxFromEdits(ControlPanel& panel, ponderel::Bay& bay, gui::UiServices& ui);

// Files (file_commands.cpp)
void loadMesh(CommandContext& context);
void writeDistribution(CommandContext& context);
void readPreviousResult(CommandContext& context);
void writeLumpedMass(CommandContext& context);

// Bays and the clip box (bay_commands.cpp)
void enableBayTable(CommandContext& context);
void readBayTable(CommandContext& context);
void showBay(CommandContext& context);
void applyClipBox(CommandContext& context);

// The GRID list (grid_list_commands.cpp)
void addGrid(CommandContext& context);
void removeGrid(CommandContext& context);
void selectGrids(CommandContext& context);
void cleanGrids(CommandContext& context);
void addPreviousBayGrids(CommandContext& context);

// Fitting (run_command.cpp)
void runFit(CommandContext& context);
// The result list replaced by the listing's lines, and its smaller and bigger
// GRID masses in their four edits, emptied when it has none.
void showFitListing(ControlPanel& panel, const ponderel::FitListing& listing);

}  // namespace ponderel_app
