#include <string>

#include <gtest/gtest.h>

#include "model/card_text.h"
#include "model/model_file_keys.h"

using namespace aero;

namespace {

// `text` placed so that it starts at column `column`.
std::string at(std::string line, std::size_t column, const std::string& text)
{
    line.resize(std::max(line.size(), column - 1), ' ');
    return line + text;
}

}  // namespace

TEST(ModelFileKeys, ValuesAreTakenAtTheirColumnsWhereverTheNameStands)
{
    ModelFileKeys keys;
    applyModelFileKeys(at(at("$ RangeWingI", 22, "1010001"), 52, "1500000"), 1, keys);
    EXPECT_EQ(keys.componentRanges[rangeslot::Wing].first, 1010001);
    EXPECT_EQ(keys.componentRanges[rangeslot::Wing].last, 1500000);

    // One column to the left, the columns hold other numbers.
    applyModelFileKeys(at(at("$RangeWingI", 21, "1010001"), 51, "1500000"), 1, keys);
    EXPECT_EQ(keys.componentRanges[rangeslot::Wing].first, 10001);
    EXPECT_EQ(keys.componentRanges[rangeslot::Wing].last, 500000);

    // The name may stand anywhere in the first 100 columns, on any line.
    applyModelFileKeys(at(at("AERO    0       1.0  0.1", 40, "RudderTabCORD2R"), 60, ""), 1, keys);
    EXPECT_EQ(keys.hingeCord2rIds[9], 0);  // "0.1" in columns 22-31, truncated
    applyModelFileKeys(at(at("PARAM", 22, "77.9"), 86, "RudderTabCORD2R"), 1, keys);  // ends in column 100
    EXPECT_EQ(keys.hingeCord2rIds[9], 77);
    applyModelFileKeys(at(at("PARAM", 22, "-3.7"), 87, "RudderTabCORD2R"), 1, keys);
    EXPECT_EQ(keys.hingeCord2rIds[9], 77);
    EXPECT_EQ(keys.hingeCord2rIds[8], 0);  // RudderCORD2R is not inside RudderTabCORD2R
    applyModelFileKeys(at("$ RudderCORD2R", 22, "-3.7"), 1, keys);
    EXPECT_EQ(keys.hingeCord2rIds[8], -3);  // toward zero

    // Reference values keep double precision and read Nastran's exponent form.
    applyModelFileKeys(at("$ AREA_REF", 22, "0.1"), 1, keys);
    applyModelFileKeys(at("$ X_REF", 22, "1.25+1"), 1, keys);
    EXPECT_EQ(keys.referenceValues[refvalue::AreaRef], 0.1);
    EXPECT_EQ(keys.referenceValues[refvalue::XRef], 12.5);
}

TEST(ModelFileKeys, AKeyWithoutItsNumberIsRefused)
{
    ModelFileKeys keys;
    keys.componentRanges[rangeslot::Ail] = {5, 6};
    try {
        applyModelFileKeys(at("$ RangeAilI", 22, "1010001"), 7, keys);
        FAIL() << "no error";
    } catch (const CardError& e) {
        EXPECT_EQ(e.line(), 7u);
        EXPECT_STREQ(e.what(), "RangeAilI: no integer in columns 52-61");
    }
    EXPECT_EQ(keys.componentRanges[rangeslot::Ail].first, 5);
    EXPECT_THROW(applyModelFileKeys(at("$ SPAN_REF", 22, "wide"), 1, keys), CardError);
    EXPECT_THROW(applyModelFileKeys(at("$ ElevLeftCORD2R", 22, "9e99"), 1, keys), CardError);
}
