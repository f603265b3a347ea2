// Names of files that files hold, as a copy from Windows leaves them on disk.

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/deck_text.h"
#include "tests/support/temp_folder.h"

using namespace common;
namespace fs = std::filesystem;

namespace {

using FileNames = testing_support::TempFolderTest;

}  // namespace

// A deck a Windows editor saved names its INCLUDE file "Höhe.bdf" in its code
// page, and one saved in UTF-8 in UTF-8. The file opens whether its name on
// disk holds the code page's byte (copied as it was) or UTF-8 (a converting
// copy), and a missing one is named by its characters.
TEST_F(FileNames, AnIncludedFileOpensWhicheverBytesNameItOnDisk)
{
    const struct {
        const char* name;
        std::string include;
    } decks[] = {{"deck in the code page", "INCLUDE 'H\xF6he.bdf'\n$ \xB0\n"},
                 {"deck in UTF-8", "INCLUDE 'H\xC3\xB6he.bdf'\n$ \xC2\xB0\n"}};
    const struct {
        const char* name;
        std::string onDisk;
    } disks[] = {{"name on disk in the code page's bytes", "H\xF6he.bdf"},
                 {"name on disk in UTF-8", "H\xC3\xB6he.bdf"}};
    for (const auto& disk : disks) {
        for (const auto& deck : decks) {
            SCOPED_TRACE(std::string(disk.name) + ", " + deck.name);
            fs::remove_all(folder / "d");
            fs::create_directories(folder / "d");
            write("d/" + disk.onDisk, "GRID    1\n");
            const fs::path main = write("d/main.bdf", deck.include);
            DeckText text;
            std::string error;
            ASSERT_TRUE(readDeckText(main, text, error)) << error;
            ASSERT_EQ(text.files.size(), 2u);
            EXPECT_EQ(text.files[1], folder / "d" / disk.onDisk);
            EXPECT_NE(std::find(text.lines.begin(), text.lines.end(), "GRID    1"), text.lines.end());
        }
    }
    fs::remove_all(folder / "d");
    fs::create_directories(folder / "d");
    DeckText text;
    std::string error;
    EXPECT_FALSE(readDeckText(write("d/main.bdf", decks[0].include), text, error));
    EXPECT_NE(error.find((folder / "d" / "H\xC3\xB6he.bdf").string()), std::string::npos) << error;
}
