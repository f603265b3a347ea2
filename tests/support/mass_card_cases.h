#pragma once
// CONM2 cards whose continuation lines hold a field of another type than
// Nastran reads there: a reader that reads the card judges every line of it
// as its first. Each is the mass of element 10000101 on GRID 101.

#include <vector>

#include "tests/support/field_type_cases.h"

namespace testing_support {

inline std::vector<MistypedCard> mistypedMassCards()
{
    const std::string firstLine = "CONM2   10000101     101          1.0000\n";
    const std::string real = ", where Nastran wants a real (";
    const std::string point = ", with a decimal point or an exponent)";
    return {
        {"an integer I11 on the continuation", firstLine + "+       1\n", 2,
         "CONM2 10000101: field 2 (columns 9-16) holds \"1\", an integer" + real + "I11" + point},
        {"I11 and I21 cut by their fields' edge", firstLine + columnsLine("+", {{10, "1.23456789"}}), 2,
         "CONM2 10000101: field 3 (columns 17-24) holds \"789\", an integer" + real + "I21" + point +
             ": it is part of the number \"1.23456789\" in columns 10-19"},
        {"an integer X1 on a large-field continuation",
         columnsLine("CONM2*", {{17, "10000101"}, {38, "101"}, {70, "1.0"}}) + columnsLine("*", {{24, "1"}}), 2,
         "CONM2 10000101: field 2 (columns 9-24) holds \"1\", an integer" + real + "X1" + point},
        {"a word for I31 on a free-field continuation", "CONM2,10000101,101,,1.0,0.,0.,0.\n,,1.,0.,x\n", 2,
         "CONM2 10000101: its free-field line's data field 4 holds \"x\", which is no number" + real + "I31" +
             point},
    };
}

}  // namespace testing_support
