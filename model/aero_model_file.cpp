#include "model/aero_model_file.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/deck_cards.h"
#include "common/deck_sections.h"
#include "common/field_types.h"
#include "common/fixed_fields.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/box_generation.h"
#include "model/box_model_build.h"
#include "model/card_text.h"
#include "model/file_coordinate_systems.h"
#include "model/matrix_shape.h"
#include "model/model_file_keys.h"
#include "model/model_file_text.h"

namespace aero {

namespace {

using common::BulkCard;

const std::string problemCaption = "Problema";
// Beyond any model whose matrices fit in memory; guards against a count typed wrong.
constexpr std::uint64_t maxBoxes = 100000;
// Ids of all SET1 cards of a file after their THRU ranges are expanded: bounded
// over the file, since many short cards could each expand to the limit.
constexpr std::int64_t maxSetIds = 10000000;

enum class CardKind { Cord2r, Spline1, OtherSpline, Caero1, Aefact, Set1 };

struct NamedCard {
    std::string_view name;
    CardKind kind;
};

// A SPLINE2 is read as a SPLINE1: its fields 2-6 are the same ids. Its other
// fields shape a beam spline; the surface spline made instead is built from
// distances and linear terms, so no coordinate system (CID) changes it.
constexpr NamedCard readCards[] = {
    {"CORD2R", CardKind::Cord2r},  {"SPLINE1", CardKind::Spline1}, {"SPLINE2", CardKind::Spline1},
    {"CAERO1", CardKind::Caero1},  {"AEFACT", CardKind::Aefact},   {"SET1", CardKind::Set1},
};

// The first tab of the cards read that leaves a field blank after a full one.
struct TabSkipNote {
    std::string card;  // its name, upper case
    common::BulkCard::TabSkipAt at;
};

// The cards and keys of one file, gathered before anything of the model changes.
struct ModelFileContents {
    std::vector<Caero1Card> caero1Cards;
    std::vector<std::size_t> caero1Lines;  // 1-based, for messages
    std::vector<AefactCard> aefactCards;
    std::vector<Spline1Card> spline1Cards;
    std::vector<std::string> spline1Names;  // SPLINE1 or SPLINE2, for messages
    std::vector<std::size_t> spline1Lines;  // 1-based, for messages
    std::vector<Set1Card> set1Cards;
    std::vector<std::size_t> set1Lines;  // 1-based, for messages
    std::vector<std::size_t> skinSets;   // indices into set1Cards of those of the SKIN form
    std::vector<Cord2rCard> cord2rCards;
    std::vector<std::size_t> cord2rLines;  // 1-based, for messages
    std::int64_t setIds = 0;  // of all SET1 cards so far
    ModelFileKeys keys;
    std::optional<TabSkipNote> tabSkip;
};

// A card is told by its name alone: a name written elsewhere in a line (a
// remark, RSPLINE, ASET1) makes no card. Every other spline card is taken up
// to be refused rather than passed over; a longer word is no card name.
std::optional<CardKind> cardKind(std::string_view name)
{
    constexpr std::size_t longestName = 8;
    for (const NamedCard& card : readCards) {
        if (card.name == name)
            return card.kind;
    }
    if (name.substr(0, 6) == "SPLINE" && name.size() <= longestName)
        return CardKind::OtherSpline;
    return std::nullopt;
}

// Keeps the note of the earlier line.
void keepFirst(std::optional<TabSkipNote>& note, const std::optional<TabSkipNote>& other)
{
    if (other && (!note || other->at.line < note->at.line))
        note = other;
}

void noteTabSkip(const BulkCard& card, std::optional<TabSkipNote>& note)
{
    if (card.tabSkip)
        keepFirst(note, TabSkipNote{card.name, *card.tabSkip});
}

std::string idText(std::int32_t id)
{
    return std::to_string(id);
}

// The points as written, in system RID: placeCardsInBasic places them.
Cord2rCard readCord2r(const BulkCard& card)
{
    if (!card.reaches(8))
        throw CardError(card.line, card.name + ": the continuation line with point C is missing");
    Cord2rCard cord;
    cord.cid = idField(card, 0);
    cord.rid = intField(card, 1, "RID");
    for (std::size_t k = 0; k < 3; ++k) {
        cord.a[k] = realFieldAsWritten(card, 2 + k);
        cord.b[k] = realFieldAsWritten(card, 5 + k);
        cord.c[k] = realFieldAsWritten(card, 8 + k);
    }
    return cord;
}

Spline1Card readSpline1(const BulkCard& card)
{
    return {idField(card, 0), idField(card, 1), intField(card, 2, "BOX1"), intField(card, 3, "BOX2"),
            idField(card, 4)};
}

// Read as a SPLINE1, a spline whose boxes are not the range BOX1-BOX2 would
// cover no box or the wrong ones, and give them mode shapes from nothing.
[[noreturn]] void refuseSpline(const BulkCard& card)
{
    const std::string& name = card.name;
    std::string why;
    if (name == "SPLINE4" || name == "SPLINE5")
        why = "its boxes are given by an AELIST, which the program does not read";
    else if (name == "SPLINE3")
        why = "it ties a single box to GRID components in a layout of its own, which the program does not read";
    else
        why = "the program reads a spline's boxes only from SPLINE1 and SPLINE2 cards";
    throw CardError(card.line, name + " " + idText(idField(card, 0)) + ": " + why +
                                        "; give its boxes as the range BOX1 to BOX2 of a SPLINE1");
}

// Points 1 and 4 as written, in system CP: placeCardsInBasic places them.
Caero1Card readCaero1(const BulkCard& card)
{
    Caero1Card caero;
    caero.eid = idField(card, 0);
    if (!card.reaches(8))
        throw CardError(card.line, card.name + " " + idText(caero.eid) +
                                            ": the continuation line with the corner points is missing");
    caero.pid = intField(card, 1, "PID");
    caero.cp = intField(card, 2, "CP");
    caero.nspan = intField(card, 3, "NSPAN");
    caero.nchord = intField(card, 4, "NCHORD");
    caero.lspan = intField(card, 5, "LSPAN");
    caero.lchord = intField(card, 6, "LCHORD");
    caero.igid = intField(card, 7, "IGID");
    // The file gives X12 before X4.
    caero.x1 = realFieldAsWritten(card, 8);
    caero.y1 = realFieldAsWritten(card, 9);
    caero.z1 = realFieldAsWritten(card, 10);
    caero.x12 = realField(card, 11);
    caero.x4 = realFieldAsWritten(card, 12);
    caero.y4 = realFieldAsWritten(card, 13);
    caero.z4 = realFieldAsWritten(card, 14);
    caero.x43 = realField(card, 15);
    if (caero.nspan < 0 || caero.nchord < 0)
        throw CardError(card.line, card.name + " " + idText(caero.eid) +
                                            ": NSPAN and NCHORD must not be negative");
    // Boxes of a panel without chord or span all lie on a line: they have no
    // area, and their mirror search would pair every one with every other.
    if (caero.x12 == 0.0 && caero.x43 == 0.0)
        throw CardError(card.line, card.name + " " + idText(caero.eid) + ": the panel has no chord");
    return caero;
}

// The span is told in basic coordinates, where the boxes are made.
void checkSpan(const Caero1Card& caero, std::size_t line)
{
    if (caero.y1 == caero.y4 && caero.z1 == caero.z4)
        throw CardError(line, "CAERO1 " + idText(caero.eid) + ": the panel has no span");
}

// The box model takes the flow along basic x: an aerodynamic system other
// than basic (ACSID of AERO or AEROS) would turn every box against it.
void checkFlowSystem(const BulkCard& card)
{
    const std::int32_t acsid = intField(card, 0, "ACSID");
    if (acsid != 0)
        throw CardError(card.lineOf(0), card.name + " field ACSID names coordinate system " + idText(acsid) +
                                            ": the boxes take the flow along x of the basic system, so it must "
                                            "be 0 or blank");
}

bool isFlowSystemCard(std::string_view name)
{
    return name == "AERO" || name == "AEROS";
}

// Blank fields are gaps, not values.
AefactCard readAefact(const BulkCard& card)
{
    AefactCard list;
    list.sid = idField(card, 0);
    for (std::size_t i = 1; i < card.data.size(); ++i) {
        if (!card.data[i].empty())
            list.values.push_back(static_cast<float>(realField(card, i)));
    }
    return list;
}

// Grid ids, with "a THRU b" standing for every id from a to b, after SKIN
// where the card has it (`skin`). `fileIds` counts the ids of the file's SET1
// cards read so far.
Set1Card readSet1(const BulkCard& card, std::int64_t& fileIds, bool& skin)
{
    Set1Card set;
    set.sid = intField(card, 0, "SID");
    const std::string setName = card.name + " " + idText(set.sid);
    skin = common::isSkin(card.field(1));
    for (std::size_t i = skin ? 2 : 1; i < card.data.size(); ++i) {
        if (card.data[i].empty())
            continue;
        if (!common::isThru(card.data[i])) {
            set.gridIds.push_back(intField(card, i, "G"));
            if (++fileIds > maxSetIds)
                throw CardError(card.lineOf(i), setName + ": the SET1 cards name more than " +
                                                    std::to_string(maxSetIds) + " grid ids");
            continue;
        }
        std::size_t upper = i + 1;
        while (upper < card.data.size() && card.data[upper].empty())
            ++upper;
        if (set.gridIds.empty() || upper == card.data.size())
            throw CardError(card.lineOf(i), setName + ": THRU needs a grid id on either side");
        const std::int64_t from = set.gridIds.back();
        const std::int64_t to = intField(card, upper, "G");
        if (to < from)
            throw CardError(card.lineOf(upper), setName + ": THRU range " + std::to_string(from) +
                                                    " to " + std::to_string(to) + " runs backwards");
        fileIds += to - from;
        if (fileIds > maxSetIds)
            throw CardError(card.lineOf(upper), setName + ": the SET1 cards name more than " +
                                                    std::to_string(maxSetIds) + " grid ids");
        for (std::int64_t id = from + 1; id <= to; ++id)
            set.gridIds.push_back(static_cast<std::int32_t>(id));
        i = upper;
    }
    return set;
}

void appendCard(CardKind kind, const BulkCard& card, ModelFileContents& contents)
{
    switch (kind) {
    case CardKind::Cord2r:
        contents.cord2rCards.push_back(readCord2r(card));
        contents.cord2rLines.push_back(card.line);
        break;
    case CardKind::Spline1:
        contents.spline1Cards.push_back(readSpline1(card));
        contents.spline1Names.push_back(card.name);
        contents.spline1Lines.push_back(card.line);
        break;
    case CardKind::Caero1:
        contents.caero1Cards.push_back(readCaero1(card));
        contents.caero1Lines.push_back(card.line);
        break;
    case CardKind::Aefact:
        contents.aefactCards.push_back(readAefact(card));
        break;
    case CardKind::Set1: {
        bool skin = false;
        contents.set1Cards.push_back(readSet1(card, contents.setIds, skin));
        contents.set1Lines.push_back(card.line);
        if (skin)
            contents.skinSets.push_back(contents.set1Cards.size() - 1);
        break;
    }
    case CardKind::OtherSpline:
        refuseSpline(card);
    }
}

// A closing 0.0 is dropped (once): after the 1.0 of a division list it would
// add an interval running back over the whole card.
void dropClosingZeros(std::vector<AefactCard>& lists)
{
    for (AefactCard& list : lists) {
        if (!list.values.empty() && list.values.back() == 0.0f)
            list.values.pop_back();
    }
}

// Nastran refuses a deck that defines an id twice; kept, the second card would
// stand beside the first: boxes with the same ids twice over, or a spline or a
// hinge axis taking either card by chance. (AEFACT cards of one SID are one
// list, continued card by card.)
template <class Card, class IdOf>
void refuseRepeatedIds(const char* kind, const std::vector<Card>& cards, const std::vector<std::size_t>& lines,
                       IdOf idOf, const ModelFileText& text)
{
    std::vector<int> ids(cards.size());
    for (std::size_t k = 0; k < cards.size(); ++k)
        ids[k] = idOf(cards[k]);
    if (const std::optional<common::RepeatedId> twice = common::firstRepeatedId(ids))
        throw CardError(lines[twice->second], std::string(kind) + " " + idText(ids[twice->second]) +
                                                  " is defined twice, on " +
                                                  text.placesOf(lines[twice->first], lines[twice->second]));
}

void refuseRepeatedIds(const ModelFileContents& contents, const ModelFileText& text)
{
    refuseRepeatedIds("CAERO1", contents.caero1Cards, contents.caero1Lines, [](const Caero1Card& c) { return c.eid; },
                      text);
    refuseRepeatedIds("SET1", contents.set1Cards, contents.set1Lines, [](const Set1Card& c) { return c.sid; }, text);
    refuseRepeatedIds("CORD2R", contents.cord2rCards, contents.cord2rLines, [](const Cord2rCard& c) { return c.cid; },
                      text);
}

// A SET1 of the SKIN form stands for the grids of the elements that enclose
// the grids it lists, which the program does not derive: a spline on its list
// alone would take other grids than Nastran's. Such a set that no spline names
// does no harm, and it is left out of the model, whose sets are grid lists.
void refuseSplinesOnSkinSets(ModelFileContents& contents, const ModelFileText& text)
{
    if (contents.skinSets.empty())
        return;
    std::unordered_map<std::int32_t, std::size_t> skinSetOf;  // SID -> index into set1Cards
    for (const std::size_t s : contents.skinSets)
        skinSetOf.emplace(contents.set1Cards[s].sid, s);
    for (std::size_t k = 0; k < contents.spline1Cards.size(); ++k) {
        const Spline1Card& spline = contents.spline1Cards[k];
        const auto skin = skinSetOf.find(spline.setg);
        if (skin == skinSetOf.end())
            continue;
        throw CardError(contents.spline1Lines[k],
                        contents.spline1Names[k] + " " + idText(spline.eid) + ": its SETG names SET1 " +
                            idText(spline.setg) + " (" + text.placeOf(contents.set1Lines[skin->second]) +
                            "), a set of the SKIN form, whose grids are those of the elements that enclose the "
                            "grids it lists; the program does not derive them. List the grids the spline is to "
                            "take on a SET1 without SKIN");
    }
    std::vector<bool> skin(contents.set1Cards.size());
    for (const std::size_t s : contents.skinSets)
        skin[s] = true;
    std::size_t kept = 0;
    for (std::size_t s = 0; s < skin.size(); ++s) {
        if (skin[s])
            continue;
        contents.set1Cards[kept] = std::move(contents.set1Cards[s]);
        contents.set1Lines[kept++] = contents.set1Lines[s];
    }
    contents.set1Cards.resize(kept);
    contents.set1Lines.resize(kept);
    contents.skinSets.clear();
}

// A card the reader reads is refused for a line read otherwise than written, a
// value past its last field or a continuation its last line announces and no
// line gives (or that stands away from it, among the cards `later`); a line
// that is no card at all is refused whatever it is. A decimal comma that cut
// one of the cards read is told as such.
void refuseFaults(const BulkCard& card, std::span<const BulkCard> later, bool reads, const ModelFileText& text,
                  bool (*readsName)(std::string_view))
{
    const auto place = [&text](std::size_t line) { return text.placeOf(line); };
    if (const std::string_view cut = common::nameOfCardCutByComma(card); !cut.empty() && readsName(cut))
        throw CardError(card.line, withoutFullStop(common::cardCutByCommaMessage(card, text.lines[card.line - 1])));
    if (const std::optional<BulkCard::LineFault> fault = common::refusedFault(card, readsName))
        throw CardError(fault->line, withoutFullStop(common::cardFaultMessage(card, *fault, place)));
    if (reads && card.lacksAnnouncedContinuation) {
        if (const BulkCard* away = common::continuationAwayFrom(card, later))
            throw CardError(away->fault->line,
                            withoutFullStop(common::cardFaultMessage(*away, *away->fault, place)));
        const common::LineForm last = card.continuations.empty() ? card.form : card.continuations.back().form;
        throw CardError(card.lastLine(), card.name + ": the continuation line announced " +
                                             (last == common::LineForm::Free ? "by the last field of its line"
                                                                             : "in column 73") +
                                             " is missing");
    }
}

// Lines that are no card at all are told before any card: a card above one
// of them would miss the continuation it may be.
void refuseLinesOfNoCard(const std::vector<BulkCard>& cards)
{
    for (const BulkCard& card : cards) {
        if (card.fault && card.fault->anyCard)
            throw CardError(card.fault->line, withoutFullStop(common::cardFaultMessage(card, *card.fault)));
    }
}

bool isModelCard(std::string_view name)
{
    return isFlowSystemCard(name) || cardKind(name).has_value();
}

// Keys are searched in every line but the continuation lines of the cards read,
// in file order with the cards, comment lines between a card and its
// continuation included.
void parseModelFile(const ModelFileText& text, const std::vector<BulkCard>& cards, ModelFileContents& contents)
{
    refuseLinesOfNoCard(cards);
    std::size_t next = 0;
    std::span<const BulkCard::Continuation> continuationLines;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const std::size_t number = i + 1;
        if (!continuationLines.empty() && continuationLines.front().line == number) {
            continuationLines = continuationLines.subspan(1);
            continue;
        }
        applyModelFileKeys(text.lines[i], number, contents.keys);
        if (next == cards.size() || cards[next].line != number)
            continue;
        const BulkCard& card = cards[next++];
        const bool reads = isModelCard(card.name);
        refuseFaults(card, std::span(cards).subspan(next), reads, text, isModelCard);
        if (!reads)
            continue;
        continuationLines = card.continuations;
        if (isFlowSystemCard(card.name))
            checkFlowSystem(card);
        else
            appendCard(*cardKind(card.name), card, contents);
        noteTabSkip(card, contents.tabSkip);
    }
    dropClosingZeros(contents.aefactCards);
}

// The fractions as a message shows them: the first dozen, then "...".
std::string fractionsText(const std::vector<float>& fractions)
{
    constexpr std::size_t shown = 12;
    std::string text;
    for (std::size_t i = 0; i < std::min(fractions.size(), shown); ++i)
        text += (i ? " " : "") + common::cformat("%g", static_cast<double>(fractions[i]));
    if (fractions.size() > shown)
        text += " ...";
    return text;
}

// Intervals of one direction of a card. Its AEFACT fractions must rise: a
// repeated or falling one would make a box of no width, whose normal is no
// number.
std::uint64_t divisionIntervals(const ModelFileContents& contents, std::size_t card,
                                std::int32_t count, std::int32_t aefactId, const char* direction)
{
    if (count != 0)
        return static_cast<std::uint64_t>(count);
    const std::string what = "CAERO1 " + idText(contents.caero1Cards[card].eid) + ": ";
    const std::size_t line = contents.caero1Lines[card];
    const std::vector<float> fractions = divisionFractions(0, aefactId, contents.aefactCards);
    if (fractions.empty())
        throw CardError(line, what + "no AEFACT " + idText(aefactId) + " for its " + direction + " divisions");
    if (fractions.size() < 2)
        throw CardError(line, what + "AEFACT " + idText(aefactId) + " has fewer than two " + direction +
                                  " division values");
    for (std::size_t i = 1; i < fractions.size(); ++i) {
        if (!(fractions[i] > fractions[i - 1]))
            throw CardError(line, what + "AEFACT " + idText(aefactId) + " gives the " + direction + " fractions " +
                                      fractionsText(fractions) + "; each must be larger than the one before");
    }
    return fractions.size() - 1;
}

// The box ids a CAERO1 card gives its boxes: EID on.
struct CardBoxIds {
    std::int64_t first = 0, last = 0;
    std::size_t card = 0;
};

// Boxes of two cards with the same ids would be two boxes each that no
// result, spline or range could tell apart.
void refuseSharedBoxIds(std::vector<CardBoxIds> ids, const ModelFileContents& contents, const ModelFileText& text)
{
    std::sort(ids.begin(), ids.end(), [](const CardBoxIds& a, const CardBoxIds& b) { return a.first < b.first; });
    for (std::size_t k = 1; k < ids.size(); ++k) {
        // Apart up to k, the cards' boxes reach farthest at k - 1.
        const CardBoxIds& reaching = ids[k - 1];
        if (reaching.last < ids[k].first)
            continue;
        // Told at the later card of the file.
        const auto [earlier, later] = std::minmax(reaching.card, ids[k].card);
        const CardBoxIds& told = later == ids[k].card ? ids[k] : reaching;
        const CardBoxIds& other = later == ids[k].card ? reaching : ids[k];
        throw CardError(contents.caero1Lines[later],
                        "CAERO1 " + idText(contents.caero1Cards[later].eid) + ": its boxes " +
                            std::to_string(told.first) + " to " + std::to_string(told.last) +
                            " take ids of the boxes " + std::to_string(other.first) + " to " +
                            std::to_string(other.last) + " of CAERO1 " + idText(contents.caero1Cards[earlier].eid) +
                            " on " + text.placeOf(contents.caero1Lines[earlier]));
    }
}

// Number of boxes the cards will make; every CAERO1 must make some, and no
// two the same box id.
std::uint64_t checkDivisions(const ModelFileContents& contents, const ModelFileText& text)
{
    std::uint64_t boxes = 0;
    std::vector<CardBoxIds> ids;
    for (std::size_t card = 0; card < contents.caero1Cards.size(); ++card) {
        const Caero1Card& caero = contents.caero1Cards[card];
        const std::uint64_t chordwise =
            divisionIntervals(contents, card, caero.nchord, caero.lchord, "chordwise");
        const std::uint64_t spanwise =
            divisionIntervals(contents, card, caero.nspan, caero.lspan, "spanwise");
        boxes += chordwise * spanwise;
        if (boxes > maxBoxes)
            throw CardError(contents.caero1Lines[card],
                            "the CAERO1 cards make more than " + std::to_string(maxBoxes) + " boxes");
        if (chordwise * spanwise > 0)
            ids.push_back({caero.eid, caero.eid + static_cast<std::int64_t>(chordwise * spanwise) - 1, card});
    }
    refuseSharedBoxIds(std::move(ids), contents, text);
    return boxes;
}

// The cards and keys of the file, in a model of its own.
void stageContents(AeroModelData& staged, ModelFileContents& contents)
{
    staged.caero1Cards = std::move(contents.caero1Cards);
    staged.aefactCards = std::move(contents.aefactCards);
    staged.spline1Cards = std::move(contents.spline1Cards);
    staged.set1Cards = std::move(contents.set1Cards);
    staged.cord2rCards = std::move(contents.cord2rCards);
    staged.componentRanges = contents.keys.componentRanges;
    staged.referenceValues = contents.keys.referenceValues;
    staged.hingeCord2rIds = contents.keys.hingeCord2rIds;
}

// The line of the first CAERO1 card with EID `eid` (the cards staged in file order).
std::size_t caero1Line(const AeroModelData& staged, const ModelFileContents& contents, std::int32_t eid)
{
    const auto& cards = staged.caero1Cards;
    const auto card = std::find_if(cards.begin(), cards.end(), [eid](const Caero1Card& c) { return c.eid == eid; });
    return card == cards.end() ? 0 : contents.caero1Lines[static_cast<std::size_t>(card - cards.begin())];
}

void reportFailure(const AeroModelData& model, const std::string& text)
{
    model.ui->message(text, problemCaption, common::MessageIcon::Error);
}

// Names the file read and, for a line of a file it includes, that file too.
std::string cardFailure(const char* what, const std::filesystem::path& path, const ModelFileText& text,
                        const CardError& error)
{
    std::string place = text.placeOf(error.line());
    place.front() = 'L';
    return std::string("Cannot read ") + what + " \"" + path.string() + "\".\n" + place + ": " + error.what() + ".";
}

std::string textFailure(const char* what, const std::filesystem::path& path, const std::string& error)
{
    return std::string("Cannot read ") + what + " \"" + path.string() + "\".\n" + error;
}

// A coordinate-system id of a GRID (a CD of -1 marks a fluid point); blank
// is none.
std::optional<std::int32_t> gridSystemField(const BulkCard& card, std::size_t i, const char* name)
{
    if (card.field(i).empty())
        return std::nullopt;
    return intField(card, i, name);
}

FileGrid readGrid(const BulkCard& card)
{
    FileGrid grid;
    grid.id = idField(card, 0);
    grid.cp = gridSystemField(card, 1, "CP");
    grid.position = {realFieldAsWritten(card, 2), realFieldAsWritten(card, 3), realFieldAsWritten(card, 4)};
    grid.cd = gridSystemField(card, 5, "CD");
    grid.line = card.line;
    return grid;
}

// The GRID cards of a model file and its coordinate-system cards (GRDSET
// included), in file order.
struct FileGridCards {
    std::vector<FileGrid> grids;
    std::vector<BulkCard> systemCards;
    std::optional<TabSkipNote> tabSkip;
};

bool isGridOrSystemCard(std::string_view name)
{
    return name == "GRID" || common::CoordinateSystemCards::reads(name);
}

FileGridCards readGridCards(const ModelFileText& text, const std::vector<BulkCard>& cards)
{
    refuseLinesOfNoCard(cards);
    FileGridCards read;
    for (std::size_t k = 0; k < cards.size(); ++k) {
        const BulkCard& card = cards[k];
        const bool reads = isGridOrSystemCard(card.name);
        refuseFaults(card, std::span(cards).subspan(k + 1), reads, text, isGridOrSystemCard);
        if (!reads)
            continue;
        if (card.name == "GRID")
            read.grids.push_back(readGrid(card));
        else
            read.systemCards.push_back(card);
        noteTabSkip(card, read.tabSkip);
    }
    return read;
}

[[noreturn]] void throwFault(const PlacementFault& fault)
{
    throw CardError(fault.line, fault.text);
}

// A GRID at two places: which one a spline took would be left to chance.
void refuseRepeatedGrids(const FileGridCards& file, const ModelFileText& text)
{
    std::vector<std::size_t> lines(file.grids.size());
    for (std::size_t k = 0; k < file.grids.size(); ++k)
        lines[k] = file.grids[k].line;
    refuseRepeatedIds("GRID", file.grids, lines, [](const FileGrid& grid) { return grid.id; }, text);
}

std::vector<GridPoint> gridsInBasic(FileCoordinateSystems& systems, const std::vector<FileGrid>& fileGrids)
{
    PlacementFault fault;
    std::vector<GridPoint> grids;
    grids.reserve(fileGrids.size());
    for (const FileGrid& grid : fileGrids) {
        const std::optional<GridPoint> point = systems.gridPoint(grid, fault);
        if (!point)
            throwFault(fault);
        grids.push_back(*point);
    }
    return grids;
}

// The hinge axes and the panels' leading-edge points (in single precision)
// and the GRIDs in basic coordinates. The systems of the file are read only
// when an axis (RID), a panel (CP) or a GRID (CP, CD, GRDSET) is given in one.
std::vector<GridPoint> placeInBasic(const FileGridCards& file, ModelFileContents& contents)
{
    const auto& axes = contents.cord2rCards;
    const auto& panels = contents.caero1Cards;
    FileCoordinateSystems systems;
    PlacementFault fault;
    if ((std::any_of(axes.begin(), axes.end(), [](const Cord2rCard& card) { return card.rid != 0; }) ||
         std::any_of(panels.begin(), panels.end(), [](const Caero1Card& card) { return card.cp != 0; }) ||
         gridsNeedSystems(file.grids, file.systemCards, true)) &&
        !systems.read(file.systemCards, file.grids, fault))
        throwFault(fault);
    for (std::size_t k = 0; k < axes.size(); ++k) {
        if (!systems.placeInBasic(contents.cord2rCards[k], contents.cord2rLines[k], fault))
            throwFault(fault);
    }
    for (std::size_t k = 0; k < panels.size(); ++k) {
        if (!systems.placeInBasic(contents.caero1Cards[k], contents.caero1Lines[k], fault))
            throwFault(fault);
        checkSpan(contents.caero1Cards[k], contents.caero1Lines[k]);
    }
    return gridsInBasic(systems, file.grids);
}

// The GRIDs in basic coordinates; the file's coordinate systems are read only
// when some GRID is given in one.
std::vector<GridPoint> placeGrids(const FileGridCards& file)
{
    FileCoordinateSystems systems;
    PlacementFault fault;
    if (gridsNeedSystems(file.grids, file.systemCards, true) && !systems.read(file.systemCards, file.grids, fault))
        throwFault(fault);
    return gridsInBasic(systems, file.grids);
}

// A deck straight from a pre-processor has no "$" keys: read without a word,
// every coefficient would show 0 for want of a reference area.
void tellLackingKeys(const AeroModelData& model, const std::filesystem::path& path, const ModelFileKeys& keys)
{
    const auto outside = static_cast<std::size_t>(std::count_if(
        model.boxes.begin(), model.boxes.end(), [](const AeroBox& box) { return box.componentCode == component::AllAircraft; }));
    const std::string lacking = lackingKeysNotice(keys, model.boxes.size(), outside);
    if (!lacking.empty())
        model.ui->message("The aerodynamic model file \"" + path.string() +
                              "\" is read, but it lacks \"$\" keys (the key name anywhere in a line, its value in "
                              "columns 22-31):" + lacking,
                          "Attention!", common::MessageIcon::Warning);
}

// A tab right after a full field is read as Nastran reads it, but seldom meant:
// the value after it lands a field further on.
void tellTabSkip(const AeroModelData& model, const std::filesystem::path& path, const ModelFileText& text,
                 const std::optional<TabSkipNote>& note)
{
    if (note)
        model.ui->message("\"" + path.string() + "\", " + text.placeOf(note->at.line) + ": " + note->card + ": " +
                              common::tabSkipMessage(note->at.skip),
                          "Attention!", common::MessageIcon::Warning);
}

// What the read of the deck passed over (the cards after ENDDATA, a
// partition, an INCLUDE of control whose file is not there), told as every
// deck reader tells it.
void tellPassedOver(const AeroModelData& model, const ModelFileText& text)
{
    for (const std::string& note : text.notes)
        model.ui->message(note, "Attention!", common::MessageIcon::Warning);
}

// A deck of the aerodynamic cards alone serves every steady command; only
// splines need structural points, and without any a spline has none to take
// mode shapes from.
void tellLackingGrids(const AeroModelData& model, const std::filesystem::path& path, const ModelFileText& text)
{
    if (model.grids.empty() && !model.spline1Cards.empty())
        model.ui->message(common::withPartitionRemark("The aerodynamic model file \"" + path.string() +
                                                          "\" is read, but it has no GRID card: its splines find no "
                                                          "structural point, so no mode shape can be splined onto "
                                                          "the boxes. Give the GRIDs of their SET1 cards in the "
                                                          "file, or INCLUDE them.",
                                                      text.partitionRemark),
                          "Attention!", common::MessageIcon::Warning);
}

}  // namespace

