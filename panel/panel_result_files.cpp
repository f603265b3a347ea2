#include "panel/panel_result_files.h"

#include <algorithm>

#include <libalglib/fasttransforms.h>

#include "common/atomic_file_set.h"
#include "common/text_format.h"
#include "model/aero_model_data.h"
#include "panel/cp_history.h"
#include "panel/run_log.h"
#include "panel/wake_rollup.h"

namespace aero {

namespace {

constexpr std::uint32_t wakePid = 20;
constexpr std::uint32_t firstWakeGridId = 100000;

double single(double x)
{
    return static_cast<double>(static_cast<float>(x));
}

// A field of a GRID card.
void appendCardReal(std::string& out, double value, int width, int decimals)
{
    out += common::fitReal(value, width, decimals);
}

// A column of BoundaryLayer.dat and CP.dat, tables that are read by white space.
void appendReal(std::string& out, double value, int width, int decimals)
{
    common::appendTableNumber(out, "%*.*f", width, decimals, value);
}

void appendReals(std::string& out, const Vector3& v, int width, int decimals, bool singlePrecision)
{
    for (const double x : v)
        appendReal(out, singlePrecision ? single(x) : x, width, decimals);
}

void appendId(std::string& out, std::int64_t id)
{
    common::appendTableNumber(out, "%8lld", static_cast<long long>(id));
}

// Sine (a) and cosine (b) amplitudes of every harmonic of the monitored
// panels' Cp after the first period; a 3-D run divides them by the number of
// samples, a 2-D run does not.
void appendHarmonics(std::string& out, const AeroModelData& model, const CpHistory& history,
                     const CpFileOptions& options, PanelRunKind kind, common::RunLog& log)
{
    const std::int64_t skipped = options.pointsPerPeriod;
    const std::int64_t samples = std::int64_t{history.steps()} - skipped;
    if (skipped < 0 || samples <= 0) {
        logRunStep(log, " - CP harmonics left out: no samples after the first period");
        return;
    }
    const auto n = static_cast<alglib::ae_int_t>(samples);
    const double scale = kind == PanelRunKind::ThreeD ? 2.0 / static_cast<double>(n) : 2.0;
    alglib::real_1d_array s;
    s.setlength(n);
    alglib::complex_1d_array f;
    for (std::size_t j = 0; j < history.panels().size(); ++j) {
        const std::vector<double>& row = history.row(j);
        for (alglib::ae_int_t i = 0; i < n; ++i)
            s[i] = row[static_cast<std::size_t>(skipped + i)];
        alglib::fftr1d(s, n, f);
        const BodyPanel& panel = model.panels[history.panels()[j]];
        appendId(out, panel.eid);
        appendReals(out, panel.centroid, 12, 4, true);
        for (alglib::ae_int_t k = 0; k < n; ++k) {
            appendReal(out, -scale * f[k].y, 12, 4);
            appendReal(out, scale * f[k].x, 12, 4);
        }
        out += '\n';
    }
}

void appendSteadyLines(std::string& out, const AeroModelData& model, PanelRunKind kind)
{
    for (std::size_t i = 0; i < model.panels.size(); ++i) {
        const BodyPanel& p = model.panels[i];
        if (p.pid == wakePid)
            continue;
        if (kind == PanelRunKind::ThreeD) {
            appendId(out, p.eid);
            appendReals(out, p.centroid, 12, 4, true);
            appendReal(out, p.cp, 12, 9);
            appendReal(out, p.area, 15, 12);
            appendReal(out, p.normal[2], 12, 9);
            appendReals(out, p.localVelocity, 12, 4, false);
            appendReals(out, p.scaledVelocity, 12, 4, false);
        } else {
            appendId(out, static_cast<std::int64_t>(i));
            appendId(out, p.eid);
            appendReals(out, p.centroid, 12, 4, true);
            appendReal(out, p.cp, 12, 4);
            appendReal(out, p.area, 12, 4);
            appendReal(out, p.normal[2], 12, 4);
        }
        out += '\n';
    }
}

void appendGrid(std::string& out, std::uint32_t id, const PanelNode& node, float beta)
{
    common::appendFormat(out, "GRID    %8d        ", static_cast<int>(id));
    const Vector3& s = node.scaledPosition;
    appendCardReal(out, single(s[0]), 8, 4);
    appendCardReal(out, static_cast<double>(static_cast<float>(s[1]) / beta), 8, 4);
    appendCardReal(out, static_cast<double>(static_cast<float>(s[2]) / beta), 8, 4);
    out += '\n';
}

// One result file of a run, and why it may have nothing to hold.
struct ResultFile {
    std::string name;
    std::string text;
    std::string emptyBecause;
};

const char* const cpNotTicked = "\"CP\" is not ticked";

std::string emptyCpReason(const CpFileOptions& options)
{
    if (!options.cp)
        return cpNotTicked;
    if (options.periods < 3)
        return "with unsteady steps it holds the CP harmonics, which need a \"Number of period\" of 3 or more "
               "(\"Veirfy\")";
    return "no CP harmonics to write";
}

}  // namespace

std::string boundaryLayerText(const AeroModelData& model)
{
    std::string out;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const PanelNode& node = model.nodes[i];
        appendId(out, static_cast<std::int64_t>(i));
        appendReals(out, node.position, 8, 2, true);
        appendReals(out, node.velocity, 8, 2, true);
        appendReals(out, node.scaledVelocity, 8, 2, true);
        out += '\n';
    }
    return out;
}

