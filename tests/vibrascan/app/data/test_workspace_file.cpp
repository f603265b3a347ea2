#include <string>

#include <gtest/gtest.h>

#include "tests/vibrascan/app/data/temp_folder.h"
#include "vibrascan/app/data/workspace_file.h"

using namespace vibrascan;

namespace {

class WorkspaceFile : public vibrascan_test::TempFolder {};

Workspace twoPlots()
{
    Workspace w;
    w.userName = "engineer";
    w.description = "Flutter of the baseline";
    w.created = "12-Dec-2026 07:03:04";
    w.modified = "13-Dec-2026 21:00:00";
    w.files = {"/data/run 1/wing.evm", "/data/run 2/fin.ev2"};
    WorkspacePlot first;
    first.caption = "Plot 1";
    first.header.rtf = std::string("{\\rtf1 Header\r\n\\par second line}") + std::string(1500, 'x');
    first.header.position = std::pair(120.5f, 60.0f);
    first.mechanism.rtf = "{\\rtf1 Bending-torsion}";
    first.mechanism.position = std::pair(1e-3f, 4500.25f);
    first.velocity = {"VEAS [kt]", 100.0f, 450.0f, 7};
    first.frequency = {"f [Hz]", 0.0f, 12.5f, 5};
    first.damping = {"g", 0.0f, 0.1f, 4};
    first.series = {{1, 3, "B", 6, 2, 1, "wing bending", 0x0000FF, 0xFF0000},
                    {2, 1, "", 4, 1, 0, "fin", -1, 0}};
    WorkspacePlot second;
    second.caption = "Plot 2";
    second.velocity = {"V", 0.0f, 1.0f, 2};
    second.frequency = {"f", 0.0f, 1.0f, 2};
    second.damping = {"g", 0.0f, 1.0f, 2};
    w.plots = {first, second};
    return w;
}

// The number of the first line that begins with `start`.
std::size_t lineOf(const std::string& text, const std::string& start)
{
    std::size_t line = 1;
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1, ++line)
        if (text.compare(at, start.size(), start) == 0)
            return line;
    return 0;
}

std::string replacedOnce(std::string text, const std::string& from, const std::string& to)
{
    return text.replace(text.find(from), from.size(), to);
}

void expectSameAxis(const WorkspaceAxis& a, const WorkspaceAxis& b)
{
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.min, b.min);
    EXPECT_EQ(a.max, b.max);
    EXPECT_EQ(a.ticks, b.ticks);
}

}  // namespace

TEST_F(WorkspaceFile, RoundTripKeepsEveryPlotItem)
{
    const Workspace saved = twoPlots();
    const std::filesystem::path file = folder / "flutter.vsw";
    ASSERT_FALSE(writeWorkspace(saved, file));
    const Result<Workspace> back = readWorkspace(file);
    ASSERT_TRUE(back.ok()) << back.error().description;
    const Workspace& w = back.value();
    EXPECT_EQ(w.description, saved.description);
    EXPECT_EQ(w.created, saved.created);
    EXPECT_EQ(w.modified, saved.modified);
    EXPECT_EQ(w.files, saved.files);
    ASSERT_EQ(w.plots.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const WorkspacePlot& a = w.plots[k];
        const WorkspacePlot& b = saved.plots[k];
        EXPECT_EQ(a.caption, b.caption);
        for (auto box : {&WorkspacePlot::header, &WorkspacePlot::mechanism, &WorkspacePlot::legend}) {
            EXPECT_EQ((a.*box).rtf, (b.*box).rtf) << "rich text of any length";
            EXPECT_EQ((a.*box).position, (b.*box).position);
        }
        expectSameAxis(a.velocity, b.velocity);
        expectSameAxis(a.frequency, b.frequency);
        expectSameAxis(a.damping, b.damping);
        ASSERT_EQ(a.series.size(), b.series.size());
        for (std::size_t j = 0; j < a.series.size(); ++j) {
            const WorkspaceSeries& x = a.series[j];
            const WorkspaceSeries& y = b.series[j];
            EXPECT_EQ(std::tie(x.evolution, x.mode, x.markerTag, x.markerSize, x.markerSpacing,
                               x.markerStyle, x.legendText, x.colorIndex, x.markerForegroundColor),
                      std::tie(y.evolution, y.mode, y.markerTag, y.markerSize, y.markerSpacing,
                               y.markerStyle, y.legendText, y.colorIndex, y.markerForegroundColor));
        }
    }
    const std::string text = read(file);
    EXPECT_EQ(text.substr(0, 23), "[GENERAL INFORMATION]\r\n");
    EXPECT_NE(text.find(std::string("HeadPos=120.5") + '\0' + "60\r\n"), std::string::npos);
    EXPECT_NE(text.find(std::string("LegPos=Empty\r\n")), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 15), "[END OF FILE]\r\n");
}

