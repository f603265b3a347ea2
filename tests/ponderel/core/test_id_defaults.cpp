#include <string>

#include <gtest/gtest.h>

#include "ponderel/core/id_defaults.h"

using ponderel::idDefaultsMessage;

// Every mesh read starts from "CONM2" 10000000 and "Right side GRID" 1000000;
// the numbers the edits held that differ are told, as they were typed.
TEST(IdDefaults, NumbersTheEditsHeldOtherThanTheDefaultsAreTold)
{
    const std::string tail = ", the numbers every mesh starts from. Type yours again if the files "
                             "of this mesh are to use them.";
    struct Case {
        const char* conm2;
        const char* rightSide;
        std::string told;  // after "Reading the FEM mesh sets "
    };
    const Case cases[] = {
        {"", "", ""},
        {"10000000", "1000000", ""},
        {" 10000000", "1000000 ", ""},
        {"1000000", "1000000", "\"CONM2\" to 10000000 (it held 1000000)"},
        {"10000000", "2000000", "\"Right side GRID\" to 1000000 (it held 2000000)"},
        {"1000000", "x2", "\"CONM2\" to 10000000 (it held 1000000) and \"Right side GRID\" to "
                          "1000000 (it held x2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.conm2) + "|" + c.rightSide);
        EXPECT_EQ(idDefaultsMessage(c.conm2, c.rightSide),
                  c.told.empty() ? "" : "Reading the FEM mesh sets " + c.told + tail);
    }
}
