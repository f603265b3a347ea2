#pragma once
// The private messages of ponderel. The control panel posts one for every
// command to the main window (or, for the view presets, to the view); they are
// Qt events of type QEvent::User + the message number, delivered later in
// posting order, after the handler that posted them has returned. Being user
// event types they never meet the system's own notifications.

#include <optional>

#include <QEvent>

class QObject;

namespace ponderel_app {

enum class PanelMessage : int {
    ViewTop = 107,               // to the view: rotY 0, rotX 0
    ViewSide = 108,              // to the view: rotY 90, rotX 0
    ViewFront = 109,             // to the view: rotY 90, rotX -90
    WriteLumpedMass = 110,       // "Control" button 1038
    ReadBayTable = 111,          // "OK" of "INPUT - Inertia Data"
    AddGrid = 113,               // "ADD"
    RemoveGrid = 114,            // "REMOVE"
    SelectGrids = 115,           // "SELECTION"
    Run = 116,                   // "RUN"
    CleanGrids = 117,            // "CLEAN"
    ComponentChosen = 118,       // a Component radio
    WriteDistribution = 121,     // "Control" button 1039, after the save dialog
    ReadPreviousResult = 122,    // "Control" button 1037, after the open dialog
    PreviousBayGrids = 126,      // "PREVIOUS"
    LoadMesh = 1006,             // "OK" of the FEM row
    ShowBay = 1008,              // a bay chosen in combo 1008
    ApplyClipBox = 1100,         // a clip slider moved
};

QEvent::Type eventType(PanelMessage message);
// The message an event carries, if it is one of them.
std::optional<PanelMessage> panelMessageOf(const QEvent& event);
void postPanelMessage(QObject* receiver, PanelMessage message);

}  // namespace ponderel_app
