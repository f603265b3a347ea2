#include "common/field_types.h"

#include <algorithm>
#include <cctype>
#include <string>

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

// Of each card, the fields some reader reads, by the Quick Reference Guide's
// names and types; fields past them are read by none. A GRID's and a CONM2's
// are typed whole: they are the cards of a mass model, which ponderel's
// distribution file carries and nodehub3's decks are full of.
constexpr TypedField gridFields[] = {{"ID", I}, {"CP", I}, {"X1", R}, {"X2", R},
                                     {"X3", R}, {"CD", I}, {"PS", I}, {"SEID", I}};
constexpr TypedField grdsetFields[] = {{"", U}, {"CP", I}, {"", U}, {"", U}, {"", U}, {"CD", I}, {"PS", I}};
constexpr TypedField threePointFields[] = {{"CID", I}, {"RID", I}, {"A1", R}, {"A2", R}, {"A3", R}, {"B1", R},
                                           {"B2", R},  {"B3", R},  {"C1", R}, {"C2", R}, {"C3", R}};
constexpr TypedField threeGridFields[] = {{"CIDA", I}, {"G1A", I}, {"G2A", I}, {"G3A", I},
                                          {"CIDB", I}, {"G1B", I}, {"G2B", I}, {"G3B", I}};
constexpr TypedField caero1Fields[] = {{"EID", I},   {"PID", I}, {"CP", I}, {"NSPAN", I}, {"NCHORD", I},
                                       {"LSPAN", I}, {"LCHORD", I}, {"IGID", I}, {"X1", R}, {"Y1", R},
                                       {"Z1", R},    {"X12", R}, {"X4", R}, {"Y4", R},    {"Z4", R},
                                       {"X43", R}};
constexpr TypedField splineFields[] = {{"EID", I}, {"CAERO", I}, {"BOX1", I}, {"BOX2", I}, {"SETG", I}};
constexpr TypedField flowSystemFields[] = {{"ACSID", I}};
constexpr TypedField quadFields[] = {{"EID", I}, {"PID", I}, {"G1", I}, {"G2", I}, {"G3", I}, {"G4", I}};
constexpr TypedField barFields[] = {{"EID", I}, {"PID", U}, {"GA", I}, {"GB", I}};
constexpr TypedField massFields[] = {{"EID", I}, {"G", I},   {"CID", I}, {"M", R},   {"X1", R},
                                     {"X2", R},  {"X3", R},  {"", U},    {"I11", R}, {"I21", R},
                                     {"I22", R}, {"I31", R}, {"I32", R}, {"I33", R}};
constexpr TypedField idFields[] = {{"EID", I}};
constexpr TypedField factorFields[] = {{"SID", I}, {"D", R}};
constexpr TypedField setFields[] = {{"SID", I}, {"G", FieldType::SetStart}, {"G", IdOrThru}};
constexpr TypedField pointFields[] = {{"ID", IdOrThru}};
constexpr TypedField systemIdFields[] = {{"CID", I}};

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
        if (text.empty() || fits(field->type, text))
            continue;
        std::string message = card.fieldPlace(i) + " holds " + quotedText(text) + ", " + heldText(text, form) +
                               ", where Nastran wants " + wanted(*field);
        if (form != LineForm::Free) {
            const bool large = form == LineForm::Large;
            message += acrossEdgeText(line, i - first, large ? 4 : 8, large ? 16 : 8);
        }
        return FieldTypeFault{i, message + "."};
    }
    return std::nullopt;
}

}  // namespace common
