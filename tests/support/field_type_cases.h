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

// Cards a reader refuses for a field, with what it tells: a field of another
// type than Nastran reads there, or of that type with a value no reader
// takes (an id beyond the range Nastran gives it, a real too large for a
// real), told alike by every reader that reads the card.
struct MistypedCard {
    const char* what;
    std::string cards;  // lines ending in LF
    std::size_t line;   // of the fault, within `cards`
    std::string told;   // the card's name and why, from their start
    // Read only by the readers of every element card: ponderel's mesh and
    // nodehub3's deck and output.
    bool elementCard = false;
    // Refused only by the readers that keep reals in single precision: all
    // but nodehub3's.
    bool singlePrecision = false;
};

inline std::vector<MistypedCard> mistypedCards()
{
    const std::string real = ", where Nastran wants a real (";
    const std::string point = ", with a decimal point or an exponent)";
    const std::string range = ", where Nastran wants an integer from ";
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
        {"a GRID id beyond Nastran's range", "GRID,123456789,,1.,2.,3.\n", 1,
         "GRID: its free-field line's data field 1 holds \"123456789\"" + range + "1 to 99999999 (ID)."},
        {"a CD beyond 32 bits on a large-field GRID",
         columnsLine("GRID*", {{9, "90001"}, {41, "1.0"}, {57, "2.0"}}) +
             columnsLine("*", {{9, "3.0"}, {25, "4294967296"}}),
         2, "GRID 90001: field 3 (columns 25-40) holds \"4294967296\"" + range + "-1 to 99999999 (CD)."},
        {"a CP below the basic system", columnsLine("GRID", {{9, "90001"}, {17, "-1"}, {25, "1."}}), 1,
         "GRID 90001: field 3 (columns 17-24) holds \"-1\"" + range + "0 to 99999999 (CP)."},
        {"a GRID id of 0", columnsLine("GRID", {{9, "0"}, {25, "1."}}), 1,
         "GRID: field 2 (columns 9-16) holds \"0\"" + range + "1 to 99999999 (ID)."},
        {"an element id beyond 32 bits on a large-field element",
         columnsLine("CROD*", {{9, "4295057297"}, {25, "1"}, {41, "1"}, {57, "2"}}), 1,
         "CROD: field 2 (columns 9-24) holds \"4295057297\"" + range + "1 to 99999999 (EID).", true},
        {"a CONM2's GRID beyond Nastran's range", "CONM2,11,123456789,,2.5\n", 1,
         "CONM2 11: its free-field line's data field 2 holds \"123456789\"" + range + "1 to 99999999 (G).", true},
        {"a CONM2's mass too large for a real", columnsLine("CONM2", {{9, "11"}, {17, "1"}, {33, "1.E400"}}), 1,
         "CONM2 11: field 5 (columns 33-40) holds \"1.E400\" (M), which is too large for a real.", true},
        {"an X1 too large for a real", "GRID    90001           1.E400  2.0     3.0\n", 1,
         "GRID 90001: field 4 (columns 25-32) holds \"1.E400\" (X1), which is too large for a real."},
        {"a coordinate of a system too large for a real, in Nastran's exponent form",
         columnsLine("CORD2R", {{9, "7"}, {25, "0."}, {33, "0."}, {41, "0."}, {49, "0."}, {57, "0."}, {65, "1."}}) +
             columnsLine("", {{9, "-1.+999"}}),
         2, "CORD2R 7: field 2 (columns 9-16) holds \"-1.+999\" (C1), which is too large for a real."},
        {"an X2 beyond single precision", "GRID    90001           1.0     1.E39   3.0\n", 1,
         "GRID 90001: field 5 (columns 33-40) holds \"1.E39\" (X2), which is beyond single precision.", false,
         true},
        {"the digits of a PS parted by blanks", columnsLine("GRDSET", {{17, "1"}, {57, "12 4 6"}}), 1,
         "GRDSET: field 8 (columns 57-64) holds \"12 4 6\", digits parted by blanks, where Nastran wants the digits "
         "of the components without blanks (PS: \"1246\")."},
        {"values parted by commas after a fixed-field name and id", "CBUSH   10211,  10010,  201,  205\n", 1,
         "CBUSH: the line holds a comma, so Nastran reads it as free field, whose fields the commas part: its first "
         "field, \"CBUSH   10211\", holds text after blanks, which no card's name or continuation mark holds. "
         "Write the line in free field throughout (\"CBUSH,10211,  10010,  201,  205\") or in fixed columns "
         "without commas.",
         true},
    };
}

// GRIDs whose values touch across a field's edge, each in its field, read
// where Nastran places them: CORD2R 2 has its origin at (10, 20, 30). And a
// GRID of the highest id Nastran takes, which every reader reads.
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
        {"the highest id and CP 0 (basic)", "GRID,99999999,0,1.,2.,3.,0\n", 99999999, {1.0, 2.0, 3.0}},
    };
}

// A card no program reads whose values hold a card's name, as a public deck
// continues a RANDVAR: a value, not a card, as the name is not followed by
// an id. Without a final line end.
inline const std::string cardNameAmongValues = "RANDVAR 1       NORMAL  1.      0.1\n\tconm2\tM\t3001\t3004";

}  // namespace testing_support
