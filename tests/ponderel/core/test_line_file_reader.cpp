#include <string>

#include <gtest/gtest.h>

#include "ponderel/core/line_file_reader.h"
#include "tests/ponderel/core/ponderel_test_files.h"
#include "tests/support/recording_ui.h"

using namespace ponderel;
using ponderel_test::ScratchFolder;

TEST(LineFileFields, NumbersAreReadWholeFromTheirColumnsAndBlankFieldsAreZero)
{
    //                        0-7       8-15      16-23     24-31     32-39     40-47     48-
    const std::string line = std::string("GRID    ") + "     101" + "        " + "   1.5-3" +
                             "   abc  " + "    12.7" + "  7.0";
    EXPECT_EQ(readIntField(line, 8, 8), 101);
    EXPECT_EQ(readFloatField(line, 24, 8), 1.5e-3f);
    EXPECT_EQ(readFloatField(line, 16, 8), 0.0f) << "blank";
    EXPECT_EQ(readIntField(line, 16, 8), 0) << "blank";
    EXPECT_EQ(readFloatField(line, 32, 8), std::nullopt) << "text";
    EXPECT_EQ(readIntField(line, 40, 8), std::nullopt) << "a real is no integer";
    EXPECT_EQ(readFloatField(line, 48, 8), 7.0f) << "a field cut by the line end";
    EXPECT_EQ(readFloatField(line, 200, 8), 0.0f) << "beyond the line";
    EXPECT_EQ(readFloatField("       nan", 0, 10), std::nullopt);
    EXPECT_EQ(readFloatField("    1.0E99", 0, 10), std::nullopt) << "beyond single precision";
    EXPECT_EQ(readIntField("99999999999", 0, 11), std::nullopt);
}

TEST(LineFileFields, PaddedFieldsAreBlankFilledWhereTheLineIsShort)
{
    EXPECT_EQ(copyPaddedField("0123456789", 2, 3), "234");
    EXPECT_EQ(copyPaddedField("0123456789", 8, 4), "89  ");
    EXPECT_EQ(copyPaddedField("0123", 8, 4), "    ");
}

using LineFileReading = ScratchFolder;

TEST_F(LineFileReading, LinesComeWithoutLineEndsAndAMissingFileIsTold)
{
    testing_support::RecordingUi ui;
    LineFileReader reader(ui);
    ASSERT_TRUE(reader.open(file("crlf.dat", "first\r\n\r\nlast")));
    std::string_view line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(reader.next(line));
    EXPECT_TRUE(ui.messages.empty());

    EXPECT_FALSE(reader.open(folder / "missing.dat"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Error Open File!\nmissing.dat");
    EXPECT_EQ(ui.messages[0].caption, "Error!");
    EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);
}
