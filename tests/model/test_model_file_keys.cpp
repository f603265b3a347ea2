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

// Columns that cut a number would read another one ("88000000." in columns
// 25-33 as 8800000): the key is refused, naming the number and the columns.
TEST(ModelFileKeys, ANumberTheColumnsCutIsRefused)
{
    const struct {
        std::string line;
        const char* says;
    } cases[] = {
        {at("$ AREA_REF", 25, "88000000."), "AREA_REF: the number \"88000000.\" in columns 25-33 is cut by columns 22-31"},
        {at("$ X_REF", 20, "10.7838"), "X_REF: the number \"10.7838\" in columns 20-26 is cut by columns 22-31"},
        {at("$ X_REF", 21, "-5.0"), "X_REF: the number \"-5.0\" in columns 21-24 is cut by columns 22-31"},
        {at("$ SPAN_REF", 26, "1.2345-3"), "SPAN_REF: the number \"1.2345-3\" in columns 26-33 is cut by columns 22-31"},
        {at(at("$ RangeWingI", 22, "1010001"), 55, "15000000"),
         "RangeWingI: the number \"15000000\" in columns 55-62 is cut by columns 52-61"},
        {at(at("$RangeWingI", 21, "1010001"), 51, "1500000"),
         "RangeWingI: the number \"1010001\" in columns 21-27 is cut by columns 22-31"},
        {at("$ RudderCORD2R", 25, "909.0000"), "RudderCORD2R: the number \"909.0000\" in columns 25-32 is cut"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ModelFileKeys keys;
        keys.referenceValues[refvalue::AreaRef] = 88.0;
        const ModelFileKeys before = keys;
        try {
            applyModelFileKeys(c.line, 31, keys);
            ADD_FAILURE() << "no error";
        } catch (const CardError& e) {
            EXPECT_EQ(e.line(), 31u);
            EXPECT_EQ(std::string(e.what()).find(c.says), 0u) << e.what();
        }
        EXPECT_EQ(keys.referenceValues, before.referenceValues);
        EXPECT_EQ(keys.hingeCord2rIds, before.hingeCord2rIds);
    }
}

// A tab moves to the next 8-column boundary, as in a card: the value columns
// count as the expanded line shows them.
TEST(ModelFileKeys, TabsMoveToTheNextFieldAsInACard)
{
    ModelFileKeys keys;
    applyModelFileKeys("$ X_REF\t\t\t10.7838", 1, keys);  // columns 25-31
    EXPECT_EQ(keys.referenceValues[refvalue::XRef], 10.7838);
    applyModelFileKeys("$ RangeWingI\t\t1010001\t\t\t   1500000", 2, keys);  // columns 25-31 and 52-58
    EXPECT_EQ(keys.componentRanges[rangeslot::Wing].first, 1010001);
    EXPECT_EQ(keys.componentRanges[rangeslot::Wing].last, 1500000);
    applyModelFileKeys("\t$RudderCORD2R\t909.", 3, keys);  // the name past column 8, the id in 25-28
    EXPECT_EQ(keys.hingeCord2rIds[8], 909);
    // Expanded, a value may still stand where its columns cut it.
    EXPECT_THROW(applyModelFileKeys("$ AREA_REF\t\t\t88000000.", 4, keys), CardError);
}