bool readAeroModelFile(AeroModelData& model, const std::filesystem::path& path)
{
    ModelFileText text;
    std::string error;
    if (!readModelFileText(path, text, error)) {
        reportFailure(model, textFailure("the aerodynamic model file", path, error));
        return false;
    }
    // Every part of the file is read aside: a part refused leaves the model,
    // its results and its factors as they were.
    ModelFileContents contents;
    contents.keys = {model.componentRanges, model.referenceValues, model.hingeCord2rIds};
    std::vector<GridPoint> grids;
    try {
        const bool parsed = withMemoryCheck(*model.ui, "the aerodynamic model file", problemCaption, [&] {
            const std::vector<BulkCard> cards = common::parseBulkCards(text.lines);
            parseModelFile(text, cards, contents);
            refuseRepeatedIds(contents, text);
            refuseSplinesOnSkinSets(contents, text);
            const FileGridCards gridCards = readGridCards(text, cards);
            keepFirst(contents.tabSkip, gridCards.tabSkip);
            refuseRepeatedGrids(gridCards, text);
            grids = placeInBasic(gridCards, contents);
            return true;
        });
        if (!parsed)
            return false;
        if (checkDivisions(contents, text) == 0) {
            reportFailure(model, common::withPartitionRemark("The aerodynamic model file \"" + path.string() +
                                                                 "\" has no CAERO1 card, so it makes no box.",
                                                             text.partitionRemark));
            return false;
        }
    } catch (const CardError& e) {
        reportFailure(model, cardFailure("the aerodynamic model file", path, text, e));
        return false;
    }

    // Built aside and adopted whole, so that running out of memory on the way
    // leaves the model as it was.
    auto staged = std::make_unique<AeroModelData>();
    staged->selectedComponent = model.selectedComponent;
    std::optional<UnusableBox> unusable;
    const bool built = withMemoryCheck(*model.ui, "the box model", problemCaption, [&] {
        stageContents(*staged, contents);
        unusable = buildBoxModel(*staged);
        return true;
    });
    if (!built)
        return false;
    if (unusable) {
        const CardError error(caero1Line(*staged, contents, unusable->caeroId), unusable->why);
        reportFailure(model, cardFailure("the aerodynamic model file", path, text, error));
        return false;
    }
    adoptBoxModel(model, *staged);
    model.grids.swap(grids);
    model.structureElements.clear();
    discardBoxResults(model);
    tellPassedOver(model, text);
    tellTabSkip(model, path, text, contents.tabSkip);
    tellLackingKeys(model, path, contents.keys);
    tellLackingGrids(model, path, text);
    return true;
}

bool readGridPoints(AeroModelData& model, const std::filesystem::path& path)
{
    ModelFileText text;
    std::string error;
    if (!readModelFileText(path, text, error)) {
        reportFailure(model, textFailure("the GRID points of", path, error));
        return false;
    }
    std::vector<GridPoint> grids;
    std::optional<TabSkipNote> tabSkip;
    try {
        const FileGridCards cards = readGridCards(text, common::parseBulkCards(text.lines));
        tabSkip = cards.tabSkip;
        refuseRepeatedGrids(cards, text);
        grids = placeGrids(cards);
    } catch (const CardError& e) {
        reportFailure(model, cardFailure("the GRID points of", path, text, e));
        return false;
    }
    if (grids.empty()) {
        reportFailure(model, common::withPartitionRemark("The file \"" + path.string() + "\" has no GRID card.",
                                                         text.partitionRemark));
        return false;
    }
    model.grids.swap(grids);
    model.structureElements.clear();
    tellPassedOver(model, text);
    tellTabSkip(model, path, text, tabSkip);
    return true;
}

}  // namespace aero
