#pragma once
// Scalar and extra points (SPOINT, EPOINT) in the forms decks give them. Grid
// and scalar points share one id space: a GRID that a program writes on one of
// their ids makes the deck define that id twice, and Nastran stops on it.

#include <string>
#include <vector>

namespace testing_support {

// Cards that hold every id from 600010 up to `firstFree` - 1 and none above.
struct ScalarPointCards {
    const char* what;
    std::string cards;  // lines ending in LF
    std::string holder;  // the card that holds 600010, and the id: "SPOINT 600010"
    int firstFree;
};

inline std::vector<ScalarPointCards> scalarPointCards()
{
    return {
        {"one SPOINT", "SPOINT    600010\n", "SPOINT 600010", 600011},
        {"EPOINTs listed", "EPOINT        17  600010  600011\n", "EPOINT 600010", 600012},
        {"a THRU range", "SPOINT    600001    THRU  600100\n", "SPOINT 600010", 600101},
        {"ids and ranges on one card and its continuation",
         "SPOINT         5    THRU       9  600010    THRU  600012                +P1\n"
         "+P1       600013\n",
         "SPOINT 600010", 600014},
        {"free field in lower case", "spoint,600010,thru,600020\n", "SPOINT 600010", 600021},
        {"large field", "SPOINT*           600010\n", "SPOINT 600010", 600011},
        {"a range up to near the highest id", "SPOINT    600001    THRU99999990\n", "SPOINT 600010", 99999991},
    };
}

}  // namespace testing_support
