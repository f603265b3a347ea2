#include "ponderel/core/distribution_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/nastran_cards.h"
#include "common/text_format.h"
#include "common/utf8_text.h"
#include "ponderel/core/bay_readiness.h"
#include "ponderel/core/card_fields.h"
#include "ponderel/core/fit_listing.h"
#include "ponderel/core/free_ids.h"
#include "ponderel/core/mesh_agreement.h"
#include "ponderel/core/output_file.h"

namespace ponderel {

namespace {

// Which CONM2 cards a bay gets.
enum class CardRule { Mirrored, Ihh, Wing, FuelSym, FuelAsy };

// The radio is of the table's component.
CardRule cardRuleFor(ComponentRadio radio)
{
    switch (radio) {
    case ComponentRadio::VFin:
    case ComponentRadio::Fuselage:
        return CardRule::Mirrored;
    case ComponentRadio::Ihh:
        return CardRule::Ihh;
    case ComponentRadio::FuelSym:
        return CardRule::FuelSym;
    case ComponentRadio::FuelAsy:
        return CardRule::FuelAsy;
    case ComponentRadio::Wing:
        break;
    }
    return CardRule::Wing;
}

struct Conm2 {
    std::int64_t elementId;
    std::int64_t gridId;
    float mass;
    float x, y, z;
    // The picked GRID whose right-side copy the card is; null for a picked GRID.
    const GridMass* mirrorOf = nullptr;
};

// The share of a bay's fitted mass that the GRIDs without a card may hold
// together: far below what the cards' 8-column fields show of it.
constexpr double kEmptiedShare = 1e-6;

// The mass up to which a GRID of the bay gets no card: what the fit left on
// the GRIDs it emptied. The fixed floors suit masses in kilograms over a few
// hundred GRIDs; in tonnes, or over thousands of GRIDs, they lie above real
// masses. So a GRID gets no card only when its mass lies within the fixed
// floor and the masses so left out, the lightest first, add up to a
// negligible share of the bay's: the cards hold the bay's fitted mass, centre
// of gravity and inertias in any unit and over any number of GRIDs.
double massFloor(const Bay& bay, CardRule rule)
{
    const double fixedFloor = rule == CardRule::Wing ? 0.000001 : 0.0001;
    double fitted = 0.0;
    std::vector<float> light;
    for (const GridMass& r : bay.gridMasses) {
        fitted += r.mass;
        if (r.mass > 0.0f && r.mass <= fixedFloor)
            light.push_back(r.mass);
    }
    std::sort(light.begin(), light.end());
    // Equal masses are left out together or not at all.
    const double budget = kEmptiedShare * fitted;
    double leftOut = 0.0;
    double floor = 0.0;
    for (std::size_t i = 0; i < light.size();) {
        double equal = 0.0;
        std::size_t next = i;
        for (; next < light.size() && light[next] == light[i]; ++next)
            equal += light[next];
        if (leftOut + equal > budget)
            break;
        leftOut += equal;
        floor = light[i];
        i = next;
    }
    return floor;
}

// The element ids are the GRID id plus the bay number times "CONM2" (and on the
// right side "Right side GRID" more); the right-side copies go on GRID id +
// "Right side GRID". A copy is known by the place of its record, never by its
// id, so every picked GRID carries its mass whatever its id.
std::vector<Conm2> conm2Cards(const Bay& bay, BayComponent component, CardRule rule,
                              const DistributionIds& ids)
{
    const std::int64_t right = ids.rightSideOffset;
    const std::int64_t offset = std::int64_t{bay.id} * ids.conm2Base;
    const double negligible = massFloor(bay, rule);

    std::vector<Conm2> cards;
    auto add = [&](const GridMass& r, std::int64_t elementExtra, std::int64_t gridExtra, float mass,
                   float y, const GridMass* mirrorOf) {
        cards.push_back({r.gridId + offset + elementExtra, r.gridId + gridExtra, mass, r.x, y, r.z,
                         mirrorOf});
    };
    switch (rule) {
    case CardRule::Mirrored: {
        // The picked GRIDs, one on the plane y = 0 once with its mirror's mass
        // too; then the mirrors of those off the plane, on the right-side ids
        // the file is written for.
        const std::span<const GridMass> picked = pickedGrids(bay, component);
        const std::span<const GridMass> mirrors = mirrorGrids(bay, component);
        // A GRID whose mirror lies at its own place lies on the plane.
        const double onThePlane = samePlaceReach(picked);
        const auto onPlane = [&](const GridMass& r) { return std::fabs(r.y) < onThePlane; };
        for (std::size_t k = 0; k < picked.size(); ++k) {
            const GridMass& r = picked[k];
            if (r.mass > negligible)
                add(r, 0, 0, onPlane(r) ? r.mass + mirrors[k].mass : r.mass, r.y, nullptr);
        }
        for (std::size_t k = 0; k < picked.size(); ++k) {
            const GridMass& r = picked[k];
            if (!onPlane(r) && mirrors[k].mass > negligible)
                add(r, right, right, mirrors[k].mass, -r.y, &r);
        }
        break;
    }
    case CardRule::Ihh:
        for (const GridMass& r : bay.gridMasses)
            add(r, 0, 0, r.mass, r.y, nullptr);
        break;
    case CardRule::Wing:
    case CardRule::FuelSym:
        // The left side, then its mirror image on the right.
        for (const GridMass& r : bay.gridMasses) {
            if (r.mass > negligible)
                add(r, 0, 0, r.mass, r.y, nullptr);
        }
        for (const GridMass& r : bay.gridMasses) {
            if (r.mass > negligible)
                add(r, right, right, r.mass, -r.y, &r);
        }
        break;
    case CardRule::FuelAsy:
        for (const GridMass& r : bay.gridMasses) {
            if (r.mass > negligible)
                add(r, right, 0, r.mass, r.y, nullptr);
        }
        break;
    }
    return cards;
}

// A number of a "$" line already formatted, kept apart from the one before.
void appendCommentField(std::string& line, const std::string& field)
{
    common::appendTableNumber(line, "%s", field.c_str());
}

// Mass, centre of gravity and inertias under the column titles; read by
// people, not by column. The mass and inertias show whole in any unit
// ("4371506.5" t mm2, "0.048"), however wide.
void appendMassLine(std::string& out, const char* label, float mass,
                    const std::array<float, 3>& cg, const std::array<float, 3>& inertia)
{
    std::string line = label;
    appendCommentField(line, wholeNumber(mass, 8, 3));
    for (float c : cg)
        appendCommentNumber(line, "%8.4f", c);
    for (float i : inertia)
        appendCommentField(line, wholeNumber(i, 8, 1));
    out += line + "\n";
}

// What the error lines give for an inertia without a target (zero), as the
// panel shows it: there is no error to give.
constexpr const char* kNoTarget = "       -";

// The error in percent of ERROR FINAL.
std::string finalErrorField(float target, float value)
{
    return target == 0.0f ? kNoTarget : percentField(inertiaErrorPercent(target, value));
}

// A control surface's target and fitted inertia about its hinge line, and the
// error in percent as ERROR FINAL gives it.
void appendHingeInertiaLine(std::string& out, const Bay& bay, float modelIhh)
{
    std::string line = "$ IHH   DATA";
    appendCommentField(line, wholeNumber(bay.ihhTarget, 8, 3));
    line += " MODEL";
    appendCommentField(line, wholeNumber(modelIhh, 8, 3));
    line += " ERROR";
    if (bay.ihhTarget == 0.0f)
        line += kNoTarget;
    else
        appendCommentNumber(line, "%8.1f", inertiaErrorPercent(bay.ihhTarget, modelIhh));
    out += line + "\n";
}

// The "$" lines of a bay. Its MODEL line gives what the file holds: the fitted
// values, or zeros when no card of the bay carries mass; so does the Ihh line
// of a control surface.
void appendBayComments(std::string& out, const Bay& bay, bool holdsMass, BayComponent component)
{
    const float mass = holdsMass ? bay.mass : 0.0f;
    const std::array<float, 3> cg = holdsMass ? bay.modelCg : std::array<float, 3>{};
    const std::array<float, 3> inertia =
        holdsMass ? std::array<float, 3>{bay.modelIxx, bay.modelIyy, bay.modelIzz}
                  : std::array<float, 3>{};
    out += "$ \n";
    common::appendFormat(out, "$ BAY:%5i\n", bay.id);
    // Padded in characters, as the bay table's columns are counted.
    out += "$ DESCRIPTION: " + common::rightJustifiedText(bay.description, 50) + "\n";
    out += "$           MASS    CG-X    CG-Y    CG-Z     IXX     IYY     IZZ\n";
    appendMassLine(out, "$ DATA  ", bay.mass, bay.cg, {bay.ixx, bay.iyy, bay.izz});
    appendMassLine(out, "$ MODEL ", mass, cg, inertia);
    out += "$ ERROR FINAL                           " + finalErrorField(bay.ixx, inertia[0]) +
           finalErrorField(bay.iyy, inertia[1]) + finalErrorField(bay.izz, inertia[2]) + "\n";
    out += "$ ERROR INITIAL                         " + percentField(bay.tolerance[0]) +
           percentField(bay.tolerance[1]) + percentField(bay.tolerance[2]) + "\n";
    if (component == BayComponent::Ihh)
        appendHingeInertiaLine(out, bay, holdsMass ? bay.modelIhh : 0.0f);
    out += "$ LIMITS:       ";
    for (std::size_t a = 0; a < 3; ++a)
        out += spacedField(bay.boxMin[a], 4) + spacedField(bay.boxMax[a], 4);
    out += "\n";
    out += "$ \n";
}

// One CONM2 line with the GRID's position as a trailing comment from column
// 82; its ids are known to fit.
void appendConm2(std::string& out, const Conm2& card)
{
    std::string line =
        "CONM2   " +
        common::cformat("%8lld%8lld", static_cast<long long>(card.elementId),
                        static_cast<long long>(card.gridId)) +
        "        " + cardReal(card.mass) + "                                        $";
    for (float c : {card.x, card.y, card.z})
        appendCommentNumber(line, "%8.4f", c);
    out += line + "\n";
}

struct BayCards {
    const Bay* bay;
    std::vector<Conm2> cards;
};

// True when every prescribed id fits its 8-column field; else the first card
// that does not is told.
bool cardIdsFit(common::CoreUi& ui, const std::vector<BayCards>& bays)
{
    for (const auto& [bay, cards] : bays) {
        for (const Conm2& card : cards) {
            if (isCardId(card.elementId) && isCardId(card.gridId))
                continue;
            ui.message(common::cformat("Bay %d: the CONM2 %lld on GRID %lld does not fit in its "
                                       "8-column fields (ids from 1 to %d); the file was not "
                                       "written.",
                                       bay->id, static_cast<long long>(card.elementId),
                                       static_cast<long long>(card.gridId), common::highestCardId),
                       "Error!", common::MessageIcon::Error);
            return false;
        }
    }
    return true;
}

// The file holds no GRID: a right-side copy goes on a GRID of the model the
// file is included in, which must lie at the mirror point. A GRID of the mesh
// with that id elsewhere would take the mass to the wrong place, and another
// id would name a GRID that nobody made: the file is refused.
bool rightSideGridsAreMirrors(const MassModel& model, const std::vector<BayCards>& bays,
                              int rightSideOffset)
{
    for (const auto& [bay, cards] : bays) {
        const double reach = samePlaceReach(pickedGrids(*bay, model.componentType));
        for (const Conm2& card : cards) {
            if (!card.mirrorOf)
                continue;
            const std::string why = mirrorGridElsewhere(model, bay->id, *card.mirrorOf,
                                                        card.gridId, rightSideOffset, reach);
            if (!why.empty()) {
                model.ui->message(why, "Error!", common::MessageIcon::Error);
                return false;
            }
        }
    }
    return true;
}

// The right-side GRIDs of the cards that the mesh lacks, a line per bay, when
// it holds some of them: a mesh of the left side alone (a half model, whose
// right side the including model holds) holds none and is not told about.
std::string mirrorsNotInMesh(const MassModel& model, const std::vector<BayCards>& bays)
{
    bool holdsRightSide = false;
    std::string lacked;
    for (const auto& [bay, cards] : bays) {
        std::vector<int> missing;
        for (const Conm2& card : cards) {
            if (!card.mirrorOf)
                continue;
            if (model.findGrid(static_cast<int>(card.gridId)))
                holdsRightSide = true;
            else
                missing.push_back(static_cast<int>(card.gridId));
        }
        if (!missing.empty())
            lacked += common::cformat("\nbay %d: ", bay->id) + listedIds(missing);
    }
    return holdsRightSide ? lacked : std::string();
}

// True when the GRIDs of every bay with cards are those of the mesh, where the
// bay's values were fitted; else the first that is not is told.
bool cardsGoWithTheMesh(const MassModel& model, const std::vector<BayCards>& bays)
{
    static const OffMeshAdvice advice{"take them again and RUN the bay; the file was not written.",
                                      "RUN the bay again; the file was not written."};
    for (const auto& [bay, cards] : bays) {
        if (cards.empty())
            continue;
        const std::string why =
            gridsOffTheMesh(model, bay->id, pickedGrids(*bay, model.componentType), advice);
        if (!why.empty()) {
            model.ui->message(why, "Error!", common::MessageIcon::Error);
            return false;
        }
    }
    return true;
}

// Gives every card an element id that neither the mesh nor another card of the
// file holds, and returns the changes; nothing, with the user told, when one
// gets no id.
std::optional<std::vector<std::string>> assignElementIds(const MassModel& model,
                                                         std::vector<BayCards>& bays)
{
    std::vector<IdRequest> requests;
    for (const auto& [bay, cards] : bays) {
        for (const Conm2& card : cards)
            requests.push_back({card.elementId, "CONM2",
                                common::cformat("bay %d on GRID %lld", bay->id,
                                                static_cast<long long>(card.gridId))});
    }
    std::size_t unfit = 0;
    const std::optional<AssignedIds> assigned =
        assignFreeIds(requests, meshElementHolder(model), unfit);
    if (!assigned) {
        model.ui->message(unfitIdMessage(requests[unfit]), "Error!", common::MessageIcon::Error);
        return std::nullopt;
    }
    std::size_t next = 0;
    for (BayCards& bay : bays) {
        for (Conm2& card : bay.cards)
            card.elementId = assigned->ids[next++];
    }
    return assigned->changes;
}

bool carriesMass(const std::vector<Conm2>& cards)
{
    for (const Conm2& card : cards) {
        if (card.mass > 0.0f)
            return true;
    }
    return false;
}

// The bays whose cards carry no mass, by why: no GRID picked, a mass of 0,
// or GRIDs taken (or read back) since the last RUN.
class MasslessBays {
public:
    void add(const Bay& bay, BayComponent component)
    {
        if (pickedGrids(bay, component).empty())
            noGrid_.push_back(bay.id);
        else if (bay.mass == 0.0f)
            noMass_.push_back(bay.id);
        else
            notRun_.push_back(bay.id);
    }

