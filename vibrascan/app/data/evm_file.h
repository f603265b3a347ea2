#pragma once
// The .evm modal evolution file: three free header lines, a fourth holding the
// point count per mode (columns 61-64) and the mode count (columns 65-72), then
// the speed points of all modes as 40-character records, two to a line:
//
//   columns 1-3 mode number, 4-10 kfreq, 11-19 speed, 20-31 the negative of G,
//   32-40 f
//
// Files written here end with the list of the modes' Id, 20 to a line.
// Both functions throw AppError; EVM turns it into a Status.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vibrascan/app/data/ae_mode.h"

namespace vibrascan {

class EVM;

struct EvmFileContent {
    std::int32_t ns = 0;
    std::int32_t na = 0;
    std::vector<std::shared_ptr<AeMode>> Modes;  // mode i has Id i
};

// Reads up to the na-th mode; the records of the last line count too. The modes
// must be numbered 1, 2, ... in order (error 9) and their speeds must not go
// backwards (error 5, speed_order.h); a file that ends inside a mode is
// truncated (error 62). Data that end after a complete mode but before na
// modes give the complete modes and keep the header's na. Digits that run on
// past the last column of a line (80, or 72 on the count line) are refused
// (error 5): the columns would read another number.
EvmFileContent ReadEvm(const std::filesystem::path& file);

// The text PrintEVM writes, lines ending in CR LF. A number that its columns
// cannot hold is error 6; a real too wide for its field loses decimals first.
std::string evmFileText(const EVM& evolution);

}  // namespace vibrascan
