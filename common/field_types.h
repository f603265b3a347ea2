#pragma once
// The fields the readers of these programs read of each card, each with the
// type Nastran gives it, in one table for every reader; and the refusal of a
// field whose text is of another type. Nastran stops on such a card: a real
// field holds a real (a decimal point or an exponent), an integer field an
// integer. So a value that runs across a field's edge is refused wherever a
// piece of it does not fit its field ("20.0" in columns 32-35 of a GRID leaves
// "2" in X1), and read wherever each piece does (a CP "2" that touches an X1
// "0.0").

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace common {

struct BulkCard;
enum class LineForm : unsigned char;

enum class FieldType : unsigned char {
    Unread,         // no reader takes it: not judged
    Integer,
    Real,           // with a decimal point or an exponent
    IntegerOrThru,  // an id of a list, or THRU between two
    SetStart,       // a SET1's first after its SID: as IntegerOrThru, or SKIN
    Id,             // an integer from the field's `lowest` to highestCardId
    Components,     // an integer of component digits, written without blanks ("1246")
};

struct TypedField {
    std::string_view name;  // Nastran's ("X1")
    FieldType type = FieldType::Unread;
    // Of an id: 0 where it names a coordinate system (0 is the basic one),
    // -1 where Nastran gives -1 a meaning (a GRID's CD of a fluid point, a
    // CONM2's CID of a centre of gravity given in the basic system).
    int lowest = 1;
};

// What the readers read of a card, from data field 0 (the card's field 2).
struct CardLayout {
    std::span<const TypedField> fields;
    // The data fields of a card of fixed layout, those of its continuation
    // lines and blank ones between included; 0 for another.
    std::size_t count = 0;
    bool listed = false;      // a list: fields past `fields` take the type of the last
    bool identified = false;  // data field 0 is the card's id

    const TypedField* at(std::size_t i) const;
};

// Whether a field holds THRU, in any case, as a list of ids writes it
// between two of them.
bool isThru(std::string_view field);

// Whether a field holds SKIN, in any case, as a SET1 may write it before its
// grid ids: the set is then the grids of the elements that enclose them.
bool isSkin(std::string_view field);

// The layout of the card named `name` (upper case): a GRID, a coordinate
// system, a card of the aerodynamic model, a list card (AEFACT, SET1, SPOINT,
// ...) or an element, whose id alone is read of most. Nothing for a card no
// reader reads, DMI among them: its column cards hold a row index where a
// real might stand, and its reader judges them itself.
const CardLayout* cardLayout(std::string_view name);

// A field whose text is not of its type, and why (the field, its columns and
// what Nastran wants there).
struct FieldTypeFault {
    std::size_t field = 0;  // data index
    std::string message;
};

// The first data field from `first` to the end of `card`, the fields just
// taken from its line `line` (tabs expanded) of form `form`, whose text
// (blank fields aside) is not of the type `layout` gives it, or holds a value
// of that type that no reader can take (fieldValueFault).
std::optional<FieldTypeFault> fieldTypeFault(const BulkCard& card, const CardLayout& layout, std::size_t first,
                                             LineForm form, std::string_view line);

// Why data field i of `card`, `field` of its layout and of its type, holds a
// value that no reader can take: an id outside the range Nastran gives the
// field, a real too large for a real or, where `single` (a reader that keeps
// it in single precision), for single precision (realFault). Begins with the
// field's place, as a type's refusal does; nothing for a blank field.
std::optional<std::string> fieldValueFault(const BulkCard& card, const TypedField& field, std::size_t i,
                                           bool single);

// Why a blank data field i of `card` gives a reader no id, `field` of its
// layout: "field 2 (columns 9-16) is blank, where Nastran wants ...".
std::string blankIdMessage(const BulkCard& card, const TypedField& field, std::size_t i);

}  // namespace common
