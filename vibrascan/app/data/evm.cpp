#include "vibrascan/app/data/evm.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "common/atomic_file.h"
#include "common/file_names.h"
#include "vibrascan/app/data/ev2_file.h"
#include "vibrascan/app/data/evm_file.h"

namespace vibrascan {

namespace {

bool containsIgnoringCase(std::string_view text, std::string_view part)
{
    const auto equalIgnoringCase = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), equalIgnoringCase) !=
           text.end();
}

void adoptModes(std::vector<std::shared_ptr<AeMode>> modes, EVM& evolution)
{
    for (const std::shared_ptr<AeMode>& mode : modes)
        mode->Parent = evolution.weak_from_this();
    evolution.Modes = std::move(modes);
}

bool isPosition(std::int32_t position, std::size_t count)
{
    return position >= 1 && static_cast<std::size_t>(position) <= count;
}

}  // namespace

Status EVM::Contruct()
{
    const std::filesystem::path file = common::namedFile(Path, Name);
    try {
        if (containsIgnoringCase(Name, ".evm")) {
            EvmFileContent content = ReadEvm(file);
            ns = content.ns;
            na = content.na;
            adoptModes(std::move(content.Modes), *this);
            hasMPF = false;
            hasParam = false;
        } else if (containsIgnoringCase(Name, ".ev2")) {
            Ev2FileContent content = ReadEv2(file);
            ProgVer = std::move(content.ProgVer);
            EV2ver = std::move(content.EV2ver);
            RunDate = std::move(content.RunDate);
            NastVer = std::move(content.NastVer);
            Method = std::move(content.Method);
            nm = content.nm;
            na = content.na;
            ns = content.ns;
            Param = std::move(content.Param);
            adoptModes(std::move(content.Modes), *this);
            hasMPF = content.hasMPF.value_or(hasMPF);
            hasParam = true;
        } else {
            throwError(errnum::InvalidArgument,
                       "\"" + file.string() + "\" is neither an .evm nor an .ev2 file");
        }
    } catch (const AppErrorException& e) {
        return e.error();
    }
    return std::nullopt;
}

Status EVM::PrintEVM(const std::filesystem::path& fname) const
{
    std::string text;
    try {
        text = evmFileText(*this);
    } catch (const AppErrorException& e) {
        return e.error();
    }
    std::string error;
    if (!common::writeFileAtomically(fname, text, error))
        return makeError(errnum::FileAccess, error);
    return std::nullopt;
}

Status EVM::Change(std::int32_t mId1, std::int32_t mId2, std::int32_t ptIni, std::int32_t ptEnd)
{
    constexpr std::int32_t low = -32768;
    constexpr std::int32_t high = 32767;
    if (ptIni < low || ptIni > high || ptEnd < low || ptEnd > high)
        return makeError(errnum::Overflow, "point positions " + std::to_string(ptIni) + " to " +
                                               std::to_string(ptEnd));
    if (ptIni > ptEnd)
        return std::nullopt;
    if (!isPosition(mId1, Modes.size()) || !isPosition(mId2, Modes.size()))
        return makeError(errnum::SubscriptOutOfRange,
                         "mode positions " + std::to_string(mId1) + " and " + std::to_string(mId2) +
                             " of " + std::to_string(Modes.size()) + " modes");
    std::vector<Point>& first = Modes[static_cast<std::size_t>(mId1 - 1)]->Points;
    std::vector<Point>& second = Modes[static_cast<std::size_t>(mId2 - 1)]->Points;
    const std::size_t count = std::min(first.size(), second.size());
    if (!isPosition(ptIni, count) || !isPosition(ptEnd, count))
        return makeError(errnum::SubscriptOutOfRange,
                         "point positions " + std::to_string(ptIni) + " to " +
                             std::to_string(ptEnd) + " of modes with " +
                             std::to_string(first.size()) + " and " +
                             std::to_string(second.size()) + " points");
    if (&first == &second)
        return std::nullopt;
    for (auto i = static_cast<std::size_t>(ptIni - 1); i < static_cast<std::size_t>(ptEnd); ++i) {
        std::swap(first[i], second[i]);
        std::swap(first[i].Parent, second[i].Parent);
    }
    return std::nullopt;
}

}  // namespace vibrascan
