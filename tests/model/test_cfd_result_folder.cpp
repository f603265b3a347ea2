#include <filesystem>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/cfd_result_folder.h"
#include "tests/model/cfd_test_files.h"
#include "tests/support/recording_ui.h"

using namespace aero;

TEST(CfdResultFolder, ListsTheFilesSortedAndLeavesFoldersOut)
{
    testing_support::ScratchFolder folder;
    for (const char* name : {"alfa4.dat", "Alfa0.dat", "alfa2.dat", "notes"})
        folder.write(name, "x\n");
    std::filesystem::create_directory(folder.path() / "older");
    std::filesystem::permissions(folder.path() / "notes", std::filesystem::perms::owner_read);
    AeroModelData model;
    testing_support::RecordingUi ui;
    model.ui = &ui;
    std::vector<std::string> names = {"kept"};
    ASSERT_TRUE(listCfdResultFiles(model, folder.path(), names));
    EXPECT_EQ(names, (std::vector<std::string>{"Alfa0.dat", "alfa2.dat", "alfa4.dat", "notes"}));

    names = {"kept"};
    EXPECT_FALSE(listCfdResultFiles(model, folder.path() / "missing", names));
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("missing"), std::string::npos);
}