TEST_F(WorkspaceFile, ReadsAHandWrittenFileLikeThePlatformReader)
{
    const std::string nul(1, '\0');
    const std::string text =
        "[General Information]\r\nUsername=someone\r\nvsw_Version=1.1.0\r\n"
        "Analysis_Description=Baseline\r\n\r\n"
        "[MODAL EVOLUTION FILES]\r\nnoofFILES=1\r\nFile(1)=C:\\runs\\wing.evm\r\n\r\n"
        "[PLOTS]\r\nNoOfPlots=1\r\n\r\n"
        "[PLOT1]\r\nCaption=Sym\r\nHeader=Empty\r\nHeadPos=10,5" + nul + "20\r\n"
        "velAxis=V" + nul + "0" + nul + "400" + nul + "8\r\n"
        "freqAxis=f" + nul + "0" + nul + "10,5" + nul + "5\r\n"
        "gAxis=g" + nul + "0" + nul + "0.05" + nul + "4\r\n"
        "NoOfSeries=1\r\nSerie(1)=1" + nul + "2" + nul + "T" + nul + "5" + nul + "3" + nul + "1" + nul +
        "wing" + nul + "255" + nul + "0\r\n\r\n[END OF FILE]\r\n";
    const Result<Workspace> read = readWorkspace(write("hand.vsw", text));
    ASSERT_TRUE(read.ok()) << read.error().description;
    const Workspace& w = read.value();
    EXPECT_EQ(w.description, "Baseline");
    EXPECT_EQ(w.created, "   ") << "a missing item reads as three blanks";
    EXPECT_EQ(w.files, std::vector<std::string>{"C:\\runs\\wing.evm"});
    const WorkspacePlot& plot = w.plots.at(0);
    EXPECT_EQ(plot.caption, "Sym");
    EXPECT_FALSE(plot.header.rtf) << "\"Empty\" is no text";
    EXPECT_EQ(plot.header.position, std::pair(10.5f, 20.0f));
    EXPECT_FALSE(plot.mechanism.rtf);
    EXPECT_FALSE(plot.legend.position);
    EXPECT_EQ(plot.frequency.max, 10.5f);
    EXPECT_EQ(plot.velocity.ticks, 8);
    ASSERT_EQ(plot.series.size(), 1u);
    EXPECT_EQ(plot.series[0].mode, 2);
    EXPECT_EQ(plot.series[0].legendText, "wing");
    EXPECT_EQ(plot.series[0].colorIndex, 255);
}

// A file written by hand, byte for byte as the writer writes it (the user name
// is not read).
TEST_F(WorkspaceFile, TheHandWrittenFixtureReadsAndIsWrittenAgainAsItWas)
{
    const Result<Workspace> fixture = readWorkspace(vibrascan_test::fixtures / "two_plots.vsw");
    ASSERT_TRUE(fixture.ok()) << fixture.error().description;
    const Workspace& w = fixture.value();
    EXPECT_EQ(w.files.at(1), "/data/tp100/tp100_sym_lf_old.ev2");
    EXPECT_EQ(w.plots.at(1).caption, "LF mode 2");
    EXPECT_EQ(w.plots[0].legend.position, std::pair(1920.0f, 9720.0f));
    EXPECT_NE(w.plots[0].header.rtf->find("HF\\par\r\nMach"), std::string::npos);
    EXPECT_EQ(w.plots[1].series.at(0).evolution, 2);
    EXPECT_EQ(w.plots[1].series.at(0).mode, 2);
    std::string expected = read(vibrascan_test::fixtures / "two_plots.vsw");
    expected.replace(expected.find("engineer"), 8, "");
    EXPECT_EQ(workspaceText(w), expected);
}

