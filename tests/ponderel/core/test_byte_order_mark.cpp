// Files saved by a Windows editor start with a UTF-8 byte-order mark: the
// mesh, the bay table and the distribution file read as they do without it.

#include <string>

#include <gtest/gtest.h>

#include "ponderel/core/bay_table_reader.h"
#include "ponderel/core/distribution_file.h"
#include "ponderel/core/fem_mesh_reader.h"
#include "tests/ponderel/core/ponderel_test_files.h"
#include "tests/support/recording_ui.h"

using namespace ponderel;
using ponderel_test::fixture;
using ponderel_test::slurp;

namespace {

class ByteOrderMark : public ponderel_test::ScratchFolder {
protected:
    std::filesystem::path marked(const std::filesystem::path& file)
    {
        return this->file("marked_" + file.filename().string(), "\xEF\xBB\xBF" + slurp(file));
    }
};

}  // namespace

TEST_F(ByteOrderMark, MeshBayTableAndDistributionReadAsWithoutIt)
{
    const std::filesystem::path examples =
        std::filesystem::path(FIXTURES_DIR).parent_path().parent_path() / "examples" / "ponderel";
    testing_support::RecordingUi ui;
    MassModel plain, withMark;
    plain.ui = withMark.ui = &ui;
    // The mesh's first GRID comes right after its comment lines; the bay table's
    // first bay is its first line.
    ASSERT_TRUE(readFemMesh(plain, examples / "wing_mesh.dat"));
    ASSERT_TRUE(readFemMesh(withMark, marked(examples / "wing_mesh.dat")));
    ASSERT_EQ(withMark.grids().size(), 25u);
    EXPECT_EQ(withMark.grids().front().id, 1001);
    ASSERT_TRUE(readBayTable(plain, examples / "wing_bays.dat", BayComponent::Wing));
    ASSERT_TRUE(readBayTable(withMark, marked(examples / "wing_bays.dat"), BayComponent::Wing));
    ASSERT_EQ(withMark.bays.size(), 2u);
    EXPECT_EQ(withMark.bays[0].id, 1);
    EXPECT_EQ(withMark.bays[0].description, plain.bays[0].description);
    EXPECT_EQ(withMark.bays[0].mass, 120.0f);
    EXPECT_EQ(withMark.bays[0].izz, plain.bays[0].izz);
    EXPECT_TRUE(ui.messages.empty());

    MassModel plate, plateWithMark;
    plate.ui = plateWithMark.ui = &ui;
    for (MassModel* m : {&plate, &plateWithMark}) {
        ASSERT_TRUE(readFemMesh(*m, fixture("plate_mesh.dat")));
        ASSERT_TRUE(readBayTable(*m, fixture("plate_bays.dat"), BayComponent::Wing));
    }
    ASSERT_TRUE(readPreviousResult(plate, fixture("plate_wing_distribution.dat"), kDefaultRightSideOffset));
    ASSERT_TRUE(
        readPreviousResult(plateWithMark, marked(fixture("plate_wing_distribution.dat")), kDefaultRightSideOffset));
    ASSERT_EQ(plateWithMark.bays[0].gridMasses.size(), plate.bays[0].gridMasses.size());
    for (std::size_t i = 0; i < plate.bays[0].gridMasses.size(); ++i) {
        EXPECT_EQ(plateWithMark.bays[0].gridMasses[i].gridId, plate.bays[0].gridMasses[i].gridId);
        EXPECT_EQ(plateWithMark.bays[0].gridMasses[i].mass, plate.bays[0].gridMasses[i].mass);
    }
}
