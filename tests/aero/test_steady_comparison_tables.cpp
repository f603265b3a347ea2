// The three steady comparison tables against hand-written texts, and their
// writing: whole or not at all, the model's selection kept.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aero/case_coefficients.h"
#include "aero/steady_comparison_tables.h"
#include "tests/aero/strip_test_models.h"
#include "tests/support/recording_ui.h"
#include "tests/support/table_words.h"
#include "tests/support/temp_folder.h"

using namespace aero;
using testing_support::linesOf;
using testing_support::setColumn;

namespace {

class ComparisonTables : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        using namespace component;
        using testing_support::horizontalBox;
        model.ui = &ui;
        // Two wing boxes on the left strip, one on the right (never listed),
        // an aileron box on the strip (not a wing box), one fin box.
        model.boxes = {horizontalBox(1010001, Wing, 0, -2), horizontalBox(1010002, Wing, 1, -2),
                       horizontalBox(1010003, Aileron, 2, -2), horizontalBox(1010004, Wing, 0, 1),
                       testing_support::verticalBox(3000001, VerticalTail, 0, 0)};
        testing_support::sizeCaseMatrices(model);
        setColumn(model.correctionFactors, 0, {1.0, 1.25, 1.0, 1.0, 2.0});
        setColumn(model.unitCp, 0, {0.5, -0.25, 0.3, 0.5, 0.1});
        setColumn(model.tunnelDcpCentre, 0, {0.4, 12345.678, 0.0, 0.0, 0.3});
        model.correctionFactors[0][1] = 5.0;  // not ALFA: never written
        applyCorrectionFactors(model);
        model.stripClCurves[WingSurface] = {{-1.5, 0.8}};
        model.refClCurves[WingSurface] = {{-2.0, 0.7}, {-1.0, 0.9}};
        model.stripXcpCurves[VerticalTailSurface] = {{0.5, 31.25}};
        model.selectedComponent = Rudder;
        model.stripCount = 7;
    }

    AeroModelData model;
    testing_support::RecordingUi ui;
};

TEST_F(ComparisonTables, DcpTableListsTheStripBoxesOfEachSurface)
{
    EXPECT_EQ(comparisonTableText(model, ComparisonTable::Dcp),
              "$ **************************** WING **************************** $\n"
              "CAERO\tWKK\tADJUST\tNASTRAN\tTUNNEL\tX\tY\tZ\n"
              "1010001\t1.0000\t0.5000\t0.5000\t0.4000\t0.5000\t-1.5000\t0.0000\n"
              "1010002\t1.2500\t-0.3125\t-0.2500\t12345.6777\t1.5000\t-1.5000\t0.0000\n"
              "$ **************************** HTAIL ************************* $\n"
              "CAERO\tWKK\tADJUST\tNASTRAN\tTUNNEL\tX\tY\tZ\n"
              "$ **************************** VTAIL ************************* $\n"
              "CAERO\tWKK\tADJUST\tNASTRAN\tTUNNEL\tX\tY\tZ\n"
              "3000001\t2.0000\t0.2000\t0.1000\t0.3000\t0.5000\t0.0000\t0.5000\n");
    EXPECT_EQ(model.selectedComponent, component::Rudder);
    EXPECT_EQ(model.stripCount, 7u);
}

// Where the strip lists show nothing, the dCP table writes an empty field
// between its tabs, never a zero: the tunnel DCP of a box the reference never
// reached, the pressures before an AIC. Every line keeps its eight columns.
TEST_F(ComparisonTables, DcpTableLeavesEmptyWhatTheListsShowEmpty)
{
    const auto fieldsOf = [](const std::string& line) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        return fields;
    };
    // Which of a row's eight fields hold something: "x", or "-" for an empty one.
    const auto filled = [&](bool noUnitPressures) {
        if (noUnitPressures)
            setColumn(model.unitCp, 0, {0.0, 0.0, 0.0, 0.0, 0.0});
        std::vector<std::string> rows;
        for (const std::string& line : linesOf(comparisonTableText(model, ComparisonTable::Dcp))) {
            if (line[0] == '$')
                continue;
            const std::vector<std::string> fields = fieldsOf(line);
            EXPECT_EQ(fields.size(), 8u) << line;
            std::string row;
            for (const std::string& field : fields)
                row += field.empty() ? '-' : 'x';
            rows.push_back(row);
        }
        return rows;
    };
    model.tunnelDcpCentre[0][0] = 0.0;  // box 1010001: the tunnel never reached it
    EXPECT_EQ(filled(false), (std::vector<std::string>{"xxxxxxxx", "xxxx-xxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx",
                                                       "xxxxxxxx"}));
    EXPECT_EQ(filled(true), (std::vector<std::string>{"xxxxxxxx", "xx---xxx", "xx--xxxx", "xxxxxxxx", "xxxxxxxx",
                                                      "xx--xxxx"}));
}

