#include <gtest/gtest.h>

#include "ponderel/core/bay_readiness.h"

using namespace ponderel;

TEST(BayReadiness, TheCommandsOnTheBayShownNeedATableAndABayShown)
{
    MassModel model;
    model.replaceMesh({{1001, 0.0f, 0.0f, 0.0f}}, {}, {});
    const std::string noTable =
        "No bay table is read: read one first, then choose a bay in the bay combo.";
    // A panel that shows no bay of an empty table is told of the table.
    EXPECT_EQ(shownBayRefusal(model, false), noTable);
    EXPECT_EQ(shownBayRefusal(model, true), noTable);
    model.bays.resize(1);
    EXPECT_EQ(shownBayRefusal(model, false), "No bay is shown: choose one in the bay combo first.");
    EXPECT_EQ(shownBayRefusal(model, true), std::nullopt);
}

// The files need a table; RUN and the files the component it was read as.
// "Wing", "Fuel Sym" and "Fuel Asy" fit alike and may be swapped; any other
// radio would fit the bays, or give them cards, as another component.
TEST(BayReadiness, FilesNeedATableAndTheComponentItWasReadAs)
{
    MassModel model;
    EXPECT_EQ(bayTableRefusal(model), "No bay table is read: read one first.");
    model.bays.resize(1);
    EXPECT_EQ(bayTableRefusal(model), std::nullopt);

    const ComponentRadio radios[] = {ComponentRadio::Wing, ComponentRadio::FuelSym,
                                     ComponentRadio::FuelAsy, ComponentRadio::VFin,
                                     ComponentRadio::Fuselage, ComponentRadio::Ihh};
    for (BayComponent table : {BayComponent::Wing, BayComponent::VFin, BayComponent::Fuselage,
                               BayComponent::Ihh}) {
        model.componentType = table;
        for (ComponentRadio radio : radios) {
            SCOPED_TRACE(std::to_string(int(table)) + " " + std::to_string(int(radio)));
            EXPECT_EQ(componentRefusal(model, radio).has_value(), componentOf(radio) != table);
        }
    }
    model.componentType = BayComponent::Fuselage;
    EXPECT_EQ(componentRefusal(model, ComponentRadio::FuelSym),
              "The bay table was read with the Component \"Fuselage\", and \"Fuel Sym\" is "
              "checked now: check \"Fuselage\" again, or read the table again with \"OK\" of "
              "\"INPUT - Inertia Data\" (which drops its GRID lists and fits).");
}
