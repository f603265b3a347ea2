#pragma once
// Cards whose fields every deck reader reads as Nastran types them: a real
// field holds a real (a decimal point or an exponent), an integer field an
// integer. A value that an edge cuts into pieces that do not fit their fields
// is refused; values that touch across an edge, each fitting its field, read
// as Nastran reads them. A card's name is a value where no id follows it.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A card line, LF ended: `name`, then each text from its column (1-based),
// blanks between.
struct AtColumn {
    std::size_t column;
    std::string_view text;
};

inline std::string columnsLine(std::string_view name, std::initializer_list<AtColumn> texts)
{
    std::string line(name);
    for (const AtColumn& t : texts) {
        line.resize(t.column - 1, ' ');
        line += t.text;
    }
    return line + "\n";
}

// Cards a reader refuses, with what it tells.
struct MistypedCard {
    const char* what;
    std::string cards;  // lines ending in LF
    std::size_t line;   // of the fault, within `cards`
    std::string told;   // the card's name and why, from their start
};

inline std::vector<MistypedCard> mistypedCards()
{
    const std::string real = ", where Nastran wants a real (";
    const std::string point = ", with a decimal point or an exponent)";
    return {
        {"a real cut by the edge of X1 and X2", columnsLine("GRID", {{9, "90001"}, {32, "20.0"}, {41, "3.0"}}), 1,
         "GRID 90001: field 4 (columns 25-32) holds \"2\", an integer" + real + "X1" + point +
             ": it is part of the number \"20.0\" in columns 32-35, which runs across the field's edge. Write each "
             "value within its field's columns"},
        {"a real cut by the edge of X1 and X2 in large field", columnsLine("GRID*", {{9, "90001"}, {55, "20.0"}}), 1,
         "GRID 90001: field 4 (columns 41-56) holds \"20\", an integer" + real + "X1" + point +
             ": it is part of the number \"20.0\" in columns 55-58"},
        {"an X2 of nine characters", columnsLine("GRID", {{9, "90001"}, {25, "1.0"}, {33, "-12.34567"}}), 1,
         "GRID 90001: field 6 (columns 41-48) holds \"7\", an integer" + real + "X3" + point +
             ": it is part of the number \"-12.34567\" in columns 33-41"},
        {"an integer X2 in free field", "GRID,90001,,1.,2,3.\n", 1,
         "GRID 90001: its free-field line's data field 4 holds \"2\", an integer" + real + "X2" + point},
        {"a real id", columnsLine("GRID", {{9, "9001.0"}, {25, "1."}}), 1,
         "GRID: field 2 (columns 9-16) holds \"9001.0\", a real, where Nastran wants an integer (ID)"},
        {"a word where a coordinate belongs", columnsLine("GRID", {{9, "90001"}, {25, "1."}, {33, "Y"}}), 1,
         "GRID 90001: field 5 (columns 33-40) holds \"Y\", which is no number" + real + "X2" + point},
        {"a system's point cut on its continuation line",
         columnsLine("CORD2R", {{9, "7"}, {25, "0."}, {33, "0."}, {41, "0."}, {49, "0."}, {57, "0."}, {65, "1."}}) +
             columnsLine("", {{9, "1."}, {24, "1.0"}}),
         2,
         "CORD2R 7: field 3 (columns 17-24) holds \"1\", an integer" + real + "C2" + point +
             ": it is part of the number \"1.0\" in columns 24-26"},
        {"an old solver's free field, its values parted by blanks",
         "CORD2C,  7  0  0.  0.  0.  0.  0.  1.\n,  1.  0.  1.\n", 1,
         "CORD2C: its free-field line's data field 1 holds \"7  0  0.  0.  0.  0.  0.  1.\", several values "
         "parted by blanks, which Nastran's free field does not part (it wants a comma between each), where "
         "Nastran wants an integer (CID)"},
    };
}

// GRIDs whose values touch across a field's edge, each in its field, read
// where Nastran places them: CORD2R 2 has its origin at (10, 20, 30).
struct TouchingGrid {
    const char* what;
    std::string cards;
    int id;
    std::array<double, 3> basic;
};

inline const std::string touchingSystem =
    columnsLine("CORD2R", {{9, "2"}, {25, "10."}, {33, "20."}, {41, "30."}, {49, "10."}, {57, "20."}, {65, "31."}}) +
    columnsLine("", {{9, "11."}, {17, "20."}, {25, "30."}});

inline std::vector<TouchingGrid> touchingGrids()
{
    return {
        {"a right-justified X1 touching a left-justified X2", "GRID     109             10.3923-6.      15.\n", 109,
         {10.3923, -6.0, 15.0}},
        {"a CP touching X1", columnsLine("GRID", {{9, "110"}, {24, "025."}, {33, "1."}, {41, "2."}}), 110,
         {25.0, 1.0, 2.0}},
        // A public deck's GRIDs, each at the origin of its CP system, which
        // is its CD system too.
        {"a CP touching X1 at the origin of its system",
         touchingSystem + "GRID         293       20.0     0.0     0.0            2\n", 293, {10.0, 20.0, 30.0}},
        {"X3 touching CD", columnsLine("GRID", {{9, "111"}, {25, "1."}, {33, "2."}, {46, "3.00"}}), 111,
         {1.0, 2.0, 3.0}},
    };
}

// A card no program reads whose values hold a card's name, as a public deck
// continues a RANDVAR: a value, not a card, as the name is not followed by
// an id. Without a final line end.
inline const std::string cardNameAmongValues = "RANDVAR 1       NORMAL  1.      0.1\n\tconm2\tM\t3001\t3004";

}  // namespace testing_support
