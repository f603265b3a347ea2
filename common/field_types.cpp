#include "common/field_types.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>

#include "common/cut_numbers.h"
#include "common/element_cards.h"
#include "common/fixed_fields.h"
#include "common/nastran_cards.h"
#include "common/numbers.h"
#include "common/text_format.h"

namespace common {

namespace {

constexpr FieldType I = FieldType::Integer;
constexpr FieldType R = FieldType::Real;
constexpr FieldType U = FieldType::Unread;
constexpr FieldType IdOrThru = FieldType::IntegerOrThru;
constexpr FieldType Id = FieldType::Id;
constexpr FieldType Components = FieldType::Components;

// Of each card, the fields some reader reads, by the Quick Reference Guide's
// names and types; fields past them are read by none. A GRID's and a CONM2's
// are typed whole: they are the cards of a mass model, which ponderel's
// distribution file carries and nodehub3's decks are full of.
constexpr TypedField gridFields[] = {{"ID", Id}, {"CP", Id, 0}, {"X1", R},         {"X2", R},
                                     {"X3", R}, {"CD", Id, -1}, {"PS", Components}, {"SEID", I}};
constexpr TypedField grdsetFields[] = {{"", U}, {"CP", Id, 0}, {"", U}, {"", U}, {"", U}, {"CD", Id, -1},
                                       {"PS", Components}};
constexpr TypedField threePointFields[] = {{"CID", Id}, {"RID", Id, 0}, {"A1", R}, {"A2", R}, {"A3", R}, {"B1", R},
                                           {"B2", R},   {"B3", R},      {"C1", R}, {"C2", R}, {"C3", R}};
constexpr TypedField threeGridFields[] = {{"CIDA", Id}, {"G1A", Id}, {"G2A", Id}, {"G3A", Id},
                                          {"CIDB", Id}, {"G1B", Id}, {"G2B", Id}, {"G3B", Id}};
constexpr TypedField caero1Fields[] = {{"EID", Id},  {"PID", Id}, {"CP", Id, 0}, {"NSPAN", I}, {"NCHORD", I},
                                       {"LSPAN", I}, {"LCHORD", I}, {"IGID", I}, {"X1", R}, {"Y1", R},
                                       {"Z1", R},    {"X12", R}, {"X4", R}, {"Y4", R},    {"Z4", R},
                                       {"X43", R}};
constexpr TypedField splineFields[] = {{"EID", Id}, {"CAERO", Id}, {"BOX1", I}, {"BOX2", I}, {"SETG", Id}};
constexpr TypedField flowSystemFields[] = {{"ACSID", Id, 0}};
constexpr TypedField quadFields[] = {{"EID", Id}, {"PID", Id}, {"G1", Id}, {"G2", Id}, {"G3", Id}, {"G4", Id}};
constexpr TypedField barFields[] = {{"EID", Id}, {"PID", U}, {"GA", Id}, {"GB", Id}};
constexpr TypedField massFields[] = {{"EID", Id}, {"G", Id}, {"CID", Id, -1}, {"M", R}, {"X1", R},
                                     {"X2", R},  {"X3", R},  {"", U},    {"I11", R}, {"I21", R},
                                     {"I22", R}, {"I31", R}, {"I32", R}, {"I33", R}};
constexpr TypedField idFields[] = {{"EID", Id}};
constexpr TypedField factorFields[] = {{"SID", Id}, {"D", R}};
constexpr TypedField setFields[] = {{"SID", I}, {"G", FieldType::SetStart}, {"G", IdOrThru}};
constexpr TypedField pointFields[] = {{"ID", IdOrThru}};
constexpr TypedField systemIdFields[] = {{"CID", Id}};

constexpr CardLayout grid{gridFields, 8, false, true};
constexpr CardLayout grdset{grdsetFields, 8, false, false};
constexpr CardLayout threePointSystem{threePointFields, 11, false, true};
constexpr CardLayout threeGridSystem{threeGridFields, 8, false, true};
constexpr CardLayout cord3g{systemIdFields, 7, false, true};
constexpr CardLayout cord3r{systemIdFields, 4, false, true};
constexpr CardLayout caero1{caero1Fields, 16, false, true};
constexpr CardLayout spline{splineFields, 12, false, true};
constexpr CardLayout aero{flowSystemFields, 6, false, false};
constexpr CardLayout aeros{flowSystemFields, 7, false, false};
constexpr CardLayout cquad4{quadFields, 15, false, true};
constexpr CardLayout ctria3{std::span(quadFields).first(5), 14, false, true};
constexpr CardLayout cbar{barFields, 16, false, true};
constexpr CardLayout conm2{massFields, 14, false, true};
constexpr CardLayout aefact{factorFields, 0, true, true};
constexpr CardLayout set1{setFields, 0, true, true};
constexpr CardLayout points{pointFields, 0, true, false};
constexpr CardLayout otherSpline{idFields, 0, false, true};
constexpr CardLayout element{idFields, 0, false, true};

const CardLayout* namedLayout(std::string_view name)
{
    // By length first: every card of a deck is asked.
    switch (name.size()) {
    case 4:
        if (name == "GRID")
            return &grid;
        if (name == "CBAR")
            return &cbar;
        if (name == "AERO")
            return &aero;
        if (name == "SET1")
            return &set1;
        break;
    case 5:
        if (name == "CONM2")
            return &conm2;
        if (name == "AEROS")
            return &aeros;
        break;
    case 6:
        if (name == "CQUAD4")
            return &cquad4;
        if (name == "CTRIA3")
            return &ctria3;
        if (name == "CAERO1")
            return &caero1;
        if (name == "GRDSET")
            return &grdset;
        if (name == "CORD1R" || name == "CORD1C" || name == "CORD1S")
            return &threeGridSystem;
        if (name == "CORD2R" || name == "CORD2C" || name == "CORD2S")
            return &threePointSystem;
        if (name == "CORD3G")
            return &cord3g;
        if (name == "CORD3R")
            return &cord3r;
        if (name == "AEFACT")
            return &aefact;
        if (name == "SPOINT" || name == "EPOINT")
            return &points;
        break;
    case 7:
        if (name == "SPLINE1" || name == "SPLINE2")
            return &spline;
        if (name == "SPLINE3" || name == "SPLINE4" || name == "SPLINE5")
            return &otherSpline;
        break;
    }
    return nullptr;
}

bool fits(FieldType type, std::string_view text)
{
    switch (type) {
    case FieldType::Unread:
        return true;
    case FieldType::Integer:
    case FieldType::Id:
    case FieldType::Components:
        return isInteger(text);
    case FieldType::Real:
        return isNastranReal(text);
    case FieldType::IntegerOrThru:
        return isInteger(text) || isThru(text);
    case FieldType::SetStart:
        return isInteger(text) || isThru(text) || isSkin(text);
    }
    return false;
}

std::string wanted(const TypedField& field)
{
    const std::string name(field.name);
    switch (field.type) {
    case FieldType::Real:
        return "a real (" + name + ", with a decimal point or an exponent)";
    case FieldType::IntegerOrThru:
        return "an integer or THRU (" + name + ")";
    case FieldType::SetStart:
        return "an integer, THRU or SKIN (" + name + ")";
    default:
        return "an integer (" + name + ")";
    }
}

// The range Nastran gives an id field.
std::string wantedId(const TypedField& field)
{
    return cformat("an integer from %d to %d (%s)", field.lowest, highestCardId, std::string(field.name).c_str());
}

// What a field holds that its type does not take.
std::string heldText(std::string_view text, LineForm form)
{
    if (isInteger(text))
        return "an integer";
    if (isNastranReal(text))
        return "a real";
    if (form == LineForm::Free && text.find_first_of(" \t") != std::string_view::npos)
        return "several values parted by blanks, which Nastran's free field does not part (it wants a comma "
               "between each)";
    return "which is no number";
}

// Component digits that blanks part ("12 4 6"), which Nastran reads only
// together.
bool isDigitsPartedByBlanks(std::string_view text)
{
    const auto digitOrBlank = [](char c) { return c == ' ' || std::isdigit(static_cast<unsigned char>(c)); };
    return text.find(' ') != std::string_view::npos && std::all_of(text.begin(), text.end(), digitOrBlank);
}

// What a field holds that its type does not take, and what Nastran wants
// there.
std::string mistypedText(std::string_view text, const TypedField& field, LineForm form)
{
    if (field.type == FieldType::Components && isDigitsPartedByBlanks(text)) {
        std::string digits(text);
        std::erase(digits, ' ');
        return "digits parted by blanks, where Nastran wants the digits of the components without blanks (" +
               std::string(field.name) + ": " + quotedText(digits) + ")";
    }
    return heldText(text, form) + ", where Nastran wants " + wanted(field);
}

// Whether a field's text, of its type, may hold a value past its range: an
// id of 9 digits or more, or with a sign or a 0 first; a real with an
// exponent of three digits or more, or of hundreds of digits (an exponent of
// two carries no fewer than 210 past a double). Every deck is full of ids and
// reals, and few are converted here.
bool mayBeOutOfRange(const TypedField& field, std::string_view text)
{
    if (field.type == FieldType::Id)
        return text.size() > 8 || text.front() < '1' || text.front() > '9';
    if (field.type != FieldType::Real)
        return false;
    constexpr std::size_t longestBelowADouble = 200;
    const std::size_t exponent = text.find_last_of("EeDd+-");
    return text.size() > longestBelowADouble ||
           (exponent != std::string_view::npos && exponent > 0 && text.size() - exponent > 3);
}

// The number that runs across an edge of a fixed-column field between two
// data fields of its line, of which the field holds a piece: "...: it is part
// of the number "20.0" in columns 32-35, which runs across the field's edge".
// Empty when there is none.
std::string acrossEdgeText(std::string_view line, std::size_t onLine, std::size_t perLine, std::size_t width)
{
    constexpr std::size_t firstDataColumn = 9;
    const std::size_t from = firstDataColumn + width * onLine;
    std::optional<ColumnRange> run;
    if (onLine > 0)
        run = numberAcrossEdge(line, from - 1);
    if (!run && onLine + 1 < perLine)
        run = numberAcrossEdge(line, from + width - 1);
    if (!run)
        return {};
    // Text that reads as no one number is values that touch, not a number cut.
    const std::string_view number = columns(line, run->first, run->last);
    if (!isNastranReal(number) && !isInteger(number))
        return {};
    return ": it is part of the number " + quotedText(number) + " in " + columnsText(*run) +
           ", which runs across the field's edge. Write each value within its field's columns";
}

// Whether `field` is `word` (upper case) in any case.
bool isWord(std::string_view field, std::string_view word)
{
    return std::equal(field.begin(), field.end(), word.begin(), word.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

bool isThru(std::string_view field)
{
    return isWord(field, "THRU");
}

bool isSkin(std::string_view field)
{
    return isWord(field, "SKIN");
}

const TypedField* CardLayout::at(std::size_t i) const
{
    if (i < fields.size())
        return &fields[i];
    return listed ? &fields.back() : nullptr;
}

const CardLayout* cardLayout(std::string_view name)
{
    if (const CardLayout* layout = namedLayout(name))
        return layout;
    return elementCardName(name).empty() ? nullptr : &element;
}

std::optional<FieldTypeFault> fieldTypeFault(const BulkCard& card, const CardLayout& layout, std::size_t first,
                                             LineForm form, std::string_view line)
{
    for (std::size_t i = first; i < card.data.size(); ++i) {
        const TypedField* field = layout.at(i);
        if (!field)
            return std::nullopt;
        const std::string_view text = card.data[i];
        if (text.empty())
            continue;
        if (fits(field->type, text)) {
            if (!mayBeOutOfRange(*field, text))
                continue;
            if (std::optional<std::string> fault = fieldValueFault(card, *field, i, false))
                return FieldTypeFault{i, std::move(*fault)};
            continue;
        }
        std::string message = card.fieldPlace(i) + " holds " + quotedText(text) + ", " + mistypedText(text, *field, form);
        if (form != LineForm::Free) {
            const bool large = form == LineForm::Large;
            message += acrossEdgeText(line, i - first, large ? 4 : 8, large ? 16 : 8);
        }
        return FieldTypeFault{i, message + "."};
    }
    return std::nullopt;
}

std::optional<std::string> fieldValueFault(const BulkCard& card, const TypedField& field, std::size_t i,
                                           bool single)
{
    const std::string_view text = card.field(i);
    if (text.empty())
        return std::nullopt;
    // Made only for a fault: every id and real a reader takes passes here.
    const auto held = [&] { return card.fieldPlace(i) + " holds " + quotedText(text); };
    if (field.type == FieldType::Id) {
        const std::optional<std::int64_t> id = strictInt(text);
        if (!id || *id < field.lowest || *id > highestCardId)
            return held() + ", where Nastran wants " + wantedId(field) + ".";
    } else if (field.type == FieldType::Real) {
        const std::optional<double> value = strictReal(text);
        if (const char* why = value ? realFault(text, *value, single) : "is no number")
            return held() + " (" + std::string(field.name) + "), which " + why + ".";
    }
    return std::nullopt;
}

std::string blankIdMessage(const BulkCard& card, const TypedField& field, std::size_t i)
{
    return card.fieldPlace(i) + " is blank, where Nastran wants " + wantedId(field) + ".";
}

}  // namespace common
