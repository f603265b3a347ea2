#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/recording_ui.h"
#include "tests/vibrascan/app/data/temp_folder.h"
#include "vibrascan/app/data/open_evolutions.h"
#include "vibrascan/app/data/workspace_file.h"
#include "vibrascan/app/data/workspace_series.h"

using namespace vibrascan;
using namespace vibrascan_test;
namespace fs = std::filesystem;

namespace {

class WorkspaceSeriesBinding : public TempFolder {
protected:
    fs::path copyOf(const std::string& name, const std::string& subfolder)
    {
        fs::create_directories(folder / subfolder);
        fs::copy_file(fixtures / name, folder / subfolder / name);
        return folder / subfolder / name;
    }
    void load(const fs::path& file)
    {
        OpenEvols(evolutions, {file}, ui, [](std::string_view) {});
    }
    // Where the files of a workspace saved in folder a are looked for.
    std::vector<fs::path> lookedFor(const Workspace& workspace) const
    {
        std::vector<fs::path> files;
        for (const std::string& name : workspace.files)
            files.push_back(listedFile(folder / "a" / "plots.vsw", name));
        return files;
    }
    std::vector<std::shared_ptr<EVM>> listed(const Workspace& workspace) const
    {
        std::vector<std::shared_ptr<EVM>> evolutions;
        for (const fs::path& file : lookedFor(workspace))
            evolutions.push_back(loadedEvolutionOf(file, this->evolutions));
        return evolutions;
    }
    WorkspaceModes modesOf(const Workspace& workspace) const
    {
        return workspaceModes(workspace, lookedFor(workspace), listed(workspace));
    }

    EvolutionCollection evolutions;
    testing_support::RecordingUi ui;
};

WorkspaceSeries series(std::int32_t file, std::int16_t mode)
{
    WorkspaceSeries s;
    s.evolution = file;
    s.mode = mode;
    return s;
}

}  // namespace

// The workspace's list, not the order of loading, says which evolution a
// series shows.
TEST_F(WorkspaceSeriesBinding, SeriesFindTheEvolutionsTheirWorkspaceLists)
{
    const fs::path evm = copyOf("three_modes.evm", "a");
    const fs::path ev2 = copyOf("current.ev2", "a");
    load(ev2);
    load(copyOf("old_layout.ev2", "b"));
    load(folder / "a" / "." / "three_modes.evm");
    Workspace workspace;
    workspace.files = {evm.string(), ev2.string()};
    workspace.plots.resize(2);
    workspace.plots[0].series = {series(1, 3), series(2, 1)};
    workspace.plots[1].series = {series(2, 2)};

    const WorkspaceModes bound = modesOf(workspace);
    EXPECT_TRUE(bound.leftOut.empty());
    const auto& loaded = evolutions.items();  // current.ev2, old_layout.ev2, three_modes.evm
    ASSERT_EQ(bound.plots.size(), 2u);
    EXPECT_EQ(bound.plots[0], (std::vector<std::shared_ptr<AeMode>>{loaded[2]->Modes[2], loaded[0]->Modes[0]}));
    EXPECT_EQ(bound.plots[1], (std::vector<std::shared_ptr<AeMode>>{loaded[0]->Modes[1]}));
}

// A file that is missing, or whose name another file holds, and a mode its
// evolution lacks leave out their own series only. A file listed without its
// folder is named where it was looked for: beside the workspace.
TEST_F(WorkspaceSeriesBinding, SeriesThatFindNoModeAreLeftOutSayingWhy)
{
    const fs::path evm = copyOf("three_modes.evm", "a");
    const fs::path otherEv2 = copyOf("current.ev2", "other");
    load(evm);
    load(otherEv2);
    Workspace workspace;
    const std::string missing = (folder / "gone" / "wing.evm").string();
    const std::string sameName = (folder / "a" / "current.ev2").string();
    workspace.files = {missing, evm.string(), "current.ev2"};
    workspace.plots.resize(1);
    workspace.plots[0].series = {series(1, 1), series(2, 1), series(3, 1), series(2, 9)};

    const std::vector<std::shared_ptr<EVM>> evolutions = listed(workspace);
    EXPECT_EQ(evolutions[2], nullptr) << "another file of that name is loaded";
    const WorkspaceModes bound = modesOf(workspace);
    EXPECT_EQ(bound.plots[0],
              (std::vector<std::shared_ptr<AeMode>>{nullptr, this->evolutions.items()[0]->Modes[0], nullptr, nullptr}));
    EXPECT_EQ(bound.leftOut, (std::vector<std::string>{
                                 "PLOT1, Serie(1): File(1) \"" + missing + "\" is not loaded.",
                                 "PLOT1, Serie(3): File(3) \"" + sameName + "\" is not loaded.",
                                 "PLOT1, Serie(4): \"three_modes.evm\" has no mode 9.",
                             }));
}

