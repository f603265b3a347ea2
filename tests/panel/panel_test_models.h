#pragma once
// Small panel models built straight from nodes and corner lists, and the
// helpers to read generated or fixture meshes, for the panel-method tests.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/core_ui.h"
#include "model/aero_model_data.h"
#include "panel/panel_run.h"
#include "panel/panel_geometry.h"
#include "panel/solver_arrays.h"
#include "panel/surface_mesh_reader.h"
#include "panel/wake_row_geometry.h"
#include "tests/support/panel_mesh_generator.h"

namespace panel_tests {

using aero::Vector3;

inline std::filesystem::path fixture(const std::string& name)
{
    return std::filesystem::path(FIXTURES_DIR) / "panel" / name;
}

// A model of the given nodes (physical positions; scaled with the model's beta)
// and panels (corner indices), with its geometry computed.
inline void buildModel(aero::AeroModelData& model, const std::vector<Vector3>& positions,
                       const std::vector<std::array<std::uint32_t, 4>>& corners, float beta = 1.0f)
{
    model.beta = beta;
    model.nodes.clear();
    for (const Vector3& p : positions) {
        aero::PanelNode node;
        node.position = p;
        node.scaledPosition = {p[0], static_cast<double>(beta) * p[1], static_cast<double>(beta) * p[2]};
        model.nodes.push_back(node);
    }
    model.panels.clear();
    for (std::size_t k = 0; k < corners.size(); ++k) {
        aero::BodyPanel panel;
        panel.eid = static_cast<std::uint32_t>(k + 1);
        panel.pid = 1;
        panel.node = corners[k];
        model.panels.push_back(panel);
    }
    model.wakeRow.clear();
    model.shedWake.clear();
    model.wakeNodes.clear();
    aero::computePanelGeometry(model);
}

// Reads generated mesh text into the model; fails the test when it is refused.
inline void readMesh(aero::AeroModelData& model, const std::string& name, const std::string& text,
                     const aero::SurfaceMeshNeeds& needs = {})
{
    ASSERT_TRUE(aero::readSurfaceMesh(model, testing_support::writePanelMesh(name, text), needs)) << name;
}

// A small rectangular wing with its wake row, thick or a thin sheet, with
// solver arrays sized for a 3-D or 2-D run and current wake-row geometry.
inline void readSmallWing(aero::AeroModelData& model, bool threeD)
{
    testing_support::WingMeshOptions options;
    options.chordPanels = 4;
    options.spanPanels = 3;
    options.wakeLength = 2.0;
    if (!threeD)
        options.thickness = 0.0;
    readMesh(model, threeD ? "small_wing.dat" : "small_sheet.dat", testing_support::wingMesh(options).text);
    ASSERT_TRUE(aero::sizePanelSolverArrays(model, threeD));
    aero::updateWakeRowGeometry(model);
}

inline void expectVector(const Vector3& actual, const Vector3& expected, double tolerance)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[k], expected[k], tolerance) << "component " << k;
}

// Every node's scaled copy is (x, beta y, beta z) of its physical position.
inline void expectScaledCopies(const std::vector<aero::PanelNode>& nodes, float beta, double tolerance = 1e-12)
{
    const double b = beta;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const Vector3& p = nodes[k].position;
        SCOPED_TRACE("node " + std::to_string(k));
        expectVector(nodes[k].scaledPosition, {p[0], b * p[1], b * p[2]}, tolerance);
    }
}

// Keeps every line of a run with the time stamps taken off.
class HistoryLog : public common::RunLog {
public:
    void append(const std::string& line) override
    {
        const bool stamped = line.size() > 9 && line[0] == ' ' && line[3] == ':' && line[6] == ':';
        lines.push_back(stamped ? line.substr(9) : line);
    }

    long count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }

    std::vector<std::string> lines;
};

// The tab's radio buttons: 3-D or 2-D, "Prescribed " or "Free Free".
inline aero::DataBankChoices runChoices(bool threeD, bool prescribed)
{
    aero::DataBankChoices c;
    c.panel3D = threeD;
    c.panel2D = !threeD;
    c.prescribed = prescribed;
    c.freeFree = !prescribed;
    return c;
}

}  // namespace panel_tests
