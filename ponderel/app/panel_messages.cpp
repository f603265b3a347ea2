#include "ponderel/app/panel_messages.h"

#include "views/command_run.h"

namespace ponderel_app {

namespace {

constexpr PanelMessage allMessages[] = {
    PanelMessage::ViewTop,         PanelMessage::ViewSide,          PanelMessage::ViewFront,
    PanelMessage::WriteLumpedMass, PanelMessage::ReadBayTable,      PanelMessage::AddGrid,
    PanelMessage::RemoveGrid,      PanelMessage::SelectGrids,       PanelMessage::Run,
    PanelMessage::CleanGrids,      PanelMessage::ComponentChosen,   PanelMessage::WriteDistribution,
    PanelMessage::ReadPreviousResult, PanelMessage::PreviousBayGrids, PanelMessage::LoadMesh,
    PanelMessage::ShowBay,         PanelMessage::ApplyClipBox,
};

}  // namespace

QEvent::Type eventType(PanelMessage message)
{
    return QEvent::Type(QEvent::User + int(message));
}

std::optional<PanelMessage> panelMessageOf(const QEvent& event)
{
    for (PanelMessage message : allMessages) {
        if (event.type() == eventType(message))
            return message;
    }
    return std::nullopt;
}

void postPanelMessage(QObject* receiver, PanelMessage message)
{
    gui::CommandRun::postAfterRun(receiver, eventType(message));
}

}  // namespace ponderel_app
