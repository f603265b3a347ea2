#pragma once
// One modal evolution: the result of one flutter analysis as loaded from an .evm
// or .ev2 file, mode by mode. Evolutions and modes are shared (std::shared_ptr):
// windows, plots and the mixed export hold the same objects, and the back
// references (Parent) never own.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vibrascan/app/data/ae_mode.h"
#include "vibrascan/app/data/app_error.h"
#include "vibrascan/app/data/param.h"

namespace vibrascan {

class EVM : public std::enable_shared_from_this<EVM> {
public:
    std::int32_t Id = 0;  // set by the loader
    std::string Path;     // folder of the file, without a closing separator
    std::string Name;     // file name with extension, as text (UTF-8); the evolution's key
    std::string ProgVer;  // .ev2 only, as are the four texts after it
    std::string EV2ver;   // "1.0.0" for the old .ev2 layout
    std::string RunDate;
    std::string NastVer;
    std::string Method;
    std::int32_t nm = 0;  // structural modes of the analysis
    std::int32_t na = 0;  // vavivozavev modes of the file
    std::int32_t ns = 0;  // speed points per mode
    std::vector<std::shared_ptr<AeMode>> Modes;
    bool hasMPF = false;    // the points carry marker labels
    bool hasParam = false;  // read from an .ev2 file: Param holds its values
    ::vibrascan::Param Param;

    // Loads the file Path/Name (found as common::namedFile finds a name, in
    // UTF-8 or in the code page's bytes on disk): an .evm file when the name
    // contains ".evm", an .ev2 file (either layout) when it contains ".ev2", in
    // any letter case.
    // On failure the evolution is left as it was. Hold the EVM in a shared_ptr
    // so that its modes can name it as their Parent.
    Status Contruct();

    // Writes the evolution in the .evm record layout, with the closing list of
    // mode numbers; an existing file of that name is replaced only when the whole
    // file was written.
    Status PrintEVM(const std::filesystem::path& fname) const;

    // Exchanges the point values of the modes at positions mId1 and mId2 (from 1)
    // over the point positions ptIni..ptEnd, to repair a crossing that the
    // analysis tracked wrongly. Each point stays in its own mode. Nothing changes
    // when a position does not exist (error 9) or a bound is beyond 16 bits (6).
    Status Change(std::int32_t mId1, std::int32_t mId2, std::int32_t ptIni, std::int32_t ptEnd);
};

}  // namespace vibrascan
