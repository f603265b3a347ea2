// Files saved by a Windows editor start with a UTF-8 byte-order mark: every
// reader of vavivozavev takes such a file as it takes the file without it.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/aero_model_data.h"
#include "model/aero_model_file.h"
#include "model/cfd_surface.h"
#include "model/components.h"
#include "model/output4_readers.h"
#include "model/punch_modes.h"
#include "model/reference_files.h"
#include "panel/surface_mesh_reader.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_folder.h"

using namespace aero;
namespace fs = std::filesystem;

namespace {

const fs::path examples = fs::path(FIXTURES_DIR).parent_path().parent_path() / "examples" / "vavivozavev";

// What a reader read, as numbers: counts and the first and last records.
using Digest = std::vector<double>;

struct Reader {
    const char* name;
    fs::path file;
    std::function<bool(AeroModelData&, const fs::path&)> read;
    std::function<Digest(const AeroModelData&)> digest;
};

template <class T, class Fields>
Digest endsOf(const std::vector<T>& items, Fields fields)
{
    Digest d{double(items.size())};
    if (!items.empty())
        for (const T* item : {&items.front(), &items.back()})
            for (double v : fields(*item))
                d.push_back(v);
    return d;
}

Digest stations(const std::vector<StationValue>& curve)
{
    return endsOf(curve, [](const StationValue& s) { return Digest{s.station, s.value}; });
}

class ByteOrderMark : public testing_support::TempFolderTest {
protected:
    // The example aircraft with its GRIDs, the wing chosen.
    AeroModelData exampleAircraft()
    {
        AeroModelData model;
        model.ui = &ui;
        EXPECT_TRUE(readAeroModelFile(model, examples / "aero_model.dat"));
        EXPECT_TRUE(readGridPoints(model, examples / "aero_model.dat"));
        model.selectedComponent = component::Wing;
        return model;
    }

    // The file without its leading comment lines, so that the mark stands
    // before a line the reader needs, as plain text and with the mark.
    std::pair<fs::path, fs::path> plainAndMarked(const fs::path& file)
    {
        std::string text = read(file);
        while (text.starts_with("$ ") || text.starts_with("$\n") || text.starts_with("$\r\n"))
            text.erase(0, text.find('\n') + 1);
        const fs::path plain = folder / ("plain_" + file.filename().string());
        const fs::path marked = folder / ("marked_" + file.filename().string());
        std::ofstream(plain, std::ios::binary) << text;
        std::ofstream(marked, std::ios::binary) << "\xEF\xBB\xBF" << text;
        return {plain, marked};
    }

    testing_support::RecordingUi ui;
};

}  // namespace

TEST_F(ByteOrderMark, EveryReaderTakesTheFileAsWithoutIt)
{
    const fs::path aic = folder / "aic.op4";
    // A steady AIC: the real parts of a complex matrix, row i in record i.
    std::ofstream(aic, std::ios::binary) << "       2       2       1       4AIC     1P,5E16.9\n"
                                            "       1       1       4\n"
                                            " 1.500000000E+00 0.000000000E+00-2.500000000E-01 0.000000000E+00\n"
                                            "       2       1       4\n"
                                            " 7.500000000E-01 0.000000000E+00 2.000000000E+00 0.000000000E+00\n"
                                            "       3       1       1\n"
                                            " 1.000000000E+00\n";
    const Reader readers[] = {
        {"model file", examples / "aero_model.dat",
         [](AeroModelData& m, const fs::path& p) { return readAeroModelFile(m, p) && readGridPoints(m, p); },
         [](const AeroModelData& m) {
             Digest d = endsOf(m.caero1Cards, [](const Caero1Card& c) { return Digest{double(c.eid), c.x1, c.x43}; });
             for (double v : endsOf(m.grids, [](const GridPoint& g) { return Digest{double(g.id), g.x, g.z}; }))
                 d.push_back(v);
             d.push_back(double(m.boxes.size()));
             return d;
         }},
        {"punch file", examples / "modes.pch", readPunchModes,
         [](const AeroModelData& m) {
             Digest d{double(m.modeShapes.size())};
             for (const auto& mode : m.modeShapes)
                 for (double v :
                      endsOf(mode, [](const ModeGridDisplacement& g) { return Digest{double(g.gridId), g.t3}; }))
                     d.push_back(v);
             return d;
         }},
        {"OUTPUT4 ASCII", aic,
         [](AeroModelData& m, const fs::path& p) {
             m.boxes.resize(2);
             return readAicOp4Ascii(m, p);
         },
         [](const AeroModelData& m) {
             return Digest{double(m.aic.rows()), m.aic[0][0], m.aic[0][1], m.aic[1][0], m.aic[1][1]};
         }},
        {"tunnel pressures", examples / "wing_CP.dat", readTunnelPressures,
         [](const AeroModelData& m) {
             return endsOf(m.tunnelPoints[0], [](const TunnelPoint& t) { return Digest{t.x, t.y, t.value}; });
         }},
        {"spanwise CL", examples / "wing_CL.dat", readSpanClFile,
         [](const AeroModelData& m) { return stations(m.refClCurves[0]); }},
        {"spanwise XCP", examples / "wing_XCA.dat", readSpanXcpFile,
         [](const AeroModelData& m) { return stations(m.refXcpCurves[0]); }},
        {"CFD surface", examples / "cfd" / "wing_surface.dat",
         [](AeroModelData& m, const fs::path& p) { return readCfdSurface(m, p, {"left wing"}); },
         [](const AeroModelData& m) {
             return endsOf(m.cfdTriangles, [](const CfdTriangle& t) { return Digest{t.p1[0], t.p2[1], t.p3[2]}; });
         }},
        {"panel mesh", examples / "panel" / "small_wing.dat",
         [](AeroModelData& m, const fs::path& p) { return readSurfaceMesh(m, p).read; },
         [](const AeroModelData& m) {
             return Digest{double(m.panels.size()), double(m.nodes.size()), double(m.nodes.back().id),
                           m.nodes.back().position[0], double(m.panelCord2rCards.size())};
         }},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.name);
        const auto [plainFile, markedFile] = plainAndMarked(r.file);
        AeroModelData plain = exampleAircraft(), marked = exampleAircraft();
        ui.messages.clear();
        ASSERT_TRUE(r.read(plain, plainFile));
        const std::size_t plainMessages = ui.messages.size();
        const bool read = r.read(marked, markedFile);
        EXPECT_TRUE(read) << (ui.messages.empty() ? "" : ui.messages.back().text);
        if (!read)
            continue;
        EXPECT_EQ(ui.messages.size(), 2 * plainMessages);
        const Digest expected = r.digest(plain);
        EXPECT_GT(expected.size(), 1u);
        EXPECT_EQ(r.digest(marked), expected);
    }
}
