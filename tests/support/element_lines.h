#pragma once
// Element lines that define a second element in fields 6-9, and lines alike
// that define one, with the ids a deck reader must count from each: the ids a
// program writes keep clear of them.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

struct ElementLinesCase {
    const char* what;
    std::string cards;  // element cards on GRIDs 1-3 and scalar points 11-13
    // Each element id the cards define, in deck order, with the card of the
    // first line that defines it.
    std::vector<std::pair<int, std::string_view>> elements;

    int highestId() const
    {
        int highest = 0;
        for (const auto& element : elements)
            highest = std::max(highest, element.first);
        return highest;
    }
};

inline const std::vector<ElementLinesCase>& elementLinesCases()
{
    static const std::vector<ElementLinesCase> cases = {
        {"PLOTEL", "PLOTEL        69       1       2              70       2       3\n",
         {{69, "PLOTEL"}, {70, "PLOTEL"}}},
        {"CMASS3", "CMASS3      2001       5      11      12    2002       5      12      13\n",
         {{2001, "CMASS3"}, {2002, "CMASS3"}}},
        {"CMASS4", "CMASS4      2003     1.5      11      12    2004     2.5      12      13\n",
         {{2003, "CMASS4"}, {2004, "CMASS4"}}},
        {"CDAMP3", "CDAMP3       301       7      11      12     302       7      12      13\n",
         {{301, "CDAMP3"}, {302, "CDAMP3"}}},
        {"CDAMP4 in free field", "CDAMP4,303,.5,11,12,304,.5,12,13\n", {{303, "CDAMP4"}, {304, "CDAMP4"}}},
        {"CELAS3", "CELAS3       401       8      11      12     402       8      12      13\n",
         {{401, "CELAS3"}, {402, "CELAS3"}}},
        {"CELAS4", "CELAS4       403    1.+4      11      12     404    1.+4      12      13\n",
         {{403, "CELAS4"}, {404, "CELAS4"}}},
        {"CROD of two rods", "CROD         501       9       1       2     502       9       2       3\n",
         {{501, "CROD"}, {502, "CROD"}}},
        {"CTUBE", "CTUBE        511       9       1       2     512       9       2       3\n",
         {{511, "CTUBE"}, {512, "CTUBE"}}},
        {"CVISC", "CVISC        521       9       1       2     522       9       2       3\n",
         {{521, "CVISC"}, {522, "CVISC"}}},
        {"CRIGDR", "CRIGDR       531       1       2       1     532       2       3       2\n",
         {{531, "CRIGDR"}, {532, "CRIGDR"}}},
        {"field 6 blank", "CMASS4       601     1.5      11      12\n", {{601, "CMASS4"}}},
        {"CONROD, whose MID and A follow its GRIDs", "CONROD        20       1       2    7000     1.5\n",
         {{20, "CONROD"}}},
        {"CROD of one rod", "CROD         801       9       1       2\n", {{801, "CROD"}}},
        {"a second element's id, then a first",
         "PLOTEL        69       1       2              70       2       3\n"
         "CMASS4        70     1.5      11      12\n",
         {{69, "PLOTEL"}, {70, "PLOTEL"}, {70, "PLOTEL"}}},
        {"a first element's id, then a second",
         "CMASS4        70     1.5      11      12\n"
         "PLOTEL        69       1       2              70       2       3\n",
         {{70, "CMASS4"}, {69, "PLOTEL"}, {70, "CMASS4"}}},
    };
    return cases;
}

}  // namespace testing_support