    bool empty() const { return noGrid_.empty() && noMass_.empty() && notRun_.empty(); }

    std::string message() const
    {
        std::string text = "The distribution file holds no mass of";
        const auto tell = [&](const std::vector<int>& ids, const char* why) {
            if (!ids.empty())
                text += "\n" + bayList(ids) + ": " + why;
        };
        tell(noGrid_, "no GRID was selected.");
        tell(noMass_, "the bay's mass is 0.");
        tell(notRun_, "no RUN since the GRIDs were taken.");
        return text;
    }

private:
    std::vector<int> noGrid_;
    std::vector<int> noMass_;
    std::vector<int> notRun_;
};

// True when no bay holds an unconverged fit, or the user wants it written.
bool acceptUnconvergedFits(const MassModel& model)
{
    std::string bays;
    for (const Bay& bay : model.bays) {
        if (!bay.unconverged.empty())
            bays += common::cformat("bay %d: ", bay.id) + unconvergedText(bay) + "\n";
    }
    if (bays.empty())
        return true;
    const std::string question =
        "The last fit did not converge for\n" + bays + "Write the distribution file anyway?";
    return model.ui->ask(question, "Attention", common::Buttons::YesNo) == common::Answer::Yes;
}

}  // namespace

bool writeDistributionFile(const MassModel& model, const std::filesystem::path& path,
                           ComponentRadio radio, const DistributionIds& ids)
{
    common::CoreUi& ui = *model.ui;
    std::optional<std::string> refusal = bayTableRefusal(model);
    if (!refusal)
        refusal = componentRefusal(model, radio);
    if (refusal) {
        ui.message(*refusal, "Attention", common::MessageIcon::Warning);
        return false;
    }
    std::vector<BayCards> bays;
    for (const Bay& bay : model.bays)
        bays.push_back({&bay, conm2Cards(bay, model.componentType, cardRuleFor(radio), ids)});
    if (!cardIdsFit(ui, bays) || !cardsGoWithTheMesh(model, bays) ||
        !rightSideGridsAreMirrors(model, bays, ids.rightSideOffset))
        return false;
    const std::optional<std::vector<std::string>> changes = assignElementIds(model, bays);
    if (!changes || !acceptUnconvergedFits(model))
        return false;

    std::string text = takenIdsComment(*changes);
    MasslessBays withoutMass;
    for (const auto& [bay, cards] : bays) {
        const bool holdsMass = carriesMass(cards);
        if (!holdsMass)
            withoutMass.add(*bay, model.componentType);
        appendBayComments(text, *bay, holdsMass, model.componentType);
        for (const Conm2& card : cards)
            appendConm2(text, card);
    }
    const std::string lackedMirrors = mirrorsNotInMesh(model, bays);
    if (!writeOutputFile(ui, path, text))
        return false;
    if (!lackedMirrors.empty())
        ui.message("The CONM2s of the distribution file go on mirror GRIDs (GRID id + \"Right "
                   "side GRID\") that the FEM mesh lacks:" + lackedMirrors,
                   "Attention", common::MessageIcon::Warning);
    if (!withoutMass.empty())
        ui.message(withoutMass.message(), "Attention", common::MessageIcon::Warning);
    if (!changes->empty())
        ui.message(takenIdsMessage("The distribution file", *changes), "Attention",
                   common::MessageIcon::Warning);
    return true;
}

}  // namespace ponderel