// A workspace the Windows program wrote holds its texts in its code page:
// they read as their characters, and a workspace written of them holds them
// still, in UTF-8, read back the same.
TEST_F(WorkspaceFile, TextsOfTheWindowsCodePageAreKeptThroughSaving)
{
    const std::string nul(1, '\0');
    const std::string windows =
        "[GENERAL INFORMATION]\r\nAnalysis_Description=\xB5-Werte \x96 Ruder\r\n\r\n"
        "[MODAL EVOLUTION FILES]\r\nNoOfFiles=1\r\nFile(1)=C:\\L\xE4ufe\\H\xF6he.ev2\r\n\r\n"
        "[PLOTS]\r\nNoOfPlots=1\r\n\r\n[PLOT1]\r\nCaption=H\xF6he\r\n"
        "Legend={\\rtf1\\ansi\\ansicpg1252 H\\'f6henruder 5\\'b0\\par" + nul + "}\r\n"
        "velAxis=V \x80" + nul + "0" + nul + "400" + nul + "8\r\n"
        "freqAxis=f" + nul + "0" + nul + "10" + nul + "5\r\ngAxis=g" + nul + "0" + nul + "0.05" + nul + "4\r\n"
        "NoOfSeries=1\r\nSerie(1)=1" + nul + "2" + nul + "\xB0" + nul + "5" + nul + "3" + nul + "1" + nul +
        "H\xF6henruder 5\xB0" + nul + "255" + nul + "0\r\n\r\n[END OF FILE]\r\n";
    const Result<Workspace> fromWindows = readWorkspace(write("windows.vsw", windows));
    ASSERT_TRUE(fromWindows.ok()) << fromWindows.error().description;
    const Workspace& w = fromWindows.value();
    EXPECT_EQ(w.description, "\xC2\xB5-Werte \xE2\x80\x93 Ruder");
    EXPECT_EQ(w.files, std::vector<std::string>{"C:\\L\xC3\xA4ufe\\H\xC3\xB6he.ev2"});
    const WorkspacePlot& plot = w.plots.at(0);
    EXPECT_EQ(plot.caption, "H\xC3\xB6he");
    EXPECT_EQ(plot.velocity.label, "V \xE2\x82\xAC");
    EXPECT_EQ(plot.series.at(0).markerTag, "\xC2\xB0");
    EXPECT_EQ(plot.series.at(0).legendText, "H\xC3\xB6henruder 5\xC2\xB0");

    const std::filesystem::path saved = folder / "saved.vsw";
    ASSERT_FALSE(writeWorkspace(w, saved));
    EXPECT_EQ(read(saved).find("\xEF\xBF\xBD"), std::string::npos) << "no character replaced";
    const Result<Workspace> back = readWorkspace(saved);
    ASSERT_TRUE(back.ok()) << back.error().description;
    EXPECT_EQ(workspaceText(back.value()), workspaceText(w));
}

TEST_F(WorkspaceFile, DamagedFilesAreRefusedWithTheKeyAndLine)
{
    std::string whole = workspaceText(twoPlots());
    const std::string nul(1, '\0');
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {whole.substr(0, whole.find("[PLOT2]")), "no velAxis in [PLOT2]"},
        {whole.substr(0, whole.find("Serie(2)")), "no Serie(2) in [PLOT1]"},
        {whole.substr(0, whole.find("[PLOTS]")), "no NoOfPlots in [PLOTS]"},
        {std::string(whole).replace(whole.find("NoOfFiles=2"), 11, "NoOfFiles=two"), "NoOfFiles holds \"two\""},
        {std::string(whole).replace(whole.find("B" + nul + "6"), 3, "B"), "Serie(1) has 8 of its 9 fields"},
        {std::string(whole).replace(whole.find(nul + "450" + nul), 5, nul + "4x0" + nul),
         "velAxis holds \"4x0\""},
    };
    for (const auto& c : cases) {
        const Result<Workspace> read = readWorkspace(write("damaged.vsw", c.text));
        ASSERT_FALSE(read.ok()) << c.expected;
        EXPECT_EQ(read.error().number, errnum::TypeMismatch);
        EXPECT_NE(read.error().description.find(c.expected), std::string::npos)
            << read.error().description;
    }
    const Result<Workspace> badLine = readWorkspace(write(
        "line.vsw", std::string(whole).replace(whole.find("NoOfFiles=2"), 11, "NoOfFiles=x")));
    EXPECT_NE(badLine.error().description.find("line 9: NoOfFiles"), std::string::npos)
        << badLine.error().description;

    EXPECT_EQ(readWorkspace(folder / "missing.vsw").error().number, errnum::FileNotFound);
    EXPECT_EQ(writeWorkspace(twoPlots(), folder / "no" / "such.vsw")->number, errnum::FileAccess);

    // A workspace its reader would refuse is not written.
    Workspace many = twoPlots();
    many.files.assign(32768, "/data/run.evm");
    const Status tooMany = writeWorkspace(many, folder / "many.vsw");
    ASSERT_TRUE(tooMany);
    EXPECT_EQ(tooMany->number, errnum::Overflow);
    EXPECT_NE(tooMany->description.find("32768 files are more than the 32,767 a workspace can hold"),
              std::string::npos)
        << tooMany->description;
    EXPECT_FALSE(std::filesystem::exists(folder / "many.vsw"));
}