std::string cpText(const AeroModelData& model, const CpHistory& history, const CpFileOptions& options,
                   PanelRunKind kind, common::RunLog& log)
{
    std::string out;
    if (!options.cp)
        return out;
    if (options.periods >= 3)
        appendHarmonics(out, model, history, options, kind, log);
    if (options.unsteadyStepsField == 0)
        appendSteadyLines(out, model, kind);
    return out;
}

std::string nastranCpText(const AeroModelData& model, bool cp)
{
    std::string out;
    if (!cp)
        return out;
    for (const BodyPanel& p : model.panels) {
        if (p.pid == wakePid)
            continue;
        out += "PLOAD2         1";
        appendCardReal(out, p.cp, 8, 5);
        common::appendFormat(out, "%8d\n", static_cast<int>(p.eid));
    }
    return out;
}

std::string wakeText(const AeroModelData& model, std::uint32_t stepsMarched)
{
    const std::size_t placed =
        std::min(model.wakeNodes.size(), (std::size_t{stepsMarched} + 1) * wakeNodeRowLength(model));
    std::string out;
    for (std::size_t i = 0; i < placed; ++i)
        appendGrid(out, firstWakeGridId + static_cast<std::uint32_t>(i), model.wakeNodes[i], model.beta);
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
        appendGrid(out, static_cast<std::uint32_t>(i + 1), model.nodes[i], model.beta);
    return out;
}

PanelFilesWritten writePanelResultFiles(const AeroModelData& model, const std::filesystem::path& folder,
                                        PanelRunKind kind, const CpHistory& history, const CpFileOptions& options,
                                        std::uint32_t stepsMarched, common::RunLog& log)
{
    std::vector<ResultFile> files;
    if (kind == PanelRunKind::ThreeD)
        files.push_back({"BoundaryLayer.dat", boundaryLayerText(model), "the mesh has no nodes"});
    if (kind != PanelRunKind::None)
        files.push_back({"CP.dat", cpText(model, history, options, kind, log), emptyCpReason(options)});
    if (kind == PanelRunKind::ThreeD)
        files.push_back({"Nastran_CP.dat", nastranCpText(model, options.cp), cpNotTicked});
    files.push_back({"WAKE.dat", wakeText(model, stepsMarched), "the mesh has no nodes"});

    PanelFilesWritten written;
    common::AtomicFileSet set;
    for (const ResultFile& file : files) {
        if (file.text.empty()) {
            logRunStep(log, " - " + file.name + " not written: " + file.emptyBecause);
            continue;
        }
        set.file(folder / file.name).write(file.text);
        written.names.push_back(file.name);
    }
    if (set.commit(*model.ui))
        return written;
    written.names.clear();
    written.failed = true;
    logRunStep(log, " - Result files not written");
    model.ui->message("The result files of the run could not be written, none of them:\n" + set.error() +
                          "\nThe files of an earlier run in \"" + folder.string() + "\" stay as they were.",
                      "Panel method", common::MessageIcon::Error);
    return written;
}

}  // namespace aero
