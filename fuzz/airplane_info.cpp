#include "fuzz/vibrascan_state.h"

// The information is read into a record that holds one entry of each list, as
// when a second file is added to the first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::InputFile input(data, size, "input.inp");
    vibrascan::AirplaneInfo info;
    info.VLTag = "VL";
    info.MassConfs.add("M1", {"1000", "25", "X", "Mass one", "M1"});
    info.FlutterMechs.add("F1", {1, 1, 1, -1, 1, 0, 300, 0, 20, "Flutter one", "F1"});
    info.FlutterEnvs.add("0.5", {300, 350, 10000});
    info.Filename = input.path().string();
    const fuzz::StateBytes before = fuzz::airplaneInfoState(info);
    const vibrascan::Status status = info.Create();
    fuzz::checkUnchanged(!status, before, fuzz::airplaneInfoState(info), "AirplaneInfo::Create");
    fuzz::checkFinite(!status, info, "AirplaneInfo::Create");
    return 0;
}
