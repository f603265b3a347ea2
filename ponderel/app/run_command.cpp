// RUN: the fitting driver that the Component and method radios choose fits the
// current bay over the GRIDs of the list, and the result is listed. A fit of a
// few thousand GRIDs takes seconds: it runs with the progress window, which
// can stop it, and a stopped fit leaves the bay, the lists and the fields as
// they were.

#include <QLineEdit>
#include <QListWidget>

#include "ponderel/app/commands.h"
#include "ponderel/app/control_panel.h"
#include "ponderel/app/grid_listing.h"
#include "ponderel/app/panel_controls.h"
#include "ponderel/app/panel_text.h"
#include "ponderel/core/genetic_fit.h"
#include "ponderel/core/gradient_fit.h"
#include "views/command_run.h"
#include "views/ui_services.h"

namespace ponderel_app {

namespace {

using Driver = std::optional<ponderel::FitListing> (*)(ponderel::MassModel&,
                                                       const ponderel::FitRequest&);

Driver driverFor(ponderel::ComponentRadio radio, FitMethod method)
{
    const bool genetic = method == FitMethod::Genetic;
    switch (radio) {
    case ponderel::ComponentRadio::VFin:
        return genetic ? ponderel::fitVFinGenetic : ponderel::fitVFinGradient;
    case ponderel::ComponentRadio::Fuselage:
        return genetic ? ponderel::fitFuselageGenetic : ponderel::fitFuselageGradient;
    case ponderel::ComponentRadio::Ihh:
        return genetic ? ponderel::fitIhhGenetic : ponderel::fitIhhGradient;
    case ponderel::ComponentRadio::Wing:
    case ponderel::ComponentRadio::FuelSym:
    case ponderel::ComponentRadio::FuelAsy:
        break;
    }
    return genetic ? ponderel::fitWingGenetic : ponderel::fitWingGradient;
}

// The three numbers typed into the edits `ids`; nullopt once one holds none.
std::optional<std::array<float, 3>> pointIn(ControlPanel& panel, const std::array<int, 3>& ids,
                                            gui::UiServices& ui)
{
    std::array<float, 3> point{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<float> value = typedRealIn(panel, ids[i], ui);
        if (!value)
            return std::nullopt;
        point[i] = *value;
    }
    return point;
}

}  // namespace

void showFitListing(ControlPanel& panel, const ponderel::FitListing& listing)
{
    panel.resultList()->clear();
    for (const std::string& line : listing.lines)
        panel.resultList()->addItem(QString::fromStdString(line));
    const std::pair<int, const std::string&> fields[] = {
        {control::SmallerMass, listing.smallerMass},
        {control::SmallerMassGrid, listing.smallerMassGrid},
        {control::BiggerMass, listing.biggerMass},
        {control::BiggerMassGrid, listing.biggerMassGrid}};
    for (const auto& [id, text] : fields)
        panel.showNumber(id, QString::fromStdString(text));
}

void runFit(CommandContext& context)
{
    ControlPanel& panel = context.panel;
    if (context.tellsThatNoBayIsShown() || context.tellsThatTheComponentChanged())
        return;
    ponderel::Bay* bay = context.currentBay();
    if (!bay)
        return;
    // The box the distribution file records is the one on screen.
    if (!takeBayBoxFromEdits(panel, *bay, context.ui))
        return;
    ponderel::buildBayDisplay(*bay, context.display);
    const auto hingeA = pointIn(panel, control::hingePointA, context.ui);
    const auto hingeB = hingeA ? pointIn(panel, control::hingePointB, context.ui) : std::nullopt;
    if (!hingeB)
        return;
    context.model.hingeA = *hingeA;
    context.model.hingeB = *hingeB;
    if (panel.gridList()->count() == 0) {
        context.ui.message(&panel, QStringLiteral("NO GRID was selected!!!"),
                           QStringLiteral("Attention"), common::MessageIcon::Warning);
        return;
    }
    const std::optional<ponderel::ComponentRadio> component = panel.checkedComponent();
    const std::optional<FitMethod> method = panel.checkedMethod();
    if (!component || !method)
        return;

    const auto tolerance = pointIn(
        panel, {control::ToleranceIxx, control::ToleranceIyy, control::ToleranceIzz}, context.ui);
    const std::optional<int> rightSideOffset =
        tolerance ? typedIntIn(panel, control::RightSideOffset, context.ui) : std::nullopt;
    if (!rightSideOffset)
        return;
    ponderel::FitRequest request;
    request.bayIndex = *panel.currentBayIndex();
    request.gridIds = listedGridIds(panel.gridList());
    request.tolerance = *tolerance;
    request.rightSideOffset = *rightSideOffset;
    const gui::CommandRun run(&panel,
                              *method == FitMethod::Genetic ? QStringLiteral("RUN Genetic")
                                                            : QStringLiteral("RUN Gradient"),
                              gui::CommandRun::Cancel::Offered, panel.progressBar());
    const std::optional<ponderel::FitListing> listing =
        driverFor(*component, *method)(context.model, request);
    if (!listing)
        return;  // refused or stopped: the bay and its listing stay as they were
    showFitListing(panel, *listing);
    // Retry may have widened them: the edits show what the bay holds.
    showTolerances(panel, *bay);
}

}  // namespace ponderel_app
