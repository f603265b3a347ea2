#include "model/box_division.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/aero_model_data.h"
#include "model/box_generation.h"
#include "model/box_model_build.h"
#include "model/matrix_shape.h"
#include "model/strips.h"
#include "views/builders/box_arrays.h"

namespace aero {

namespace {

const std::string problemCaption = "Problema";

std::int32_t& countOf(Caero1Card& card, DivisionDirection direction)
{
    return direction == DivisionDirection::Span ? card.nspan : card.nchord;
}

std::int32_t countOf(const Caero1Card& card, DivisionDirection direction)
{
    return direction == DivisionDirection::Span ? card.nspan : card.nchord;
}

std::int32_t aefactIdOf(const Caero1Card& card, DivisionDirection direction)
{
    return direction == DivisionDirection::Span ? card.lspan : card.lchord;
}

std::uint64_t intervals(const std::vector<float>& fractions)
{
    return fractions.size() < 2 ? 0 : fractions.size() - 1;
}

bool hasAefact(const AeroModelData& model, std::int32_t sid)
{
    return std::any_of(model.aefactCards.begin(), model.aefactCards.end(),
                       [sid](const AefactCard& list) { return list.sid == sid; });
}

// The first list of SID `sid` takes `fractions`; the later ones, which would
// continue it, go.
void replaceAefactList(std::vector<AefactCard>& lists, std::int32_t sid,
                       const std::vector<float>& fractions)
{
    auto first = std::find_if(lists.begin(), lists.end(),
                              [sid](const AefactCard& list) { return list.sid == sid; });
    first->values = fractions;
    lists.erase(std::remove_if(std::next(first), lists.end(),
                               [sid](const AefactCard& list) { return list.sid == sid; }),
                lists.end());
}

const char* alongText(DivisionDirection direction)
{
    return direction == DivisionDirection::Span ? "along the span" : "along the chord";
}

// Why the list cannot go into an AEFACT list, or empty when it can.
std::string listProblem(const std::vector<float>& fractions)
{
    if (fractions.empty())
        return "The division list is empty: fill it with \"Add >>\", \"LE\" or \"LE / TE\".";
    return divisionProblem(fractions);
}

// A direction divided by a count is divided equally: a list, when there is one,
// must be that division, or it would be dropped without a word.
std::string countListProblem(std::int32_t caeroId, DivisionDirection direction, std::int32_t divisions,
                             const std::vector<float>& fractions)
{
    if (fractions.empty())
        return {};
    if (std::string problem = divisionProblem(fractions); !problem.empty())
        return problem;
    // Within the rounding of the list's five decimals.
    constexpr double tolerance = 6e-6;
    bool equal = fractions.size() == static_cast<std::size_t>(divisions) + 1;
    for (std::size_t i = 0; equal && i < fractions.size(); ++i)
        equal = std::abs(static_cast<double>(fractions[i]) - static_cast<double>(i) / divisions) <= tolerance;
    if (equal)
        return {};
    return "CAERO1 " + std::to_string(caeroId) + " is divided " + alongText(direction) + " by a count (" +
           (direction == DivisionDirection::Span ? "NSPAN" : "NCHORD") +
           "), into equal boxes: the division list must be empty or hold the " + std::to_string(divisions + 1) +
           " equal fractions of the " + std::to_string(divisions) + " divisions chosen.";
}

// Whether every card of `caeroId` is divided in `direction` as before.
bool sameDivisions(const AeroModelData& model, const AeroModelData& staged, std::int32_t caeroId,
                   DivisionDirection direction)
{
    for (std::size_t c = 0; c < model.caero1Cards.size(); ++c) {
        const Caero1Card& before = model.caero1Cards[c];
        const Caero1Card& after = staged.caero1Cards[c];
        if (before.eid != caeroId)
            continue;
        if (divisionFractions(countOf(before, direction), aefactIdOf(before, direction), model.aefactCards) !=
            divisionFractions(countOf(after, direction), aefactIdOf(after, direction), staged.aefactCards))
            return false;
    }
    return true;
}

std::string unchangedDivision(std::int32_t caeroId, DivisionDirection direction, std::int32_t divisions,
                              bool emptyList)
{
    const std::string panel = "CAERO1 " + std::to_string(caeroId);
    if (emptyList)
        return "The division list is empty and " + panel + " has " + std::to_string(divisions) + " divisions " +
               alongText(direction) + " already: nothing was applied.";
    return panel + " is divided " + alongText(direction) + " by this list already: nothing was applied.";
}

// The cards, keys and selection that the box model is built from.
std::unique_ptr<AeroModelData> stagedCards(const AeroModelData& model)
{
    auto staged = std::make_unique<AeroModelData>();
    staged->caero1Cards = model.caero1Cards;
    staged->aefactCards = model.aefactCards;
    staged->spline1Cards = model.spline1Cards;
    staged->set1Cards = model.set1Cards;
    staged->cord2rCards = model.cord2rCards;
    staged->componentRanges = model.componentRanges;
    staged->referenceValues = model.referenceValues;
    staged->hingeCord2rIds = model.hingeCord2rIds;
    staged->selectedComponent = model.selectedComponent;
    return staged;
}

}  // namespace

CaeroDivision selectCaeroDivision(AeroModelData& model, std::int32_t caeroId,
                                  DivisionDirection direction)
{
    model.selectedCaero = caeroId;
    highlightCaeroBoxes(model);
    CaeroDivision division;
    const auto card = std::find_if(model.caero1Cards.begin(), model.caero1Cards.end(),
                                   [caeroId](const Caero1Card& c) { return c.eid == caeroId; });
    if (card == model.caero1Cards.end())
        return division;
    model.editedAefactId = aefactIdOf(*card, direction);
    division.fractions = divisionFractions(0, model.editedAefactId, model.aefactCards);
    division.divisions = division.fractions.empty()
                             ? countOf(*card, direction)
                             : static_cast<std::int32_t>(division.fractions.size() - 1);
    division.boxCount = intervals(divisionFractions(card->nchord, card->lchord, model.aefactCards)) *
                        intervals(divisionFractions(card->nspan, card->lspan, model.aefactCards));
    return division;
}

std::string divisionProblem(const std::vector<float>& fractions)
{
    if (fractions.size() < 2)
        return "A division needs at least two fractions, 0 and 1.";
    if (fractions.front() != 0.0f || fractions.back() != 1.0f)
        return "A division runs from 0 to 1: its first fraction must be 0 and its last 1.";
    for (std::size_t i = 1; i < fractions.size(); ++i) {
        if (!(fractions[i] > fractions[i - 1]))
            return "Each fraction of a division must be larger than the one before.";
    }
    return {};
}

AppliedDivision applyDivision(AeroModelData& model, std::int32_t caeroId,
                              DivisionDirection direction, std::int32_t divisions,
                              const std::vector<float>& fractions)
{
    auto staged = stagedCards(model);
    std::vector<std::int32_t> listIds;
    std::int32_t editedId = 0;
    bool found = false;
    bool countWritten = false;
    for (Caero1Card& card : staged->caero1Cards) {
        if (card.eid != caeroId)
            continue;
        found = true;
        editedId = aefactIdOf(card, direction);
        if (countOf(card, direction) != 0) {
            countOf(card, direction) = divisions;
            countWritten = true;
        }
        if (hasAefact(*staged, editedId))
            listIds.push_back(editedId);
    }
    const auto refuse = [&model](const std::string& text) {
        model.ui->message(text, problemCaption, common::MessageIcon::Warning);
        return AppliedDivision{};
    };
    if (!found)
        return refuse("Choose a CAERO1 panel first.");
    if (countWritten && divisions < 1)
        return refuse("Choose the number of divisions first.");
    const std::string problem = !listIds.empty() ? listProblem(fractions)
                                                 : countListProblem(caeroId, direction, divisions, fractions);
    if (!problem.empty())
        return refuse(problem + "\nThe division was not applied.");
    for (std::int32_t sid : listIds)
        replaceAefactList(staged->aefactCards, sid, fractions);
    if (sameDivisions(model, *staged, caeroId, direction))
        return refuse(unchangedDivision(caeroId, direction, divisions, fractions.empty()));

    std::optional<UnusableBox> unusable;
    const bool built = withMemoryCheck(*model.ui, "the box model", problemCaption, [&] {
        unusable = buildBoxModel(*staged);
        return true;
    });
    if (!built)
        return AppliedDivision{};
    if (unusable)
        return refuse(unusable->why + ".\nThe division was not applied.");
    adoptBoxModel(model, *staged);
    discardBoxResults(model);
    countStrips(model);
    model.editedAefactId = editedId;
    model.selectedCaero = caeroId;
    highlightCaeroBoxes(model);
    const auto boxCount = std::count_if(model.boxes.begin(), model.boxes.end(), [caeroId](const AeroBox& box) {
        return box.caeroId == static_cast<std::uint32_t>(caeroId);
    });
    return AppliedDivision{true, !listIds.empty(), static_cast<std::uint64_t>(boxCount)};
}

}  // namespace aero
