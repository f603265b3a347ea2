#include "fuzz/vibrascan_state.h"

#include <memory>

namespace fuzz {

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
}

}  // namespace fuzz