// Counts that do not match their entries, lines with more fields than their
// key takes and numbers beyond single precision would lose or misread data, or
// be saved as a text that no reader takes.
TEST_F(WorkspaceFile, RefusesWhatWouldBeMisreadOrLostNamingKeyAndLine)
{
    const std::string whole = workspaceText(twoPlots());
    const std::string nul(1, '\0');
    const std::string serie1 = "Serie(1)=1" + nul + "3" + nul + "B";
    const struct {
        std::string text;
        std::string key;  // the line it names begins with this key
        std::string what;
        bool keyFromFile = false;  // quoted as the file writes it
    } cases[] = {
        {replacedOnce(whole, "NoOfFiles=2", "NoOfFiles=1"), "File(2)",
         "is not one of the 1 that NoOfFiles gives", true},
        {replacedOnce(whole, "NoOfFiles=2", "NoOfFiles=-1"), "NoOfFiles", "holds \"-1\", a negative count"},
        {replacedOnce(whole, "NoOfFiles=2", "NoOfFiles=2.4"), "NoOfFiles", "holds \"2.4\", not a whole number"},
        {replacedOnce(whole, "NoOfSeries=2", "NoOfSeries=1"), "Serie(2)",
         "is not one of the 1 that NoOfSeries gives", true},
        {replacedOnce(whole, "NoOfPlots=2", "NoOfPlots=1"), "[PLOT2]", "is not one of the 1 that NoOfPlots gives",
         true},
        {replacedOnce(whole, "0" + nul + "12.5" + nul + "5", "0" + nul + "12.5" + nul + "5.5"), "freqAxis",
         "holds \"5.5\", not a whole number"},
        {replacedOnce(whole, "wing bending" + nul + "255" + nul + "16711680",
                      "wing bending" + nul + "255" + nul + "16711680" + nul + "7"),
         "Serie(1)", "has 10 fields; it takes 9"},
        {replacedOnce(whole, "12.5" + nul + "5", "12.5" + nul + "5" + nul), "freqAxis", "has 5 fields; it takes 4"},
        {replacedOnce(whole, "HeadPos=120.5" + nul + "60", "HeadPos=120.5" + nul + "60" + nul + "0"), "HeadPos",
         "has 3 fields; it takes 2"},
        {replacedOnce(whole, "HeadPos=120.5", "HeadPos=1e39"), "HeadPos", "holds \"1e39\", beyond single precision"},
        {replacedOnce(whole, nul + "450" + nul, nul + "-4e38" + nul), "velAxis",
         "holds \"-4e38\", beyond single precision"},
        // Axes the plot cannot draw, as "Set Scale" refuses them.
        {replacedOnce(whole, nul + "100" + nul + "450" + nul, nul + "750" + nul + "100" + nul), "velAxis",
         "holds a range where the minimum 750 is not below the maximum 100"},
        {replacedOnce(whole, "12.5" + nul + "5", "12.5" + nul + "0"), "freqAxis",
         "holds 0 ticks; an axis takes at least 1"},
        {replacedOnce(whole, "g" + nul + "0" + nul + "0.1", "g" + nul + "-0.2" + nul + "-0.1"), "gAxis",
         "holds a range where the maximum -0.1 is not above 0"},
        {replacedOnce(whole, serie1, "Serie(1)=3" + nul + "3" + nul + "B"), "Serie(1)",
         "names File(3) of a workspace that lists 2 files"},
        {replacedOnce(whole, serie1, "Serie(1)=1" + nul + "0" + nul + "B"), "Serie(1)",
         "names mode 0; modes count from 1"},
        // Counts are kept in 16 bits.
        {replacedOnce(whole, "NoOfFiles=2", "NoOfFiles=60000"), "NoOfFiles",
         "holds \"60000\", more than the 32,767 files a workspace can hold"},
        {replacedOnce(whole, "NoOfSeries=2", "NoOfSeries=40000"), "NoOfSeries",
         "holds \"40000\", more than the 32,767 series a plot can hold"},
        // A line the reader cannot place would drop what it holds.
        {replacedOnce(whole, "Caption=Plot 1", "Caption Plot 1"), "Caption Plot 1",
         "is neither a key line (key=value) nor a section heading", true},
        {replacedOnce(whole, "[PLOT2]", "[PLOT2"), "[PLOT2", "is no section heading [name]", true},
        {replacedOnce(whole, "[PLOT2]", "[PLOT2] second plot"), "[PLOT2] second plot",
         "is no section heading [name]", true},
    };
    for (const auto& c : cases) {
        const std::string key = c.keyFromFile ? "\"" + c.key + "\"" : c.key;
        const std::string expected = "line " + std::to_string(lineOf(c.text, c.key)) + ": " + key + " " + c.what;
        const Result<Workspace> read = readWorkspace(write("damaged.vsw", c.text));
        if (read.ok()) {
            ADD_FAILURE() << "accepted; expected: " << expected;
            continue;
        }
        EXPECT_EQ(read.error().number, errnum::TypeMismatch);
        EXPECT_NE(read.error().description.find(expected), std::string::npos)
            << read.error().description << "\nexpected: " << expected;
    }

    // A key given twice would leave one of its values unread.
    const std::string twice = replacedOnce(whole, "File(2)=", "File(1)=/elsewhere/wing.evm\r\nFile(2)=");
    const Result<Workspace> repeated = readWorkspace(write("twice.vsw", twice));
    ASSERT_FALSE(repeated.ok());
    EXPECT_NE(repeated.error().description.find("line 11: File(1) is given a second time in its section (first "
                                                "on line 10)"),
              std::string::npos)
        << repeated.error().description;

    // An optional key that is absent keeps its default.
    const std::string bare = replacedOnce(whole, "HeadPos=120.5" + nul + "60\r\n", "");
    const Result<Workspace> read = readWorkspace(write("bare.vsw", bare));
    ASSERT_TRUE(read.ok()) << read.error().description;
    EXPECT_FALSE(read.value().plots[0].header.position);
}

