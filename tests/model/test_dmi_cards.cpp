#include <array>
#include <cctype>
#include <complex>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "aero/complex_downwash_correction.h"
#include "common/nastran_cards.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "model/dmi_cards.h"
#include "model/matrix_shape.h"
#include "tests/support/field_type_cases.h"
#include "tests/support/recording_ui.h"
#include "tests/support/tabbed_cards.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_habits.h"

using namespace aero;
namespace fs = std::filesystem;

namespace {

// `text` with its first `what` replaced by `with`.
std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    return text.replace(text.find(what), what.size(), with);
}

alglib::real_2d_array zeros(int n)
{
    alglib::real_2d_array m;
    resizeZeroed(m, n, n);
    return m;
}

class DmiFiles : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        model.ui = &ui;
        model.boxes.resize(3);
        resizeZeroed(model.correctionFactors, 3, 20);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 20; ++j)
                model.correctionFactors[i][j] = 1.0;
    }

    fs::path write(const std::string& text) { return TempFolderTest::write("cards.dat", text); }

    // A factor file as the WKK tab writes it: each box's factor twice.
    std::string factorFile(const double factors[], int n)
    {
        std::string text = "$ ADJUSTED COEFFICIENTS\n";
        text += common::cformat("DMI          WKK       0       2       1       1        %8d%8d              $   COMP\n",
                                2 * n, 2 * n);
        for (int k = 0; k < n; ++k)
            for (int r : {2 * k + 1, 2 * k + 2})
                text += common::cformat("DMI          WKK%8d%8d%8.4f                                              $      WING\r\n",
                                        r, r, factors[k]);
        return text;
    }

    AeroModelData model;
    testing_support::RecordingUi ui;
};

}  // namespace

TEST(DmiWriter, ColumnCardsWithRowIndicesAndContinuations)
{
    alglib::real_2d_array w = zeros(9);
    w[0][0] = 0.1;   // rows 1, 2 and 5 of column 1
    w[1][0] = 0.2;
    w[4][0] = 0.5;
    w[3][1] = 1e-5;  // not above the threshold: column 2 has no card
    for (int i = 0; i < 8; ++i)
        w[i][2] = -9.99 - i * 0.01 * (i == 1 ? 1 : 0);
    w[1][2] = -10.0;
    w[8][3] = 123.456;
    w[7][3] = -1234.5;
    std::string out;
    appendDmiWdownjj(w, out);
    const std::string expected =
        "DMI      WDOWNJJ       0       1       1       1               9       9\n"
        "DMI      WDOWNJJ       1       1 0.10000 0.20000       5 0.50000\n"
        "DMI      WDOWNJJ       3       1-9.99000-10.0000-9.99000-9.99000-9.99000+       \n"
        "+       -9.99000-9.99000-9.99000\n"
        "DMI      WDOWNJJ       4       8-1234.50123.4560\n";
    EXPECT_EQ(out, expected);
}

TEST(DmiWriter, ReportRow)
{
    std::string out = "$    CL wing     ";
    appendReportRow(1.1f, 1.0f, out);
    EXPECT_EQ(out, "$    CL wing              1.100         1.000        10.000\n");
    // No reference, or one of 0: nothing to measure the error against.
    out.clear();
    appendReportRow(0.5f, std::nullopt, out);
    EXPECT_EQ(out, "         0.500             -             -\n");
    out.clear();
    appendReportRow(0.5f, 0.0f, out);
    EXPECT_EQ(out, "         0.500         0.000             -\n");
    // Numbers as wide as their fields, or wider, never run together.
    out = "$    CL wing/body";
    appendReportRow(-123456784.0f, 1.0f, out);
    EXPECT_EQ(out, "$    CL wing/body -123456784.000         1.000 -12345678848.000\n");
}

TEST_F(DmiFiles, FactorFileSetsEveryCaseColumnOfEachBox)
{
    const double factors[] = {0.9, 1.25, -0.5};
    ASSERT_TRUE(readDmiFactors(model, write(factorFile(factors, 3)))) << ui.messages.at(0).text;
    for (int k = 0; k < 3; ++k) {
        for (int c = 0; c < 17; ++c)
            EXPECT_EQ(model.correctionFactors[k][c], static_cast<double>(static_cast<float>(factors[k])));
        EXPECT_EQ(model.correctionFactors[k][17], 1.0);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DmiFiles, FactorFileNeverLeavesFactorsOfAnEarlierFile)
{
    const double first[] = {0.9, 1.25, -0.5};
    ASSERT_TRUE(readDmiFactors(model, write(factorFile(first, 3))));

    // The second file gives box 1 only, ending after a whole card: the other
    // boxes take 0 and the user hears how many.
    const double second[] = {2.0, 3.0, 4.0};
    std::string text = factorFile(second, 3);
    text.resize(text.find("DMI          WKK       3"));
    ASSERT_TRUE(readDmiFactors(model, write(text)));
    EXPECT_EQ(model.correctionFactors[0][0], 2.0);
    EXPECT_EQ(model.correctionFactors[1][0], 0.0);
    EXPECT_EQ(model.correctionFactors[2][16], 0.0);
    EXPECT_EQ(model.correctionFactors[2][17], 1.0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Warning);
    EXPECT_NE(ui.messages[0].text.find("no factor for 2 of the 3 boxes"), std::string::npos) << ui.messages[0].text;

    // Cut inside the card of box 2: refused, the factors stay those of the last read.
    text = factorFile(first, 3);
    text.resize(text.find("DMI          WKK       4") + 32);
    ui.messages.clear();
    EXPECT_FALSE(readDmiFactors(model, write(text)));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("line 6: the column card ends on a row index"), std::string::npos)
        << ui.messages[0].text;
    EXPECT_EQ(model.correctionFactors[0][0], 2.0);
    EXPECT_EQ(model.correctionFactors[1][0], 0.0);
}

