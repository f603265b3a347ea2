// The reference tables (spanwise CL and XCP, steady and unsteady tunnel
// pressures) as other tools write them: the example files with other line
// ends, as UTF-16 or with a DOS end byte read as the plain files; a folder or a
// picture is told as such; a record whose fields a tab or a long number has
// moved off their columns is refused, naming file, line and columns.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/components.h"
#include "model/matrix_shape.h"
#include "model/reference_files.h"
#include "model/unsteady_tunnel_file.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_habits.h"

using namespace aero;
namespace fs = std::filesystem;

namespace {

// The example tables sit two folders above the fixtures folder. Each reader below reads one of
// them as its plain, known-good table, and every other habit must give the same numbers.
const fs::path examples = fs::path(FIXTURES_DIR).parent_path().parent_path() / "examples" / "vavivozavev";

// Every number a read may set, in order.
using Values = std::vector<double>;

// Flattens a curve into station, value pairs in order, so that two reads compare equal only when
// each station and value match in the same place. A curve of two points gives four numbers.
Values curveValues(const std::vector<StationValue>& curve)
{
    Values values;
    for (const StationValue& s : curve)
        values.insert(values.end(), {s.station, s.value});
    return values;
}

// Ties a reader to its example file and to a function that gathers back every number the read
// sets. The tests can then loop over all four readers alike and compare the model before and after
// a read.
struct TableReader {
    const char* name;
    fs::path example;
    std::function<bool(AeroModelData&, const fs::path&)> read;
    std::function<Values(const AeroModelData&)> values;
};

const TableReader spanCl{"spanwise CL", examples / "wing_CL.dat", readSpanClFile,
                         [](const AeroModelData& m) { return curveValues(m.refClCurves[WingSurface]); }};
const TableReader spanXcp{"spanwise XCP", examples / "wing_XCA.dat", readSpanXcpFile,
                          [](const AeroModelData& m) { return curveValues(m.refXcpCurves[WingSurface]); }};
// Tunnel points give four numbers each (x, y, z and the value), so a reader that dropped or moved
// any coordinate would show in the comparison.
const TableReader tunnel{"tunnel pressures", examples / "wing_CP.dat", readTunnelPressures,
                         [](const AeroModelData& m) {
                             Values values;
                             for (const TunnelPoint& p : m.tunnelPoints[WingSurface])
                                 values.insert(values.end(), {p.x, p.y, p.z, p.value});
                             return values;
                         }};
// Into column 0 of the unsteady tunnel pressures, at the wing's box centres.
const TableReader unsteadyTunnel{"unsteady tunnel pressures", examples / "unsteady" / "PITCH_k0100.dat",
                                 [](AeroModelData& m, const fs::path& p) { return readUnsteadyTunnelFile(m, 0, 0, 0, 0, p); },
                                 [](const AeroModelData& m) {
                                     Values values;
                                     // Only column 0 is gathered, one real and one imaginary part
                                     // per box row, so a read that wrote into any other column
                                     // would go unseen here.
                                     for (alglib::ae_int_t b = 0; b < m.unsteadyTunnelCp.rows(); ++b)
                                         values.insert(values.end(),
                                                       {m.unsteadyTunnelCp[b][0].x, m.unsteadyTunnelCp[b][0].y});
                                     return values;
                                 }};
// Every test below runs over these four readers, in this order.
const TableReader* const readers[] = {&spanCl, &spanXcp, &tunnel, &unsteadyTunnel};

class ReferenceFileHabits : public testing_support::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        model.ui = &ui;
        // The aero model is read first because the unsteady reader spreads its points onto the
        // wing's boxes, which must already exist.
        ASSERT_TRUE(readAeroModelFile(model, examples / "aero_model.dat"));
        model.selectedComponent = component::Wing;
        // Each box row gets 15 zeroed columns, so column 0 exists for every box before the
        // unsteady reader writes there.
        resizeZeroed(model.unsteadyTunnelCp, static_cast<alglib::ae_int_t>(model.boxes.size()), 15);
        // Messages from reading the model are dropped, so that each test counts only the messages
        // its own reads produce.
        ui.messages.clear();
    }

    bool readText(const TableReader& reader, const std::string& text)
    {
        // Each call writes the text to the same table.dat in the test folder, replacing the last
        // one, and reads it into the model as it stands.
        return reader.read(model, write("table.dat", text));
    }

    AeroModelData model;
    testing_support::RecordingUi ui;
};

}  // namespace

TEST_F(ReferenceFileHabits, ExamplesWrittenInOtherToolsHabitsReadAsThePlainFiles)
{
    for (const TableReader* reader : readers) {
        SCOPED_TRACE(reader->name);
        ASSERT_TRUE(reader->read(model, reader->example));
        const Values plain = reader->values(model);
        // With at least 20 numbers required, a reader that reads nothing cannot pass by comparing
        // two empty lists.
        ASSERT_GE(plain.size(), 20u);
        const std::string text = read(reader->example);
        for (const testing_support::TextHabit& habit : testing_support::readableHabits) {
            SCOPED_TRACE(habit.name);
            // The unsteady matrix is zeroed before each habit, so a read that stores nothing shows
            // zeros instead of the values left from the last pass.
            resizeZeroed(model.unsteadyTunnelCp, model.unsteadyTunnelCp.rows(), 15);
            ui.messages.clear();
            EXPECT_TRUE(readText(*reader, habit.written(text)));
            // The streamed text is only built when the expectation fails, that is when messages is
            // non-empty, so front() is never called on an empty list.
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
            EXPECT_EQ(reader->values(model), plain);
        }
    }
}