// Habits of editors, one at a time: each file reads as the plain one does, and
// a file name keeps the blanks inside it.
TEST_F(WorkspaceFile, HabitsOfEditorsReadAsThePlainFile)
{
    const std::string plain = workspaceText(twoPlots());
    // The key lines, and the section lines when `sectionsToo`, indented by `by`.
    const auto indented = [&plain](const std::string& by, bool sectionsToo) {
        std::string text;
        for (std::size_t at = 0; at < plain.size();) {
            const std::size_t end = plain.find('\n', at) + 1;
            const std::string line = plain.substr(at, end - at);
            const bool key = line.find('=') != std::string::npos && line[0] != '[';
            text += (key || (sectionsToo && line[0] == '[') ? by : "") + line;
            at = end;
        }
        return text;
    };
    const struct {
        const char* name;
        std::string text;
    } habits[] = {
        {"keys indented by blanks", indented("   ", false)},
        {"keys and sections indented by a tab", indented("\t", true)},
        {"blanks after file names",
         replacedOnce(replacedOnce(plain, "wing.evm\r\n", "wing.evm  \r\n"), "fin.ev2\r\n", "fin.ev2 \t\r\n")},
        {"blanks around file names and the sign",
         replacedOnce(replacedOnce(plain, "File(1)=/data/run 1/wing.evm", "File(1) =  /data/run 1/wing.evm "),
                      "File(2)=", "File(2)\t= ")},
        {"section headings with blanks after them or inside the brackets, in any case",
         replacedOnce(replacedOnce(replacedOnce(plain, "[PLOT1]", "[ Plot1 ] \t"), "[PLOTS]", "[Plots]  "),
                      "[MODAL EVOLUTION FILES]", "[ Modal Evolution Files]")},
        {"notes and empty lines", "; written by hand\r\n\r\n" + replacedOnce(plain, "[PLOTS]", "; the plots\r\n  \r\n[PLOTS]")},
    };
    ASSERT_EQ(twoPlots().files.at(0), "/data/run 1/wing.evm");
    for (const auto& habit : habits) {
        SCOPED_TRACE(habit.name);
        ASSERT_NE(habit.text, plain);
        const Result<Workspace> read = readWorkspace(write("habit.vsw", habit.text));
        EXPECT_TRUE(read.ok()) << read.error().description;
        if (read.ok()) {
            EXPECT_EQ(read.value().files, twoPlots().files);
            EXPECT_EQ(workspaceText(read.value()), replacedOnce(plain, "engineer", ""));
        }
    }
}
