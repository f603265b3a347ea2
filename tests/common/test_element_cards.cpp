// The cards Nastran numbers as elements, told by their families.

#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/element_cards.h"
#include "common/nastran_cards.h"
#include "common/text_lines.h"

using namespace common;

// Every element card counts, the newer members of a family too; cards of the
// same first letters that number no element (output points, coordinate
// systems, aerodynamic boxes, convection, sets, superelements, cyclic
// symmetry) do not, nor does any statement of executive or case control,
// which a deck without BEGIN BULK would otherwise take for bulk data.
TEST(ElementCards, EveryFamilyCountsAndNoOtherCard)
{
    const char* const elements[] = {
        "CQUAD4",  "CQUAD8",  "CQUADR",  "CQUADX",  "CQUADX4", "CQUADX8", "CQUAD",   "CTRIA3",  "CTRIA6",
        "CTRIAR",  "CTRIAX",  "CTRIAX6", "CTRAX3",  "CTRAX6",  "CPLSTN3", "CPLSTN4", "CPLSTN6", "CPLSTN8",
        "CPLSTS3", "CPLSTS4", "CPLSTS6", "CPLSTS8", "CHEXA",   "CPENTA",  "CTETRA",  "CPYRAM",  "CHEXCZ",
        "CPENTCZ", "CIFHEX",  "CIFPENT", "CIFQUAD", "CIFQDX",  "CBAR",    "CBEAM",   "CBEAM3",  "CBEND",
        "CROD",    "CONROD",  "CTUBE",   "CSHEAR",  "CBUSH",   "CBUSH1D", "CBUSH2D", "CFAST",   "CWELD",
        "CSEAM",   "CGAP",    "CVISC",   "CELAS1",  "CELAS4",  "CDAMP1",  "CDAMP5",  "CMASS1",  "CMASS4",
        "CONM1",   "CONM2",   "GENEL",   "CHBDYE",  "CHBDYG",  "CHBDYP",  "CAABSF",  "CHACAB",  "CHACBR",
        "CACINF3", "CAXIF2",  "CFLUID3", "CSLOT4",  "CCONEAX", "CTRAPAX", "CTRIAAX", "CRAC2D",  "CRAC3D",
        "CDUM1",   "CDUM9",   "PLOTEL",  "PLOTEL3", "PLOTEL4", "PLOTEL6", "PLOTEL8", "RBAR",    "RBAR1",
        "RBE1",    "RBE2",    "RBE2GS",  "RBE3",    "RJOINT",  "RROD",    "RSPLINE", "RSSCON",  "RTRPLT",
        "RTRPLT1", "CRIGD1",  "CRIGDR",
    };
    for (const char* name : elements)
        EXPECT_EQ(elementCardName(name), std::string_view(name));

    const char* const others[] = {"CBARAO", "CORD1R", "CORD2C", "CORD3G", "CAERO1",   "CAERO2", "CONV",
                                  "CONVM",  "CONTRLT", "CSET",  "CSET1",  "CSUPER",   "CSUPEXT", "CSSCHD",
                                  "CYAX",   "CYJOIN", "CYSYM",  "CONM",   "CONM12",   "CBAR1",  "CBEAMX",
                                  "RBAR1A", "GENELX", "PLOT",   "PBAR",   "PSHELL",   "GRID",   "SPOINT",
                                  "RFORCE", "RLOAD1", "CQUAD4XYZ", "CQUAD4-", "cquad4"};
    for (const char* name : others)
        EXPECT_EQ(elementCardName(name), std::string_view()) << name;
    const char* const control[] = {"CEND",    "COMPILE", "CONNECT", "CMETHOD", "CMSENERGY", "CLOAD",
                                   "CONTOUR", "CSCALE",  "CAMERA",  "PLOTTER", "PTITLE",    "RESVEC",
                                   "RIGID",   "RCROSS",  "RANDOM",  "RMETHOD", "GROUNDCHECK"};
    for (const char* word : control)
        EXPECT_FALSE(isCardOfOurReaders(word)) << word;
}

// The name lives on after the text it was asked of, and every thread is
// given the same one.
TEST(ElementCards, TheNameOutlivesTheTextItWasTakenFrom)
{
    std::string_view kept;
    {
        std::string name = "CPLSTS6";
        kept = elementCardName(name);
        name.assign("XXXXXXX");
    }
    EXPECT_EQ(kept, "CPLSTS6");
    std::vector<std::string_view> byThread(4);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < byThread.size(); ++k)
        threads.emplace_back([&byThread, k] { byThread[k] = elementCardName(std::string("CPLSTS6")); });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string_view name : byThread)
        EXPECT_EQ(name.data(), kept.data());
}

// Field 6 of a card that may define a second element gives its id, in any
// field form, when it holds an id; the other members of these families, and
// a card whose field 6 holds something else (CONROD's area), give none.
TEST(ElementCards, FieldSixGivesASecondElementOnlyWhereItDefinesOne)
{
    struct Case {
        const char* text;
        std::optional<int> second;
    };
    const Case cases[] = {
        {"PLOTEL        69       1       2              70       2       3", 70},
        {"CELAS4*              403            1.+4              11              12\n"
         "*                    404",
         404},
        {"CMASS3,2001,5,11,12,2002,5,12,13", 2002},
        {"CROD         501       9       1       2", std::nullopt},
        {"CELAS4       403    1.+4      11      12    404.", std::nullopt},
        {"CELAS4       403    1.+4      11      12      -4", std::nullopt},
        {"CELAS4,403,1.+4,11,12,100000000", std::nullopt},
        {"CDAMP4       303      .5      11      12     a12", std::nullopt},
        {"CONROD        20       1       2       7    7000", std::nullopt},
        {"PLOTEL4       81       1       2       3     100", std::nullopt},
        {"CELAS2        60      1.       1       3     100", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<BulkCard> cards = parseBulkCards(lineViews(c.text));
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(secondElementId(cards[0]), c.second);
    }
}
