#pragma once
// Surface meshes of the panel method for tests and benchmarks, written as the
// bulk-data text the mesh reader takes: GRID points in large field, elements
// and coordinate systems in small field.
//
// - a closed body of revolution about the x axis (sphere, prolate spheroid),
//   rings of quadrilaterals between a triangle fan at each pole;
// - a closed rectangular wing of symmetric section with flat tip caps and a
//   wake row (CQUAD4 cards of PID 20) behind its trailing edge;
// - a thin flat wing with a wake row, for the 2-D vortex-ring method.
//
// Every body is numbered so that its normals point outward (into the flow for
// the thin wing: +z) and every quadrilateral has its upstream edge as edge 1-2.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "common/atomic_file.h"
#include "common/text_format.h"

namespace testing_support {

struct PanelMeshText {
    std::string text;
    std::size_t bodyPanels = 0;
    std::size_t wakePanels = 0;
};

namespace panel_mesh_detail {

inline std::string smallInt(long value)
{
    return common::cformat("%8ld", value);
}

inline std::string smallReal(double value)
{
    return common::fitReal(value, 8, 4);
}

class MeshWriter {
public:
    // Adds a GRID point and returns its id.
    long grid(double x, double y, double z)
    {
        const long id = nextGrid_++;
        out_.text += "GRID*   " + large(std::to_string(id)) + large("") + large(common::fitReal(x, 16, 9)) +
                     large(common::fitReal(y, 16, 9)) + "\n*       " + large(common::fitReal(z, 16, 9)) + "\n";
        return id;
    }

    void quad(long pid, long g1, long g2, long g3, long g4)
    {
        out_.text += "CQUAD4  " + smallInt(nextElement_++) + smallInt(pid) + smallInt(g1) + smallInt(g2) +
                     smallInt(g3) + smallInt(g4) + "\n";
        ++(pid == wakePid ? out_.wakePanels : out_.bodyPanels);
    }

    void triangle(long pid, long g1, long g2, long g3)
    {
        out_.text += "CTRIA3  " + smallInt(nextElement_++) + smallInt(pid) + smallInt(g1) + smallInt(g2) +
                     smallInt(g3) + "\n";
        ++out_.bodyPanels;
    }

    void cord2r(long cid, const double a[3], const double b[3], const double c[3])
    {
        out_.text += "CORD2R  " + smallInt(cid) + smallInt(0);
        for (int k = 0; k < 3; ++k)
            out_.text += smallReal(a[k]);
        for (int k = 0; k < 3; ++k)
            out_.text += smallReal(b[k]);
        out_.text += "\n        ";
        for (int k = 0; k < 3; ++k)
            out_.text += smallReal(c[k]);
        out_.text += "\n";
    }

    void comment(const std::string& text) { out_.text += "$ " + text + "\n"; }

    PanelMeshText take() { return std::move(out_); }

    static constexpr long wakePid = 20;
    static constexpr long bodyPid = 1;

private:
    static std::string large(const std::string& field)
    {
        std::string text(16 - std::min<std::size_t>(field.size(), 16), ' ');
        return text + field;
    }

