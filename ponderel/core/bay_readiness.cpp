#include "ponderel/core/bay_readiness.h"

namespace ponderel {

namespace {

const std::string kNoBayTable = "No bay table is read: read one first";

// The Component radios that read a table as `component`, as the panel names them.
const char* radiosOf(BayComponent component)
{
    switch (component) {
    case BayComponent::VFin:
        return "\"VFin\"";
    case BayComponent::Fuselage:
        return "\"Fuselage\"";
    case BayComponent::Ihh:
        return "\"Ihh\"";
    case BayComponent::Wing:
        break;
    }
    return "\"Wing\", \"Fuel Sym\" or \"Fuel Asy\"";
}

const char* radioText(ComponentRadio radio)
{
    switch (radio) {
    case ComponentRadio::FuelSym:
        return "Fuel Sym";
    case ComponentRadio::FuelAsy:
        return "Fuel Asy";
    case ComponentRadio::VFin:
        return "VFin";
    case ComponentRadio::Fuselage:
        return "Fuselage";
    case ComponentRadio::Ihh:
        return "Ihh";
    case ComponentRadio::Wing:
        break;
    }
    return "Wing";
}

}  // namespace

std::optional<std::string> shownBayRefusal(const BayMeshData& model, bool bayShown)
{
    // The GRID list and the clip box belong to a bay: without a table they
    // would gather GRIDs that no bay takes.
    if (model.bays.empty())
        return kNoBayTable + ", then choose a bay in the bay combo.";
    if (!bayShown)
        return "No bay is shown: choose one in the bay combo first.";
    return std::nullopt;
}

std::optional<std::string> bayTableRefusal(const BayMeshData& model)
{
    if (model.bays.empty())
        return kNoBayTable + ".";
    return std::nullopt;
}

std::optional<std::string> componentRefusal(const BayMeshData& model, ComponentRadio radio)
{
    // The table's tolerances, the mirror records of its bays and the fit that
    // reaches its targets all follow the component it was read as.
    const BayComponent checked = componentOf(radio);
    if (checked == model.componentType)
        return std::nullopt;
    const bool oneOfThree = model.componentType == BayComponent::Wing;
    return std::string("The bay table was read with the Component ") +
           radiosOf(model.componentType) + ", and \"" + radioText(radio) +
           "\" is checked now: check " + (oneOfThree ? "one of those" : radiosOf(model.componentType)) +
           " again, or read the table again with \"OK\" of \"INPUT - Inertia Data\" (which "
           "drops its GRID lists and fits).";
}

}  // namespace ponderel
