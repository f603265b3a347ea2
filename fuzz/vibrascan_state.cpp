#include "fuzz/vibrascan_state.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace fuzz {

namespace {

[[noreturn]] void abortWith(const char* reader, const char* what)
{
    std::fprintf(stderr, "%s %s\n", reader, what);
    std::abort();
}

bool allFinite(std::initializer_list<float> values)
{
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

bool pointsFinite(const std::vector<vibrascan::Point>& points)
{
    for (const vibrascan::Point& p : points)
        if (!allFinite({p.kfreq, p.sigma, p.Mach, p.speed, p.re, p.im, p.G, p.f}))
            return false;
    return true;
}

}  // namespace

StateBytes& operator<<(StateBytes& out, const vibrascan::Param& param)
{
    return out << param.Modif << param.Legends << param.AnalysisType << param.Script << param.Mach
               << param.Mass << param.Airplane;
}

StateBytes& operator<<(StateBytes& out, const vibrascan::MassConf& conf)
{
    return out << conf.Mval << conf.CGval << conf.CGpos << conf.LongName << conf.ShortName;
}

StateBytes& operator<<(StateBytes& out, const vibrascan::FlutterMechanism& m)
{
    return out << m.vthick << m.gthick << m.fthick << m.gmin << m.gmax << m.vmin << m.vmax << m.fmin
               << m.fmax << m.LongName << m.ShortName;
}

StateBytes evolutionState(const vibrascan::EVM& e)
{
    StateBytes out;
    out << e.Id << e.Path << e.Name << e.ProgVer << e.EV2ver << e.RunDate << e.NastVer << e.Method << e.nm
        << e.na << e.ns << e.hasMPF << e.hasParam << e.Param << e.Modes.size();
    for (const auto& mode : e.Modes)
        out << mode.get();
    return out;
}

StateBytes airplaneInfoState(const vibrascan::AirplaneInfo& info)
{
    StateBytes out;
    out << info.VLTag << info.VdTag << info.CeTag << info.MassConfs << info.FlutterMechs << info.Filename
        << info.FlutterEnvs;
    return out;
}

void checkFinite(bool read, const vibrascan::EVM& e, const char* reader)
{
    if (!read)
        return;
    bool finite = allFinite({e.Param.Mach});
    for (const auto& mode : e.Modes)
        finite = finite && pointsFinite(mode->Points) && pointsFinite(mode->FlutterPts);
    if (!finite)
        abortWith(reader, "accepted a number that is not finite");
}

void checkFinite(bool read, const vibrascan::AirplaneInfo& info, const char* reader)
{
    if (!read)
        return;
    bool finite = true;
    for (const auto& entry : info.FlutterMechs) {
        const vibrascan::FlutterMechanism& m = entry.item;
        finite = finite && allFinite({m.vthick, m.gthick, m.fthick, m.gmin, m.gmax, m.vmin, m.vmax, m.fmin, m.fmax});
    }
    for (const auto& entry : info.FlutterEnvs)
        finite = finite && allFinite({entry.item.VL, entry.item.Vd, entry.item.Ceiling});
    if (!finite)
        abortWith(reader, "accepted a number that is not finite");
}

void fuzzEvolution(const std::uint8_t* data, std::size_t size, std::string_view name)
{
    const InputFile input(data, size, name);
    auto evolution = std::make_shared<vibrascan::EVM>();
    evolution->Path = input.folder().string();
    evolution->Name = std::string(name);
    evolution->NastVer = "kept";
    evolution->ns = 7;
    evolution->Modes.push_back(std::make_shared<vibrascan::AeMode>());
    const StateBytes before = evolutionState(*evolution);
    const vibrascan::Status status = evolution->Contruct();
    checkUnchanged(!status, before, evolutionState(*evolution), "EVM::Contruct");
    checkFinite(!status, *evolution, "EVM::Contruct");
}

void fuzzWorkspace(const std::uint8_t* data, std::size_t size)
{
    const InputFile input(data, size, "input.vsw");
    const vibrascan::Result<vibrascan::Workspace> read = vibrascan::readWorkspace(input.path());
    if (!read.ok())
        return;
    for (const vibrascan::WorkspacePlot& plot : read.value().plots) {
        bool finite = allFinite({plot.velocity.min, plot.velocity.max, plot.frequency.min, plot.frequency.max,
                                 plot.damping.min, plot.damping.max});
        for (const auto* box : {&plot.header, &plot.mechanism, &plot.legend})
            finite = finite && (!box->position || allFinite({box->position->first, box->position->second}));
        if (!finite)
            abortWith("readWorkspace", "accepted a number that is not finite");
    }
    // Numbers are saved with seven digits, so the text, not the value, must
    // come back the same.
    const std::string saved = vibrascan::workspaceText(read.value());
    const InputFile again(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size(), "again.vsw");
    const vibrascan::Result<vibrascan::Workspace> reread = vibrascan::readWorkspace(again.path());
    if (!reread.ok()) {
        std::fprintf(stderr, "%s\n", reread.error().description.c_str());
        abortWith("readWorkspace", "refused a workspace it had read and saved again");
    }
    if (vibrascan::workspaceText(reread.value()) != saved)
        abortWith("readWorkspace", "read a saved workspace back as another one");
}

}  // namespace fuzz
