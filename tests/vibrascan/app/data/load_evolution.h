#pragma once
// Loads a modal evolution file the way the program's openers do.

#include <filesystem>
#include <memory>

#include "vibrascan/app/data/evm.h"

namespace vibrascan_test {

struct Loaded {
    std::shared_ptr<vibrascan::EVM> evm;
    vibrascan::Status status;
};

inline Loaded load(const std::filesystem::path& file)
{
    Loaded loaded;
    loaded.evm = std::make_shared<vibrascan::EVM>();
    loaded.evm->Path = file.parent_path().string();
    loaded.evm->Name = file.filename().string();
    loaded.status = loaded.evm->Contruct();
    return loaded;
}

}  // namespace vibrascan_test