TEST_F(ComparisonTables, CurveTablesListEachCurveWithItsOwnPoints)
{
    EXPECT_EQ(comparisonTableText(model, ComparisonTable::Cl),
              "$ ************************ WING - NASTRAN ************************ $\n"
              " NASTRAN       Y CL/SPAN \n"
              "       0 -1.5000  0.8000\n"
              "$ ************************ WING - TUNNEL ************************ $\n"
              "  TUNNEL       Y CL/SPAN \n"
              "       0 -2.0000  0.7000\n"
              "       1 -1.0000  0.9000\n"
              "$ ************************ HTAIL - NASTRAN ************************ $\n"
              " NASTRAN       Y CL/SPAN \n"
              "$ ************************ HTAIL - TUNNEL ************************ $\n"
              "  TUNNEL       Y CL/SPAN \n"
              "$ ************************ VTAIL - NASTRAN ************************ $\n"
              " NASTRAN       Z CL/SPAN \n"
              "$ ************************ VTAIL - TUNNEL ************************ $\n"
              "  TUNNEL       Z CL/SPAN \n");
    EXPECT_EQ(comparisonTableText(model, ComparisonTable::Xca),
              "$ ************************ WING - NASTRAN ************************ $\n"
              " NASTRAN       Y  XCA[%] \n"
              "$ ************************ WING - TUNNEL ************************ $\n"
              "  TUNNEL       Y  XCA[%] \n"
              "$ ************************ HTAIL - NASTRAN ************************ $\n"
              " NASTRAN       Y  XCA[%] \n"
              "$ ************************ HTAIL - TUNNEL ************************ $\n"
              "  TUNNEL       Y  XCA[%] \n"
              "$ ************************ VTAIL - NASTRAN ************************ $\n"
              " NASTRAN       Z  XCA[%] \n"
              "       0  0.5000 31.2500\n"
              "$ ************************ VTAIL - TUNNEL ************************ $\n"
              "  TUNNEL       Z  XCA[%] \n");
}

// Values that fill their 8 columns, or more, and tiny ones: every line of
// every table splits on white space into its numbers.
TEST_F(ComparisonTables, EveryLineSplitsOnWhiteSpace)
{
    setColumn(model.correctionFactors, 0, {-1.25, 1234.5, 1.0, 1.0, 99999.0});
    setColumn(model.unitCp, 0, {-123.25, 0.00004, 0.3, 0.5, -1e6});
    applyCorrectionFactors(model);
    model.boxes[4].id = 1234567890;
    model.stripClCurves[WingSurface] = {{-1234.5, 0.8}, {-1.5, -100.25}};
    model.refXcpCurves[VerticalTailSurface] = {{12345.5, 100.0}};
    for (const ComparisonTable table : {ComparisonTable::Dcp, ComparisonTable::Cl, ComparisonTable::Xca}) {
        std::size_t rows = 0;
        for (const std::string& line : linesOf(comparisonTableText(model, table))) {
            if (line.empty() || line[0] == '$' || line.find_first_of("CNTZ") != std::string::npos)
                continue;  // banners and headers
            const auto numbers = testing_support::tableNumbers(line);
            ASSERT_TRUE(numbers) << line;
            EXPECT_EQ(numbers->size(), table == ComparisonTable::Dcp ? 8u : 3u) << line;
            ++rows;
        }
        EXPECT_EQ(rows, table == ComparisonTable::Dcp ? 3u : table == ComparisonTable::Cl ? 4u : 2u);
    }
    const std::vector<std::string> dcp = linesOf(comparisonTableText(model, ComparisonTable::Dcp));
    const struct {
        std::size_t line;
        std::vector<double> values;
    } expected[] = {
        {2, {1010001, -1.25, 154.0625, -123.25, 0.4, 0.5, -1.5, 0.0}},
        {3, {1010002, 1234.5, 1234.5 * 0.00004, 0.00004, 12345.678, 1.5, -1.5, 0.0}},
        {8, {1234567890, 99999.0, -99999e6, -1e6, 0.3, 0.5, 0.0, 0.5}},
    };
    for (const auto& e : expected) {
        const auto numbers = testing_support::tableNumbers(dcp.at(e.line));
        ASSERT_TRUE(numbers && numbers->size() == e.values.size()) << dcp.at(e.line);
        for (std::size_t k = 0; k < e.values.size(); ++k)
            EXPECT_NEAR((*numbers)[k], e.values[k], 0.5e-4 + 1e-6 * std::fabs(e.values[k])) << dcp.at(e.line);
    }
}

TEST_F(ComparisonTables, WritesTheWholeTableOrToldWhyNot)
{
    const auto path = folder / "new_table.dat";
    ASSERT_TRUE(writeComparisonTable(model, ComparisonTable::Dcp, path));
    EXPECT_EQ(read(path), comparisonTableText(model, ComparisonTable::Dcp));
    EXPECT_EQ(model.selectedComponent, component::Rudder);

    EXPECT_FALSE(writeComparisonTable(model, ComparisonTable::Cl, folder / "missing" / "table.dat"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, common::MessageIcon::Error);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

// A table with no row to write is refused before a file is touched: no box
// of the wing or tails, no point of any of its six curves.
TEST_F(ComparisonTables, NothingToExportIsRefusedAndTheFileKept)
{
    const auto path = write("kept.dat", "old");
    model.boxes = {testing_support::horizontalBox(5000001, component::HorizontalFuselage, 0, -1)};
    testing_support::sizeCaseMatrices(model);
    model.stripClCurves = {};
    model.refClCurves = {};
    model.stripXcpCurves = {};
    const struct {
        ComparisonTable table;
        const char* told;
    } cases[] = {
        {ComparisonTable::Dcp, "Nothing to export: the model has no box of the wing or the tails."},
        {ComparisonTable::Cl,
         "Nothing to export: neither the wing nor the tails have a computed or reference spanwise CL curve."},
        {ComparisonTable::Xca,
         "Nothing to export: neither the wing nor the tails have a computed or reference spanwise XCP curve."},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        EXPECT_FALSE(writeComparisonTable(model, c.table, path));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.told);
        EXPECT_EQ(read(path), "old");
    }
    model.refXcpCurves[HorizontalTailSurface] = {{1.0, 25.0}};  // one point is a row
    EXPECT_TRUE(writeComparisonTable(model, ComparisonTable::Xca, path));
}

}  // namespace