TEST_F(DmiFiles, FactorFileOfAnotherModelIsRefused)
{
    const double factors[] = {0.9, 1.25};
    EXPECT_FALSE(readDmiFactors(model, write(factorFile(factors, 2))));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("2 boxes"), std::string::npos);
    EXPECT_EQ(model.correctionFactors[0][0], 1.0);
    EXPECT_FALSE(readDmiFactors(model, folder / "missing.dat"));
    EXPECT_EQ(ui.messages.size(), 2u);
}

// A factor file is a WKK matrix of two rows a box; what else the file holds is
// named with the size the model would need, even when the rows would fit it.
TEST_F(DmiFiles, FactorFileNamesWhatItHoldsAndWhatIsExpected)
{
    const double two[] = {0.9, 1.25};
    const struct {
        const char* what;
        std::string text;
        const char* told;
    } cases[] = {
        {"WDOWNJJ of the model's boxes",
         "DMI      WDOWNJJ       0       1       1       1               3       3\n"
         "DMI      WDOWNJJ       1       1 0.50000\n",
         "holds the matrix \"WDOWNJJ\" of 3 rows, not WKK factors: a factor file holds a WKK matrix of 2 rows a box, "
         "6 for the model's 3 boxes."},
        {"WDOWNJJ of as many rows as the factors",
         "DMI      WDOWNJJ       0       1       1       1               6       6\n"
         "DMI      WDOWNJJ       2       2 0.50000\n",
         "holds the matrix \"WDOWNJJ\" of 6 rows, not WKK factors"},
        {"WKK of another model", factorFile(two, 2),
         "holds a WKK matrix of 4 rows, for 2 boxes (2 rows a box); the model has 3 boxes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        EXPECT_FALSE(readDmiFactors(model, write(c.text)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.told), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(model.correctionFactors[1][0], 1.0);
    }
}

TEST_F(DmiFiles, FactorBeyondSinglePrecisionIsRefused)
{
    // "1.0+39" is a finite double but an infinite single-precision factor.
    const double factors[] = {0.9, 1.25, 0.5};
    std::string text = factorFile(factors, 3);
    for (std::size_t at = text.find("  1.2500"); at != std::string::npos; at = text.find("  1.2500"))
        text.replace(at, 8, "  1.0+39");
    EXPECT_FALSE(readDmiFactors(model, write(text)));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("the factor at row 4, 1e+39, is beyond single precision."), std::string::npos)
        << ui.messages[0].text;
    EXPECT_EQ(model.correctionFactors[1][0], 1.0);
}

TEST_F(DmiFiles, WkkMatrixFoldsOntoTheBoxDiagonal)
{
    const double factors[] = {0.9, 1.25, -0.5};
    const fs::path file = write(factorFile(factors, 3));
    ASSERT_TRUE(readDmiMatrix(model, file));
    EXPECT_EQ(model.complexFactorsFile, file);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(model.complexFactors[i][j].x, i == j ? factors[i] : 0.0);
            EXPECT_EQ(model.complexFactors[i][j].y, 0.0);
        }
}

TEST_F(DmiFiles, CardsTypedWithTabsReadAsTheirSmallFieldForm)
{
    const double factors[] = {0.9, 1.25, -0.5};
    const std::string tabbed = testing_support::tabbedCards(factorFile(factors, 3));
    ASSERT_NE(tabbed.find("DMI\tWKK\t1\t1\t0.9000"), std::string::npos);
    ASSERT_TRUE(readDmiMatrix(model, write(tabbed))) << ui.messages.at(0).text;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(model.complexFactors[i][i].x, factors[i]);
}

// A tab after a text longer than its field would shift every later field.
TEST_F(DmiFiles, ATabAfterATextLongerThanItsFieldRefusesTheFile)
{
    const double factors[] = {0.9, 1.25, -0.5};
    std::string tabbed = testing_support::tabbedCards(factorFile(factors, 3));
    const std::size_t at = tabbed.find("\t1.2500");
    ASSERT_NE(at, std::string::npos);
    tabbed.replace(at, 7, "\t1.25000000");
    EXPECT_FALSE(readDmiMatrix(model, write(tabbed)));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("holds \"1.25000000\", longer than its 8 columns"),
              std::string::npos)
        << ui.messages[0].text;
    EXPECT_TRUE(model.complexFactorsFile.empty());
}

TEST_F(DmiFiles, WdownjjSmallAndLargeFieldRoundTrip)
{
    alglib::real_2d_array w = zeros(3);
    w[0][0] = 0.5;
    w[2][0] = -2.25;
    w[1][2] = 1.0;
    std::string text;
    appendDmiWdownjj(w, text);
    ASSERT_TRUE(readDmiMatrix(model, write(text)));
    EXPECT_EQ(model.complexFactors[2][0].x, -2.25);
    EXPECT_EQ(model.complexFactors[1][2].x, 1.0);
    EXPECT_EQ(model.complexFactors[1][0].x, 0.0);

    // Large field, values with a D0 exponent, a row index in a 16-column field.
    const std::string large =
        "DMI      WDOWNJJ       0       1       2       0               3       3\n"
        "DMI*             WDOWNJJ               1               1 0.50000000000D0*       \n"
        "*                      3-2.25000000000D0\n"
        "DMI*             WDOWNJJ               3               2 1.00000000000D0\n";
    ASSERT_TRUE(readDmiMatrix(model, write(large)));
    EXPECT_EQ(model.complexFactors[0][0].x, 0.5);
    EXPECT_EQ(model.complexFactors[2][0].x, -2.25);
    EXPECT_EQ(model.complexFactors[1][2].x, 1.0);
}