// A workspace holds its file names as text. The Windows program wrote
// "Höhe.ev2" in its code page (the byte 0xF6), our own saving in UTF-8; a
// copy from Windows keeps that byte in the file's name on disk, a converting
// copy makes it UTF-8. Each workspace finds the file either way.
TEST_F(WorkspaceSeriesBinding, AListedNameFindsItsFileWhicheverBytesNameItOnDisk)
{
    const std::string nul(1, '\0');
    const struct {
        const char* name;
        std::string inWorkspace;
    } workspaces[] = {{"workspace in the code page", "H\xF6he.ev2"}, {"workspace in UTF-8", "H\xC3\xB6he.ev2"}};
    const struct {
        const char* name;
        std::string onDisk;
    } disks[] = {{"name on disk in the code page's bytes", "H\xF6he.ev2"},
                 {"name on disk in UTF-8", "H\xC3\xB6he.ev2"}};
    for (const auto& disk : disks) {
        for (const auto& w : workspaces) {
            SCOPED_TRACE(std::string(disk.name) + ", " + w.name);
            fs::remove_all(folder / "a");
            fs::create_directories(folder / "a");
            fs::copy_file(fixtures / "current.ev2", folder / "a" / disk.onDisk);
            const fs::path file =
                write("a/plots.vsw", "[MODAL EVOLUTION FILES]\r\nNoOfFiles=1\r\nFile(1)=" + w.inWorkspace +
                                         "\r\n\r\n[PLOTS]\r\nNoOfPlots=1\r\n\r\n[PLOT1]\r\n"
                                         "velAxis=V" + nul + "0" + nul + "700" + nul + "7\r\n"
                                         "freqAxis=f" + nul + "0" + nul + "20" + nul + "5\r\n"
                                         "gAxis=g" + nul + "0" + nul + "0.1" + nul + "4\r\n"
                                         "NoOfSeries=1\r\nSerie(1)=1" + nul + "2" + nul + nul + "8" + nul + "1" +
                                         nul + "0" + nul + nul + "255" + nul + "0\r\n");
            const Result<Workspace> read = readWorkspace(file);
            ASSERT_TRUE(read.ok()) << read.error().description;
            EXPECT_EQ(read.value().files, std::vector<std::string>{"H\xC3\xB6he.ev2"});
            evolutions = {};
            for (const fs::path& listedPath : lookedFor(read.value()))
                load(listedPath);
            const WorkspaceModes bound = modesOf(read.value());
            EXPECT_TRUE(bound.leftOut.empty()) << (bound.leftOut.empty() ? "" : bound.leftOut[0]);
            ASSERT_EQ(evolutions.size(), 1u);
            EXPECT_EQ(evolutions.items()[0]->Name, "H\xC3\xB6he.ev2");
            EXPECT_EQ(bound.plots.at(0), (std::vector<std::shared_ptr<AeMode>>{evolutions.items()[0]->Modes[1]}));
        }
    }
}

// Thirty missing files leave thirty series out: the message names the first
// five and counts the others.
TEST(LeftOutMessage, NamesTheFirstFiveSeriesAndCountsTheOthers)
{
    std::vector<std::string> leftOut;
    for (int j = 1; j <= 30; ++j)
        leftOut.push_back("PLOT1, Serie(" + std::to_string(j) + "): File(" + std::to_string(j) + ") is not loaded.");
    const std::string heading = "These series of the workspace were left out:";
    EXPECT_EQ(leftOutMessage({leftOut.begin(), leftOut.begin() + 5}),
              heading + "\n" + leftOut[0] + "\n" + leftOut[1] + "\n" + leftOut[2] + "\n" + leftOut[3] + "\n" +
                  leftOut[4]);
    EXPECT_EQ(leftOutMessage(leftOut), heading + "\n" + leftOut[0] + "\n" + leftOut[1] + "\n" + leftOut[2] + "\n" +
                                           leftOut[3] + "\n" + leftOut[4] + "\nand 25 more.");
}