    PanelMeshText out_;
    long nextGrid_ = 1;
    long nextElement_ = 1;
};

// Half thickness of the symmetric four-digit section with a closed trailing
// edge, at x / chord = s.
inline double halfThickness(double thickness, double s)
{
    return 5.0 * thickness *
           (0.2969 * std::sqrt(s) - 0.1260 * s - 0.3516 * s * s + 0.2843 * s * s * s - 0.1036 * s * s * s * s);
}

}  // namespace panel_mesh_detail

// A body of revolution about the x axis from x = -a to x = a, of radius
// b sin(theta) at x = -a cos(theta): `rings` divisions of theta (uniform, so
// denser towards both ends) and `around` divisions of the azimuth.
inline PanelMeshText bodyOfRevolutionMesh(int rings, int around, double a, double b)
{
    if (rings < 3 || around < 3)
        throw std::invalid_argument("a body of revolution needs at least 3 x 3 divisions");
    using panel_mesh_detail::MeshWriter;
    MeshWriter mesh;
    mesh.comment("body of revolution, " + std::to_string(rings) + " x " + std::to_string(around));
    const long nose = mesh.grid(-a, 0.0, 0.0);
    const long tail = mesh.grid(a, 0.0, 0.0);
    std::vector<std::vector<long>> ring(static_cast<std::size_t>(rings));
    for (int i = 1; i < rings; ++i) {
        const double theta = std::numbers::pi * i / rings;
        for (int j = 0; j < around; ++j) {
            const double phi = 2.0 * std::numbers::pi * j / around;
            ring[i].push_back(mesh.grid(-a * std::cos(theta), b * std::sin(theta) * std::cos(phi),
                                        b * std::sin(theta) * std::sin(phi)));
        }
    }
    for (int j = 0; j < around; ++j) {
        const int next = (j + 1) % around;
        mesh.triangle(MeshWriter::bodyPid, nose, ring[1][j], ring[1][next]);
        for (int i = 1; i + 1 < rings; ++i)
            mesh.quad(MeshWriter::bodyPid, ring[i][next], ring[i][j], ring[i + 1][j], ring[i + 1][next]);
        mesh.triangle(MeshWriter::bodyPid, tail, ring[rings - 1][next], ring[rings - 1][j]);
    }
    return mesh.take();
}

struct WingMeshOptions {
    double span = 6.0;
    double chord = 1.0;
    double thickness = 0.12;   // of the chord; 0 gives the thin flat wing
    int chordPanels = 10;      // per surface, cosine spaced
    int spanPanels = 12;
    double wakeLength = 50.0;  // of the wake-row elements, in chords
    bool reversedWake = false; // wake elements numbered against their trailing-edge panels
    bool fin = false;          // turned about the x axis: span along z, upper surface towards +y
};

// A rectangular wing in the x-y plane, leading edge on x = 0 from y = -span/2
// to span/2, with one wake-row element per spanwise strip. With thickness it is
// closed by flat tip caps; without it is a single sheet with normals up. As a
// fin, the same wing stands in the x-z plane.
inline PanelMeshText wingMesh(const WingMeshOptions& o)
{
    using panel_mesh_detail::MeshWriter;
    MeshWriter mesh;
    mesh.comment("rectangular wing");
    const double origin[3] = {0.25 * o.chord, 0.0, 0.0};
    const double zAxis[3] = {0.25 * o.chord, 0.0, 1.0};
    const double xzPoint[3] = {1.0 + 0.25 * o.chord, 0.0, 0.0};
    mesh.cord2r(100, origin, zAxis, xzPoint);
    const int nc = o.chordPanels, ns = o.spanPanels;
    const bool thick = o.thickness > 0.0;
    std::vector<double> x(static_cast<std::size_t>(nc + 1));
    for (int k = 0; k <= nc; ++k)
        x[k] = 0.5 * (1.0 - std::cos(std::numbers::pi * k / nc));
    // upper[j][k] and lower[j][k], k = 0 the leading edge, k = nc the trailing
    // edge, both shared by the two surfaces.
    std::vector<std::vector<long>> upper(ns + 1), lower(ns + 1);
    std::vector<long> wake(ns + 1);
    auto grid = [&](double px, double py, double pz) {
        return o.fin ? mesh.grid(px, pz, -py) : mesh.grid(px, py, pz);
    };
    for (int j = 0; j <= ns; ++j) {
        const double y = -o.span / 2.0 + o.span * j / ns;
        for (int k = 0; k <= nc; ++k) {
            const double z = panel_mesh_detail::halfThickness(o.thickness, x[k]) * o.chord;
            upper[j].push_back(grid(x[k] * o.chord, y, z));
            const bool shared = !thick || k == 0 || k == nc;
            lower[j].push_back(shared ? upper[j].back() : grid(x[k] * o.chord, y, -z));
        }
        wake[j] = grid(o.chord * (1.0 + o.wakeLength), y, 0.0);
    }
    for (int j = 0; j < ns; ++j) {
        for (int k = 0; k < nc; ++k) {
            mesh.quad(MeshWriter::bodyPid, upper[j][k], upper[j + 1][k], upper[j + 1][k + 1], upper[j][k + 1]);
            if (thick)
                mesh.quad(MeshWriter::bodyPid, lower[j + 1][k], lower[j][k], lower[j][k + 1], lower[j + 1][k + 1]);
        }
    }
    if (thick) {
        for (const int j : {0, ns}) {
            for (int k = 0; k < nc; ++k) {
                // Each cap faces outward: the far tip runs the other way round.
                const std::array<long, 4> c =
                    j == 0 ? std::array<long, 4>{upper[j][k], upper[j][k + 1], lower[j][k + 1], lower[j][k]}
                           : std::array<long, 4>{lower[j][k], lower[j][k + 1], upper[j][k + 1], upper[j][k]};
                if (k == 0)
                    mesh.triangle(MeshWriter::bodyPid, c[0], c[1], c[2]);
                else if (k == nc - 1)
                    mesh.triangle(MeshWriter::bodyPid, c[0], c[1], c[3]);
                else
                    mesh.quad(MeshWriter::bodyPid, c[0], c[1], c[2], c[3]);
            }
        }
    }
    for (int j = 0; j < ns; ++j) {
        const long te1 = upper[j][nc], te2 = upper[j + 1][nc];
        if (o.reversedWake)
            mesh.quad(MeshWriter::wakePid, te2, te1, wake[j], wake[j + 1]);
        else
            mesh.quad(MeshWriter::wakePid, te1, te2, wake[j + 1], wake[j]);
    }
    return mesh.take();
}

// A thin sheet 0.4 wide in four strips of two panels, with a short wake row:
// the strip at y = 0.05 is the one a 2-D run monitors.
inline WingMeshOptions narrowSheet()
{
    WingMeshOptions sheet;
    sheet.thickness = 0.0;
    sheet.span = 0.4;
    sheet.chordPanels = 2;
    sheet.spanPanels = 4;
    sheet.wakeLength = 1.0;
    return sheet;
}

// The process's folder for the meshes it writes, under the system's temporary
// folder; removed when the process ends.
inline const std::filesystem::path& panelMeshFolder()
{
    struct Folder {
        Folder() { std::filesystem::create_directories(path); }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("panel_meshes_" + std::to_string(::getpid()));
    };
    static const Folder folder;
    return folder.path;
}

// Writes a mesh into the process's mesh folder.
inline std::filesystem::path writePanelMesh(const std::string& name, const std::string& text)
{
    const std::filesystem::path path = panelMeshFolder() / name;
    std::string error;
    if (!common::writeFileAtomically(path, text, error))
        throw std::runtime_error(error);
    return path;
}

}  // namespace testing_support
