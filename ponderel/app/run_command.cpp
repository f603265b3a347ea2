// RUN: the fitting driver that the Component and method radios choose fits the
// current bay over the GRIDs of the list, and the result is listed.

#include <QLineEdit>
#include <QListWidget>

#include "ponderel/app/commands.h"
#include "ponderel/app/control_panel.h"
#include "ponderel/app/panel_controls.h"
#include "ponderel/app/panel_text.h"
#include "ponderel/core/genetic_fit.h"
#include "ponderel/core/gradient_fit.h"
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

std::array<float, 3> pointIn(const ControlPanel& panel, const std::array<int, 3>& ids)
{
    return {realIn(panel.edit(ids[0])), realIn(panel.edit(ids[1])), realIn(panel.edit(ids[2]))};
}

void showListing(ControlPanel& panel, const ponderel::FitListing& listing)
{
    for (const std::string& line : listing.lines)
        panel.resultList()->addItem(QString::fromStdString(line));
    panel.edit(control::SmallerMass)->setText(QString::fromStdString(listing.smallerMass));
    panel.edit(control::SmallerMassGrid)->setText(QString::fromStdString(listing.smallerMassGrid));
    panel.edit(control::BiggerMass)->setText(QString::fromStdString(listing.biggerMass));
    panel.edit(control::BiggerMassGrid)->setText(QString::fromStdString(listing.biggerMassGrid));
}

}  // namespace

void runFit(CommandContext& context)
{
    ponderel::Bay* bay = context.currentBay();
    if (!bay)
        return;
    ControlPanel& panel = context.panel;
    // The box the distribution file records is the one on screen.
    takeBayBoxFromEdits(panel, *bay);
    ponderel::buildBayDisplay(*bay, context.display);
    context.model.hingeA = pointIn(panel, control::hingePointA);
    context.model.hingeB = pointIn(panel, control::hingePointB);
    if (panel.gridList()->count() == 0) {
        context.ui.message(&panel, QStringLiteral("NO GRID was selected!!!"),
                           QStringLiteral("Attention"), common::MessageIcon::Warning);
        return;
    }
    const std::optional<ponderel::ComponentRadio> component = panel.checkedComponent();
    const std::optional<FitMethod> method = panel.checkedMethod();
    if (!component || !method)
        return;

    ponderel::FitRequest request;
    request.bayIndex = *panel.currentBayIndex();
    request.gridIds = listedGridIds(panel.gridList());
    request.tolerance = pointIn(panel, {control::ToleranceIxx, control::ToleranceIyy,
                                        control::ToleranceIzz});
    request.rightSideOffset = integerIn(panel.edit(control::RightSideOffset));
    panel.resultList()->clear();
    if (const std::optional<ponderel::FitListing> listing =
            driverFor(*component, *method)(context.model, request))
        showListing(panel, *listing);
}

}  // namespace ponderel_app