TEST_F(ReferenceFileHabits, AFolderOrAPictureIsToldAsSuchAndChangesNothing)
{
    for (const TableReader* reader : readers) {
        SCOPED_TRACE(reader->name);
        ASSERT_TRUE(reader->read(model, reader->example));
        const Values before = reader->values(model);
        // Each case is a file that holds no text, together with the words the single message must
        // contain to say what it is.
        for (const testing_support::NoTextFile& file : testing_support::noTextFiles(folder, "wing_CL.dat")) {
            SCOPED_TRACE(file.path.filename().string());
            ui.messages.clear();
            EXPECT_FALSE(reader->read(model, file.path));
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_NE(ui.messages[0].text.find(file.told), std::string::npos) << ui.messages[0].text;
            // A refused read leaves the table loaded from the example untouched.
            EXPECT_EQ(reader->values(model), before);
        }
    }
}

// A spreadsheet saved as tab-separated text writes a computed cell with all
// its digits: the tab after it moves every later field a field on. A number
// that runs past the last field's last column would be read cut. Text after
// a blank is a comment, and fields that each fill their columns are read.
TEST_F(ReferenceFileHabits, RecordsMovedOffTheirColumnsAreRefusedNamingLineAndColumns)
{
    const std::string comment = "$ exported from the tunnel sheet\n";
    // A 1 followed by 2^20 zeros. The message may quote only its start, and the size check further
    // down keeps the whole message under 400 characters.
    const std::string longDigits = "1" + std::string(1 << 20, '0');
    const struct {
        const char* what;
        const TableReader& reader;
        std::string record;
        const char* told;  // null: read, the record's value 7.147
    } cases[] = {
        {"a tab after the spreadsheet's long station", spanXcp, "XCP\t1\t13.363\t-12.4999999\t0.733\t25.000",
         "line 2: field 4 (columns 25-32) holds \"-12.4999999\", longer than its 8 columns, and a tab ends it: "
         "every later field would be read a field off. Shorten it to 8 characters."},
        {"a tab after a long x", spanCl, "CL\t1\t13.36300001\t-12.500\t0.733\t7.147",
         "line 2: field 3 (columns 17-24) holds \"13.36300001\", longer than its 8 columns"},
        {"a tab after a long DCP", tunnel, "TUNEL\t1\t13.330\t-14.000\t0.833\t7.5230001\t",
         "line 2: field 6 (columns 41-48) holds \"7.5230001\", longer than its 8 columns"},
        {"a tab after a long real part", unsteadyTunnel, "TUNEL\t1010001\t14.701\t-14.437\t0.862\t1.1140001\t0.485",
         "line 2: field 6 (columns 41-48) holds \"1.1140001\", longer than its 8 columns"},
        {"the CL a column too far right", spanCl, "CL             3  13.363 -12.500   0.733    7.147",
         "line 2: the value: the number \"7.147\" in columns 45-49 is cut by columns 41-48 (are the columns "
         "shifted?)."},
        {"the imaginary part a column too far right", unsteadyTunnel,
         "TUNEL    1010001  14.701 -14.437   0.862   1.114    0.485",
         "line 2: the imaginary part: the number \"0.485\" in columns 53-57 is cut by columns 49-56"},
        {"a CL of a megabyte of digits", spanCl, "CL             3  13.363 -12.500   0.733   " + longDigits,
         "line 2: the value: the number \"1000000000000000000000000000000000000000...\" in columns 44-"},
        {"a comment after a blank", spanCl, "CL             3  13.363 -12.500   0.733   7.147 from the tunnel", nullptr},
        {"an inline comment", spanCl, "CL             3  13.363 -12.500   0.733   7.147$ tunnel", nullptr},
        {"fields that fill their columns", spanCl, "CL             3  13.363-12.5000   0.733   7.147", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The example is read again before each case, so before holds a full table and a refused
        // read can be seen to change nothing.
        ASSERT_TRUE(c.reader.read(model, c.reader.example));
        const Values before = c.reader.values(model);
        ui.messages.clear();
        const bool read = readText(c.reader, comment + c.record + "\n");
        const fs::path path = folder / "table.dat";
        if (!c.told) {
            EXPECT_TRUE(read);
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
            // All accepted cases use the CL reader. Station -12.5 comes from the record's y field,
            // and 7.147 is stored at single precision, hence double(7.147f).
            EXPECT_EQ(spanCl.values(model), (Values{-12.5, double(7.147f)}));
            continue;
        }
        EXPECT_FALSE(read);
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string& text = ui.messages[0].text;
        // The message must begin with the quoted path, a comma and then the expected text: find
        // returning 0 proves it starts there, not just that it holds it.
        EXPECT_EQ(text.find("\"" + path.string() + "\", " + c.told), 0u) << text.substr(0, 300);
        EXPECT_LT(text.size(), 400u);
        EXPECT_EQ(c.reader.values(model), before);
    }
}