TEST_F(DmiFiles, OtherMatricesAndBadCards)
{
    resizeZeroed(model.complexFactors, 3, 3);
    model.complexFactors[0][0] = alglib::complex(7.0, 0.0);
    model.complexFactorsFile = "held.dat";
    EXPECT_FALSE(readDmiMatrix(model, write("DMI      OTHER         0       1       1       1               3       3\n")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("\"OTHER\", neither WKK nor WDOWNJJ"), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(model.complexFactors[0][0].x, 7.0);

    const std::string bad[] = {
        "DMI      WDOWNJJ       0       1       1       1               3       3\nDMI      WDOWNJJ       1       1 0.5x000\n",
        "DMI      WDOWNJJ       0       1       1       1                       3\n",
        "$ only comments\n",
        "DMI      WDOWNJJ       0       1       1       1               3       3\nDMI      WDOWNJJ       1 0.50000\n",
        // Cut inside a card: a row index without its value, a continuation announced but missing.
        "DMI      WDOWNJJ       0       1       1       1               3       3\nDMI      WDOWNJJ       1       2\n",
        "DMI      WDOWNJJ       0       1       1       1               3       3\n"
        "DMI      WDOWNJJ       1       1 0.50000 0.50000 0.50000 0.50000 0.50000+       \n",
        // Values that overflow or are no number at all.
        "DMI      WDOWNJJ       0       1       1       1               3       3\nDMI      WDOWNJJ       1       1.90+9009\n",
        "DMI      WDOWNJJ       0       1       1       1               3       3\nDMI      WDOWNJJ       1       1    nan.\n",
        // Indices beyond any model.
        "DMI      WDOWNJJ       0       1       1       1               3       3\n"
        "DMI      WDOWNJJ       19999999999 0.5000\n",
    };
    for (const std::string& text : bad) {
        ui.messages.clear();
        EXPECT_FALSE(readDmiMatrix(model, write(text))) << text;
        EXPECT_EQ(ui.messages.size(), 1u) << text;
        EXPECT_EQ(model.complexFactors[0][0].x, 7.0);
        EXPECT_EQ(model.complexFactorsFile, "held.dat");
    }
}

namespace {

// `text` with every card in free field: its fields, trimmed, between commas.
std::string freeField(const std::string& text)
{
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '$') {
            out += line + "\n";
            continue;
        }
        std::string fields;
        for (std::size_t from = 0; from < 72 && from < line.size(); from += 8) {
            std::string field = line.substr(from, 8);
            field.erase(0, field.find_first_not_of(' '));
            field.erase(field.find_last_not_of(' ') + 1);
            fields += (from ? "," : "") + field;
        }
        out += fields + "\n";
    }
    return out;
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// DMI cards as other tools write them read as the cards the WKK tab writes;
// a file of more than one matrix, or a column given twice, is refused naming
// the lines.
TEST_F(DmiFiles, CardsAsOtherToolsWriteThemReadTheSameOrAreRefused)
{
    const double factors[] = {0.9, 1.25, -0.5};
    const std::string written = factorFile(factors, 3);
    std::string wdownjj;
    appendDmiWdownjj(zeros(3), wdownjj);
    std::string twice = written;
    twice.insert(twice.find("DMI          WKK       5"), written.substr(written.find("DMI          WKK       3"), 80) + "\n");
    struct Habit {
        std::string habit;
        std::string text;
        const char* told;  // null: the factors read
    };
    std::vector<Habit> habits = {
        {"free field", freeField(written), nullptr},
        {"lower case", lowerCase(written), nullptr},
        {"a second matrix after the first", written + wdownjj,
         "line 9: a second DMI header card, of the matrix \"WDOWNJJ\", after the cards of \"WKK\" (line 2): the file holds "
         "more than one matrix, and the program reads a file of one, so nothing was read; it would read \"WKK\", the "
         "first. Put each matrix in a file of its own."},
        {"a value too large for a real", replaced(written, "1.2500", "1.E400"), "line 5: \"1.E400\" is too large for a real."},
        {"a column card of another matrix", written + "DMI     WDOWNJJ        1       1  0.5000\n",
         "line 9: a column card of the matrix \"WDOWNJJ\" among the cards of \"WKK\" (header on line 2)."},
        {"a column given twice", twice, "line 7: column 3 is given again (first on line 5)"},
        {"a decimal comma", replaced(written, "0.9000", "0,9000"),
         "line 3: DMI: the fixed-field line holds a comma (\"0,9000\")"},
        {"a row index past the matrix's rows",
         replaced(written, "WKK       6       6", "WKK       6       7"),
         "line 8: row index 7 lies past row 6, the last of the matrix (the header's M, line 2)."},
        {"entries that run past the matrix's rows", replaced(written, "6 -0.5000", "6 -0.5000 -0.5000"),
         "line 8: the column's entries run past row 6, the last of the matrix (the header's M, line 2)."},
        {"a continuation marked for another card",
         replaced(written, "1.2500", "1.2500" + std::string(32, ' ') + "+C1\n+C2            4  1.2500\n$"),
         "line 6: DMI: the continuation line's mark \"+C2\" is not \"+C1\", the mark that field 10 of the line before "
         "it announces (line 5)"},
        {"a mark after a full field 9, with a tab after it",
         replaced(written, "1.2500", "1.2500       5  0.0000       6  0.0000+C1\t\n+C1\n$"), nullptr},
        {"a large-field column card continued by a small-field line",
         replaced(written, "DMI          WKK       3       3  1.2500",
                  "DMI*    WKK                            3               3\n+         1.2500\n$"),
         nullptr},
        {"files joined byte for byte",
         replaced(written, "DMI          WKK       3", "\xEF\xBB\xBF" "DMI          WKK       3"), nullptr},
        {"an indented comment line between a card and its continuation",
         replaced(written, "1.2500", "1.2500" + std::string(32, ' ') + "+C1\n   $ rows 5 on\n+C1           5  0.0000\n$"),
         nullptr},
        {"a free-field column card as long as two lines",
         replaced(written, "DMI          WKK       4       4  1.2500", "DMI,WKK,4,1,0.,0.,,,,+,4,1.25\n$"), nullptr},
        {"a card no program reads among the column cards",
         replaced(written, "DMI          WKK       5", "PARAM   POST    -1\nDMI          WKK       5"), nullptr},
        {"a card after blanks", replaced(written, "DMI          WKK       5", "  DMI          WKK       5"),
         "line 7: the card \"DMI\" begins in column 3"},
        {"a card after a tab below a card no program reads",
         replaced(written, "DMI          WKK       5", "PARAM   POST    -1\n\tDMI     WKK       5"),
         "line 8: the card \"DMI\" begins in column 9; a card begins in column 1"},
        {"a card after eight blanks below a card that is read",
         replaced(written, "DMI          WKK       5", "        DMI          WKK       5"),
         "line 7: the card \"DMI\" begins in column 9; a card begins in column 1"},
        {"a card name among the values of a card no program reads",
         replaced(written, "DMI          WKK       5",
                  testing_support::cardNameAmongValues + "\n\tdmi\t3001\nDMI          WKK       5"),
         nullptr},
        {"an INCLUDE of a file that is not there",
         replaced(written, "DMI          WKK       5", "  INCLUDE 'rows.dat'\nDMI          WKK       5"),
         "line 7: INCLUDE \"rows.dat\""},
        {"a replication line", replaced(written, "DMI          WKK       5", "=*1\nDMI          WKK       5"),
         "line 7: DMI: the replication line \"=*1\" repeats the card above with changes, which no program here "
         "carries out; write each card in full."},
    };
    for (const testing_support::NameFieldSpoil& spoil : testing_support::spoiledNameFields)
        habits.push_back({spoil.name,
                          testing_support::withLineChanged(written, "DMI          WKK       3", spoil.spoiled),
                          "line 5: field 1 "});
    for (const auto& h : habits) {
        SCOPED_TRACE(h.habit);
        for (const bool matrix : {false, true}) {
            ui.messages.clear();
            model.correctionFactors[1][0] = 1.0;
            resizeZeroed(model.complexFactors, 3, 3);
            const fs::path path = write(h.text);
            const bool read = matrix ? readDmiMatrix(model, path) : readDmiFactors(model, path);
            if (!h.told) {
                EXPECT_TRUE(read) << (ui.messages.empty() ? "" : ui.messages[0].text);
                EXPECT_EQ(matrix ? model.complexFactors[1][1].x : model.correctionFactors[1][0],
                          matrix ? 1.25 : static_cast<double>(1.25f));
                continue;
            }
            EXPECT_FALSE(read);
            EXPECT_EQ(model.correctionFactors[1][0], 1.0);
            EXPECT_EQ(model.complexFactors[1][1].x, 0.0);
            EXPECT_EQ(ui.messages.size(), 1u);
            if (!ui.messages.empty()) {
                EXPECT_NE(ui.messages[0].text.find(h.told), std::string::npos) << ui.messages[0].text;
            }
        }
    }
}

// A factor file as other tools save it, with its cards written in other
// ways Nastran reads, and as a whole input under executive and case control,
// reads as the file itself, through either reader; with what no program here
// reads (INCLUDEs of control that are not there, partitions after the bulk
// data) too, each read telling what it passed over. A folder or a picture is
// refused as such.
TEST_F(DmiFiles, FilesAsOtherToolsSaveThemReadAsThemselves)
{
    const double factors[] = {0.9, 1.25, -0.5};
    std::string plain = factorFile(factors, 3);
    std::erase(plain, '\r');
    const auto expectTheFactors = [&](const std::string& text, const char* told = nullptr) {
        ui.messages.clear();
        resizeZeroed(model.correctionFactors, 3, 20);
        const fs::path path = write(text);
        ASSERT_TRUE(readDmiFactors(model, path)) << ui.messages.at(0).text;
        ASSERT_TRUE(readDmiMatrix(model, path)) << ui.messages.at(0).text;
        if (told) {
            ASSERT_EQ(ui.messages.size(), 2u);
            for (const testing_support::ShownMessage& message : ui.messages)
                EXPECT_NE(message.text.find(told), std::string::npos) << message.text;
        } else {
            EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(model.correctionFactors[k][16], static_cast<double>(static_cast<float>(factors[k])));
            EXPECT_EQ(model.complexFactors[k][k].x, factors[k]);
        }
    };
    for (const testing_support::TextHabit& habit : testing_support::readableHabits) {
        SCOPED_TRACE(habit.name);
        expectTheFactors(habit.written(plain));
    }
    // The cards without the remarks the WKK tab writes after them, so that a
    // habit's own come right after their data.
    const std::string bare = testing_support::withEachLine(plain, [](std::string_view line) {
        const std::string_view data = common::withoutComment(line);
        return line.starts_with('$') ? std::string(line) : std::string(data.substr(0, data.find_last_not_of(' ') + 1));
    });
    for (const testing_support::TextHabit& habit : testing_support::readableDeckHabits) {
        SCOPED_TRACE(habit.name);
        expectTheFactors(habit.written(bare));
    }
    for (const testing_support::TextHabit& habit : testing_support::readableInputHabits) {
        SCOPED_TRACE(habit.name);
        expectTheFactors(habit.written(plain));
    }
    for (const testing_support::NotedHabit& habit : testing_support::notedInputHabits()) {
        SCOPED_TRACE(habit.name);
        expectTheFactors(habit.written(plain), habit.told);
    }

    for (const testing_support::NoTextFile& r : testing_support::noTextFiles(folder, "folder.dat")) {
        for (const bool matrix : {false, true}) {
            ui.messages.clear();
            EXPECT_FALSE(matrix ? readDmiMatrix(model, r.path) : readDmiFactors(model, r.path));
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_NE(ui.messages[0].text.find(r.told), std::string::npos) << ui.messages[0].text;
            EXPECT_EQ(model.correctionFactors[1][16], 1.25);
        }
    }
}

// A factor file whose cards all stand in a partition is refused for lacking
// its DMI card by either reader, naming the partition; the factors stay.
TEST_F(DmiFiles, AFileInAPartitionIsRefusedNamingThePartition)
{
    const double factors[] = {0.9, 1.25, -0.5};
    for (const testing_support::RefusedHabit& habit : testing_support::decksWithTheirCardsInAPartition) {
        SCOPED_TRACE(habit.name);
        const fs::path path = write(habit.written(factorFile(factors, 3)));
        for (const bool matrix : {false, true}) {
            ui.messages.clear();
            EXPECT_FALSE(matrix ? readDmiMatrix(model, path) : readDmiFactors(model, path));
            ASSERT_EQ(ui.messages.size(), 1u);
            const std::string& text = ui.messages[0].text;
            EXPECT_NE(text.find("no DMI card"), std::string::npos) << text;
            EXPECT_TRUE(testing_support::tellsTheHabit(text, habit)) << text;
            EXPECT_EQ(model.correctionFactors[1][16], 1.0);
        }
    }
}

// A free-field column card continued after a trailing comma, on a line without
// a mark: its first value would be taken for the mark and lost, and every value
// after it would land a row early. Refused, naming the line; a message quotes
// a few tens of characters of a field, however long.
TEST_F(DmiFiles, CardsThatWouldReadOtherValuesOrMessagesOfAMegabyteAreRefusedShortly)
{
    const std::string header = "DMI      WDOWNJJ       0       1       1       1               3       3\n";
    const std::string megabyte(1 << 20, '7');
    const auto shown = [](const std::string& start) { return start + std::string(40 - start.size(), '7') + "..."; };
    const struct {
        const char* what;
        std::string text;
        std::string told;
    } cases[] = {
        {"a line that starts with a value", header + "DMI,WDOWNJJ,2,1,0.5,\n0.25,0.125\n",
         "line 3: DMI: the line starts with the number \"0.25\" where a continuation mark belongs"},
        {"after a comment line", header + "DMI,WDOWNJJ,2,1,0.5,\n$ row 2 on\n 0.25,0.125\n",
         "line 4: DMI: the line starts with the number \"0.25\""},
        {"a small-field line that starts with a row index",
         header + "DMI      WDOWNJJ       2       1 0.50000\n       3 0.12500\n",
         "line 3: DMI: the line starts with the number \"3\""},
        {"a tab that leaves a field blank between two values", header + "DMI\tWDOWNJJ\t2\t1\t0.500000\t0.125\n",
         "line 2: a tab right after the full field 5 (columns 33-40) leaves field 6 (columns 41-48) blank, which "
         "ends the column's entries on the line, but field 7 holds \"0.125\", which would be lost. Put a blank "
         "before the tab."},
        {"a blank field between two values", header + "DMI     WDOWNJJ        2       1 0.50000         0.12500\n",
         "line 2: field 6 (columns 41-48) is blank, which ends the column's entries on the line, but field 7 "
         "holds \"0.12500\", which would be lost."},
        {"a blank field before a tab that skips another",
         header + "DMI     WDOWNJJ        2       1 0.50000        0.125000\t0.25\n",
         "line 2: field 6 (columns 41-48) is blank, which ends the column's entries on the line, but field 7 "
         "holds \"0.125000\", which would be lost."},
        {"a large-field continuation with a blank field",
         header + "DMI*    WDOWNJJ         2               1               0.5\n*       0.25                            0.125\n",
         "line 3: field 3 (columns 25-40) is blank"},
        {"a value of a megabyte", header + "DMI,WDOWNJJ,2,1,0.5" + megabyte + "x\n",
         "line 2: \"" + shown("0.5") + "\" is not a number."},
        {"a row index of a megabyte", header + "DMI,WDOWNJJ,2,x" + megabyte + "\n",
         "line 2: \"" + shown("x") + "\" is neither a value nor a row index."},
        {"a matrix name of a megabyte", "DMI,W" + megabyte + ",0,1,1,1,,3,3\n",
         "holds the matrix \"" + shown("W") + "\", neither WKK nor WDOWNJJ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        resizeZeroed(model.complexFactors, 3, 3);
        EXPECT_FALSE(readDmiMatrix(model, write(c.text)));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_LT(ui.messages[0].text.size(), 400u);
        EXPECT_NE(ui.messages[0].text.find(c.told), std::string::npos) << ui.messages[0].text.substr(0, 400);
        EXPECT_EQ(model.complexFactors[1][1].x, 0.0);
        EXPECT_TRUE(model.complexFactorsFile.empty());
    }
}

namespace {

// Small-field card lines of `fields`, the card's name first, each field
// left-justified in its 8 columns; a line full after its ninth field goes on
// on a continuation line ("+" in column 73 and in column 1).
std::string smallCard(std::initializer_list<std::string_view> fields)
{
    std::string out;
    std::size_t onLine = 0;
    for (const std::string_view field : fields) {
        if (onLine == 9) {
            out += "+\n+       ";
            onLine = 1;
        }
        out += std::string(field) + std::string(8 - field.size(), ' ');
        ++onLine;
    }
    return out + "\n";
}

// An entry of a matrix read, 0-based; the entries not listed are zero.
struct Entry {
    int row = 0;
    int column = 0;
    std::complex<double> value;
};

}  // namespace

// The matrix is formed as Nastran forms it from the header's FORM and TIN and
// from THRU runs; what is not formed so is refused, naming the FORM, the TIN
// or the entries and the line.
TEST_F(DmiFiles, MatricesAreFormedAsNastranFormsThem)
{
    const std::string wdownjj = smallCard({"DMI", "WDOWNJJ", "0", "1", "1", "1", "", "3", "3"});
    const std::string diagonal = smallCard({"DMI", "WKK", "0", "3", "1", "0", "", "6", "1"});
    const std::string symmetric = smallCard({"DMI", "WDOWNJJ", "0", "6", "1", "1", "", "3", "3"});
    const std::string complex = smallCard({"DMI", "WDOWNJJ", "0", "1", "3", "3", "", "3", "3"});
    const std::string column = smallCard({"DMI", "WDOWNJJ", "1", "1", "0.5"});
    const auto withHeader = [&](std::initializer_list<std::string_view> header) { return smallCard(header) + column; };
    const struct {
        const char* what;
        std::string text;
        std::vector<Entry> read;
        const char* told;  // null: read
    } cases[] = {
        {"THRU down a column", wdownjj + smallCard({"DMI", "WDOWNJJ", "2", "1", "0.5", "THRU", "3"}),
         {{0, 1, 0.5}, {1, 1, 0.5}, {2, 1, 0.5}}, nullptr},
        {"a run, a row index and a value",
         wdownjj + smallCard({"DMI", "WDOWNJJ", "1", "1", "0.5", "THRU", "2", "3", "0.25"}),
         {{0, 0, 0.5}, {1, 0, 0.5}, {2, 0, 0.25}}, nullptr},
        {"THRU to its own row, and THRU at the start of a continuation line",
         wdownjj + smallCard({"DMI", "WDOWNJJ", "3", "1", "0.25", "THRU", "1", "2", "0.5", "THRU", "3"}),
         {{0, 2, 0.25}, {1, 2, 0.5}, {2, 2, 0.5}}, nullptr},
        {"a diagonal WKK (FORM 3) by THRU", diagonal + smallCard({"DMI", "WKK", "1", "1", "1.0", "THRU", "6"}),
         {{0, 0, 1.0}, {1, 1, 1.0}, {2, 2, 1.0}}, nullptr},
        {"a diagonal WKK (FORM 3) without THRU",
         diagonal + smallCard({"DMI", "WKK", "1", "1", "0.9", "0.9", "1.25", "1.25", "-0.5", "-0.5"}),
         {{0, 0, 0.9}, {1, 1, 1.25}, {2, 2, -0.5}}, nullptr},
        {"a diagonal WKK whose N is its order",
         smallCard({"DMI", "WKK", "0", "3", "1", "0", "", "6", "6"}) +
             smallCard({"DMI", "WKK", "1", "3", "1.25", "THRU", "6"}),
         {{1, 1, 1.25}, {2, 2, 1.25}}, nullptr},
        {"a symmetric WDOWNJJ (FORM 6) given whole",
         symmetric + smallCard({"DMI", "WDOWNJJ", "1", "1", "2.0", "0.5"}) +
             smallCard({"DMI", "WDOWNJJ", "2", "1", "0.5", "3.0"}) + smallCard({"DMI", "WDOWNJJ", "3", "3", "4.0"}),
         {{0, 0, 2.0}, {1, 0, 0.5}, {0, 1, 0.5}, {1, 1, 3.0}, {2, 2, 4.0}}, nullptr},
        {"a complex WDOWNJJ (TIN 3), each entry in two fields",
         complex + smallCard({"DMI", "WDOWNJJ", "1", "1", "1.0", "0.5", "3", "-0.25", "0.125"}) +
             smallCard({"DMI", "WDOWNJJ", "2", "1", "0.0", "-1.0"}),
         {{0, 0, {1.0, 0.5}}, {2, 0, {-0.25, 0.125}}, {0, 1, {0.0, -1.0}}}, nullptr},
        {"complex double precision (TIN 4) with THRU",
         smallCard({"DMI", "WDOWNJJ", "0", "1", "4", "4", "", "3", "3"}) +
             smallCard({"DMI", "WDOWNJJ", "3", "2", "1.0D0", "-2.5D-1", "THRU", "3"}),
         {{1, 2, {1.0, -0.25}}, {2, 2, {1.0, -0.25}}}, nullptr},
        {"a complex diagonal WKK", smallCard({"DMI", "WKK", "0", "3", "3", "3", "", "6", "1"}) +
                                      smallCard({"DMI", "WKK", "1", "1", "0.9", "0.1", "THRU", "6"}),
         {{0, 0, {0.9, 0.1}}, {1, 1, {0.9, 0.1}}, {2, 2, {0.9, 0.1}}}, nullptr},

        {"THRU after a row index", wdownjj + smallCard({"DMI", "WDOWNJJ", "1", "1", "THRU", "3"}), {},
         "line 2: THRU follows no value: it repeats the value before it through the row after it."},
        {"THRU followed by a value", wdownjj + smallCard({"DMI", "WDOWNJJ", "1", "1", "0.5", "THRU", "0.7"}), {},
         "line 2: THRU is followed by the value \"0.7\": it takes the last row of its run, a row index."},
        {"THRU past the last row", wdownjj + smallCard({"DMI", "WDOWNJJ", "1", "1", "0.5", "THRU", "4"}), {},
         "line 2: row index 4 lies past row 3, the last of the matrix (the header's M, line 1)."},
        {"THRU back up the column", wdownjj + smallCard({"DMI", "WDOWNJJ", "1", "3", "0.5", "THRU", "2"}), {},
         "line 2: THRU 2 runs back from row 3: a run goes down the column."},
        {"a card that ends on THRU", wdownjj + smallCard({"DMI", "WDOWNJJ", "1", "1", "0.5", "THRU"}), {},
         "line 2: the column card ends on THRU without the last row of its run (is the file cut?)."},
        {"FORM 4", withHeader({"DMI", "WDOWNJJ", "0", "4", "1", "1", "", "3", "3"}), {},
         "line 1: the header card's FORM 4 (a lower triangular factor) is not read: a DMI file here holds a square "
         "(FORM 1), rectangular (2), diagonal (3) or symmetric (6) matrix."},
        {"FORM 8", withHeader({"DMI", "WDOWNJJ", "0", "8", "1", "1", "", "3", "3"}), {},
         "line 1: the header card's FORM 8 (an identity matrix) is not read"},
        {"FORM 9", withHeader({"DMI", "WDOWNJJ", "0", "9", "1", "1", "", "3", "3"}), {},
         "line 1: the header card's FORM 9 is not read"},
        {"no FORM", withHeader({"DMI", "WDOWNJJ", "0", "", "1", "1", "", "3", "3"}), {},
         "line 1: the header card has no FORM (its field 4, columns 25-32)."},
        {"a TIN that is no integer", withHeader({"DMI", "WDOWNJJ", "0", "1", "1.0", "1", "", "3", "3"}), {},
         "line 1: the header card has no TIN (its field 5, columns 33-40): \"1.0\"."},
        {"TIN 5", withHeader({"DMI", "WDOWNJJ", "0", "1", "5", "1", "", "3", "3"}), {},
         "line 1: the header card's TIN 5 is no type of values: TIN 1 or 2 gives real values, 3 or 4 complex ones"},
        {"no N", withHeader({"DMI", "WDOWNJJ", "0", "1", "1", "1", "", "3"}), {},
         "line 1: the header card has no number of columns N (its field 9, columns 65-72)."},
        {"a square matrix of fewer columns than rows", withHeader({"DMI", "WDOWNJJ", "0", "1", "1", "1", "", "3", "2"}),
         {}, "line 1: the header card gives a square matrix (FORM 1) of 3 rows (M) and 2 columns (N)."},
        {"a rectangular matrix of more columns than the model's boxes",
         withHeader({"DMI", "WDOWNJJ", "0", "2", "1", "1", "", "3", "4"}), {},
         "holds a WDOWNJJ matrix of 4 columns, for 4 boxes (1 column a box); the model has 3 boxes."},
        {"a diagonal matrix of four columns", smallCard({"DMI", "WKK", "0", "3", "1", "0", "", "6", "4"}), {},
         "line 1: the header card gives a diagonal matrix (FORM 3) of 6 rows (M) and 4 columns (N): its one column, "
         "the diagonal, makes N 1."},
        {"a column past N",
         smallCard({"DMI", "WDOWNJJ", "0", "2", "1", "1", "", "3", "3"}) + smallCard({"DMI", "WDOWNJJ", "4", "1", "0.5"}),
         {}, "line 2: column 4 lies past column 3, the last of the matrix (the header's N, line 1)."},
        {"a second column of a diagonal matrix", diagonal + smallCard({"DMI", "WKK", "2", "2", "0.5"}), {},
         "line 2: the matrix is diagonal (FORM 3, header on line 1): its one column, column 1, holds the diagonal, and "
         "this card gives column 2."},
        {"one triangle of a symmetric matrix",
         symmetric + smallCard({"DMI", "WDOWNJJ", "1", "1", "2.0", "0.5"}) + smallCard({"DMI", "WDOWNJJ", "2", "2", "3.0"}),
         {},
         "line 1: the matrix is symmetric (FORM 6), but its cards give A(2, 1) = 0.5 and A(1, 2) = 0; Nastran takes a "
         "symmetric DMI whole, both triangles alike."},
        {"a row index between the parts of a complex entry",
         complex + smallCard({"DMI", "WDOWNJJ", "1", "1", "1.0", "2", "0.5"}), {},
         "line 2: row index 2 stands between the real and the imaginary part of row 1: a complex matrix (TIN 3) gives "
         "each entry in two fields."},
        {"a complex card that ends on a real part", complex + smallCard({"DMI", "WDOWNJJ", "1", "1", "1.0", "0.5", "1.0"}),
         {}, "line 2: the column card ends on the real part of row 2 without its imaginary part (is the file cut?)."},
        {"complex entries past the last row",
         complex + smallCard({"DMI", "WDOWNJJ", "1", "3", "1.0", "0.5", "0.25", "0.0"}), {},
         "line 2: the column's entries run past row 3"},
        {"a column card before its header", column + wdownjj, {},
         "line 1: a column card of the matrix \"WDOWNJJ\" (column 1) before its header card (whose field 3 holds 0); "
         "put the header card first."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        resizeZeroed(model.complexFactors, 3, 3);
        model.complexFactors[0][0] = alglib::complex(7.0, 0.0);
        model.complexFactorsFile = "held.dat";
        const fs::path path = write(c.text);
        if (c.told) {
            EXPECT_FALSE(readDmiMatrix(model, path));
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_NE(ui.messages[0].text.find(c.told), std::string::npos) << ui.messages[0].text;
            EXPECT_EQ(model.complexFactors[0][0].x, 7.0);
            EXPECT_EQ(model.complexFactorsFile, "held.dat");
            continue;
        }
        ASSERT_TRUE(readDmiMatrix(model, path)) << ui.messages.at(0).text;
        EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
        std::complex<double> expected[3][3] = {};
        for (const Entry& e : c.read)
            expected[e.row][e.column] = e.value;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(model.complexFactors[i][j].x, expected[i][j].real()) << i << ", " << j;
                EXPECT_EQ(model.complexFactors[i][j].y, expected[i][j].imag()) << i << ", " << j;
            }
    }
}

// The factors stand on the diagonal however the file forms it: a diagonal
// matrix gives them in its one column. Complex values are no factors.
TEST_F(DmiFiles, FactorsOfADiagonalMatrix)
{
    const std::string diagonal = smallCard({"DMI", "WKK", "0", "3", "1", "0", "", "6", "1"});
    const struct {
        const char* what;
        std::string text;
        std::array<double, 3> factors;
        const char* told;  // null: read
    } cases[] = {
        {"without THRU", diagonal + smallCard({"DMI", "WKK", "1", "1", "0.9", "0.9", "1.25", "1.25", "-0.5", "-0.5"}),
         {0.9, 1.25, -0.5}, nullptr},
        {"by THRU", diagonal + smallCard({"DMI", "WKK", "1", "1", "1.0", "THRU", "6"}), {1.0, 1.0, 1.0}, nullptr},
        {"by runs of THRU",
         diagonal + smallCard({"DMI", "WKK", "1", "1", "0.9", "THRU", "2", "1.25", "THRU", "4", "-0.5", "THRU", "6"}),
         {0.9, 1.25, -0.5}, nullptr},
        {"in lower case",
         lowerCase(diagonal + smallCard({"DMI", "WKK", "1", "1", "0.9", "thru", "2", "1.25", "THRU", "6"})),
         {0.9, 1.25, 1.25}, nullptr},
        {"complex", smallCard({"DMI", "WKK", "0", "3", "3", "0", "", "6", "1"}) +
                        smallCard({"DMI", "WKK", "1", "1", "0.9", "0.0", "THRU", "6"}),
         {}, "line 1: the header card's TIN 3 gives complex values; a factor file holds real factors (TIN 1 or 2)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        resizeZeroed(model.correctionFactors, 3, 20);
        model.correctionFactors[1][0] = 7.0;
        const fs::path path = write(c.text);
        if (c.told) {
            EXPECT_FALSE(readDmiFactors(model, path));
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_NE(ui.messages[0].text.find(c.told), std::string::npos) << ui.messages[0].text;
            EXPECT_EQ(model.correctionFactors[1][0], 7.0);
            continue;
        }
        ASSERT_TRUE(readDmiFactors(model, path)) << ui.messages.at(0).text;
        EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
        for (int k = 0; k < 3; ++k)
            for (int column = 0; column < 17; ++column)
                EXPECT_EQ(model.correctionFactors[k][column], static_cast<double>(static_cast<float>(c.factors[k])));
    }
}

// The complex cards this system writes read back as the complex matrix, each
// entry from its two fields, rows and columns where Nastran takes them.
TEST_F(DmiFiles, ComplexCardsWrittenReadBackAsComplexValues)
{
    alglib::complex_2d_array c;
    c.setlength(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[i][j] = alglib::complex(0.125 * (i + 2 * j + 1), -0.25 * (i + 1) * (3 * j + 1));
    std::string text;
    appendComplexDmiWdownjj(c, text);
    ASSERT_TRUE(readDmiMatrix(model, write(text))) << ui.messages.at(0).text;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(model.complexFactors[i][j].x, c[i][j].x);
            EXPECT_EQ(model.complexFactors[i][j].y, c[i][j].y);
        }
}

// A factor file under control, split over INCLUDE files or cut by ENDDATA is
// read as every deck reader reads a deck; a fault is named by the file and
// line it stands in.
TEST_F(DmiFiles, FilesReadAsEveryDeckReaderReadsADeck)
{
    const double factors[] = {0.9, 1.25, -0.5};
    const std::string written = factorFile(factors, 3);
    const std::size_t box2 = written.find("DMI          WKK       3");
    const std::size_t box3 = written.find("DMI          WKK       5");
    const std::string head = written.substr(0, box2);
    const std::string box2Cards = written.substr(box2, box3 - box2);
    const std::string tail = written.substr(box3);
    const std::string deck = (folder / "cards.dat").string();
    const std::string included = (folder / "col2.dmi").string();
    const struct {
        const char* what;
        std::string text;
        std::string includedName, includedText;
        int boxesRead;  // the first boxes of the file; -1: refused
        std::string told;  // the refusal, or the warning of a read; empty: nothing told
    } cases[] = {
        {"control above BEGIN BULK", "SOL 145\nCEND\nTITLE = WING\n  ECHO = NONE\nBEGIN BULK\n" + written, "", "", 3, ""},
        {"an INCLUDE whose name holds a comma", head + "INCLUDE 'col2,v1.dmi'\n" + tail, "col2,v1.dmi", box2Cards, 3,
         ""},
        {"an INCLUDE without a blank before the quote", head + "INCLUDE'col2.dmi'\n" + tail, "col2.dmi", box2Cards, 3,
         ""},
        {"an INCLUDE in lower case after blanks", head + "  include 'col2.dmi'\n" + tail, "col2.dmi", box2Cards, 3, ""},
        {"column cards after ENDDATA", head + box2Cards + "ENDDATA\n" + tail, "", "", 2,
         deck + ", line 7: ENDDATA ends the deck; nothing after it is read, from " + deck + ", line 8 (\"DMI"},
        {"a fault in an INCLUDE file", head + "INCLUDE 'col2.dmi'\n" + tail, "col2.dmi",
         replaced(box2Cards, "1.2500", "1.2x00"), -1, "\"" + included + "\", line 1: \"1.2x00\" is not a number."},
        {"a column given again in an INCLUDE file", head + box2Cards + "INCLUDE 'col2.dmi'\n" + tail, "col2.dmi",
         box2Cards.substr(0, box2Cards.find('\n') + 1), -1,
         "\"" + included + "\", line 1: column 3 is given again (first on line 5 of \"" + deck + "\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.includedName.empty())
            TempFolderTest::write(c.includedName, c.includedText);
        const fs::path path = write(c.text);
        for (const bool matrix : {false, true}) {
            ui.messages.clear();
            resizeZeroed(model.correctionFactors, 3, 20);
            model.correctionFactors[2][0] = 7.0;
            resizeZeroed(model.complexFactors, 3, 3);
            model.complexFactors[2][2] = alglib::complex(7.0, 0.0);
            const bool read = matrix ? readDmiMatrix(model, path) : readDmiFactors(model, path);
            EXPECT_EQ(read, c.boxesRead >= 0);
            if (c.told.empty()) {
                EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
            } else {
                ASSERT_EQ(ui.messages.size(), 1u);
                EXPECT_EQ(ui.messages[0].icon, read ? common::MessageIcon::Warning : common::MessageIcon::Error);
                EXPECT_NE(ui.messages[0].text.find(c.told), std::string::npos) << ui.messages[0].text;
                if (read && !matrix) {
                    EXPECT_NE(ui.messages[0].text.find("gives no factor for 1 of the 3 boxes"), std::string::npos);
                }
            }
            for (int k = 0; k < 3; ++k) {
                const double expected = c.boxesRead < 0 ? (k == 2 ? 7.0 : 0.0) : k < c.boxesRead ? factors[k] : 0.0;
                EXPECT_EQ(matrix ? model.complexFactors[k][k].x : model.correctionFactors[k][0],
                          matrix ? expected : static_cast<double>(static_cast<float>(expected)))
                    << k;
            }
        }
    }
}
