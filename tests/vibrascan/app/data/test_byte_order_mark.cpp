// Files saved by a Windows editor start with a UTF-8 byte-order mark: the
// evolutions, the aircraft information and the workspace read as they do
// without it.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/vibrascan/app/data/load_evolution.h"
#include "tests/vibrascan/app/data/temp_folder.h"
#include "vibrascan/app/data/airplane_info.h"
#include "vibrascan/app/data/workspace_file.h"

using namespace vibrascan;
namespace fs = std::filesystem;

namespace {

const fs::path examples = fs::path(FIXTURES_DIR).parent_path().parent_path() / "examples" / "vibrascan";

class ByteOrderMark : public vibrascan_test::TempFolder {
protected:
    fs::path marked(const fs::path& file) { return write(file.filename().string(), "\xEF\xBB\xBF" + read(file)); }
};

}  // namespace

TEST_F(ByteOrderMark, EvolutionsAircraftAndWorkspaceReadAsWithoutIt)
{
    for (const char* name : {"tp100_sym_hf.evm", "tp100_sym_lf_old.ev2", "tp100_sym_hf_soft_aileron.ev2"}) {
        SCOPED_TRACE(name);
        const vibrascan_test::Loaded plain = vibrascan_test::load(examples / name);
        ASSERT_FALSE(plain.status);
        const vibrascan_test::Loaded withMark = vibrascan_test::load(marked(examples / name));
        ASSERT_FALSE(withMark.status) << withMark.status->description;
        EXPECT_EQ(withMark.evm->Param.Mach, plain.evm->Param.Mach);
        EXPECT_EQ(withMark.evm->Param.Mass, plain.evm->Param.Mass);
        ASSERT_EQ(withMark.evm->Modes.size(), plain.evm->Modes.size());
        EXPECT_EQ(withMark.evm->Modes[0]->Points.front().speed, plain.evm->Modes[0]->Points.front().speed);
        EXPECT_EQ(withMark.evm->Modes[0]->Points.front().G, plain.evm->Modes[0]->Points.front().G);
    }

    AirplaneInfo plain, withMark;
    plain.Filename = (examples / "Vibrascan.inp").string();
    withMark.Filename = marked(examples / "Vibrascan.inp").string();
    ASSERT_FALSE(plain.Create());
    ASSERT_FALSE(withMark.Create());
    EXPECT_EQ(withMark.VLTag, plain.VLTag);
    EXPECT_EQ(withMark.MassConfs.size(), plain.MassConfs.size());
    EXPECT_EQ(withMark.FlutterMechs.size(), plain.FlutterMechs.size());
    EXPECT_EQ(withMark.FlutterEnvs.size(), plain.FlutterEnvs.size());

    // The workspace's first section holds its description and dates, which a
    // save would otherwise lose.
    const Result<Workspace> workspace = readWorkspace(marked(examples / "tp100_flutter.vsw"));
    ASSERT_TRUE(workspace.ok()) << workspace.error().description;
    EXPECT_EQ(workspace.value().created, "14-Dec-2026 13:59:43");
    EXPECT_NE(workspace.value().description.find("TP-100 symmetric flutter"), std::string::npos);
    EXPECT_EQ(workspace.value().files.size(), 3u);
}
