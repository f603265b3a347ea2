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
}
