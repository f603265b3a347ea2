#include "common/memory_need.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text_format.h"

namespace common {

namespace {

// A limit this large is none (cgroup v1 writes 2^63 rounded to a page).
constexpr std::uint64_t kNoLimit = std::uint64_t(1) << 60;

std::optional<std::uint64_t> numberIn(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::uint64_t value = 0;
    if (!(in >> value))
        return std::nullopt;  // also "max": no limit
    return value;
}

// MemAvailable of /proc/meminfo, in bytes.
std::optional<std::uint64_t> systemAvailable()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string name;
        std::uint64_t kilobytes = 0;
        if (fields >> name >> kilobytes && name == "MemAvailable:")
            return kilobytes * 1024;
    }
    return std::nullopt;
}

// What the control group `group` (a folder of the cgroup file system) and
// each group above it still allow: the least of their limits less their use.
std::optional<std::uint64_t> groupAllows(std::filesystem::path group, const std::filesystem::path& root,
                                         const char* limitFile, const char* usageFile)
{
    std::optional<std::uint64_t> allows;
    for (;;) {
        const std::optional<std::uint64_t> limit = numberIn(group / limitFile);
        const std::optional<std::uint64_t> usage = numberIn(group / usageFile);
        if (limit && usage && *limit < kNoLimit) {
            const std::uint64_t left = *limit > *usage ? *limit - *usage : 0;
            allows = std::min(allows.value_or(left), left);
        }
        if (group == root || !group.has_relative_path() || group.parent_path() == group)
            return allows;
        group = group.parent_path();
    }
}

// What the process's control groups (version 2, or version 1's memory
// controller) still allow.
std::optional<std::uint64_t> controlGroupAllows()
{
    std::ifstream cgroups("/proc/self/cgroup");
    std::string line;
    std::optional<std::uint64_t> allows;
    const auto take = [&allows](std::optional<std::uint64_t> left) {
        if (left)
            allows = std::min(allows.value_or(*left), *left);
    };
    while (std::getline(cgroups, line)) {
        // "hierarchy:controllers:path"
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        const std::filesystem::path relative = std::filesystem::path(path).relative_path();
        if (line.compare(0, 2, "0:") == 0 && controllers.empty()) {
            for (const char* mount : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"})
                take(groupAllows(std::filesystem::path(mount) / relative, mount, "memory.max",
                                 "memory.current"));
        } else if (controllers == "memory") {
            const std::filesystem::path mount = "/sys/fs/cgroup/memory";
            take(groupAllows(mount / relative, mount, "memory.limit_in_bytes", "memory.usage_in_bytes"));
        }
    }
    return allows;
}

}  // namespace

std::optional<std::uint64_t> availableMemory()
{
    const std::optional<std::uint64_t> system = systemAvailable();
    const std::optional<std::uint64_t> group = controlGroupAllows();
    if (system && group)
        return std::min(*system, *group);
    return system ? system : group;
}

std::string memoryAmount(std::uint64_t bytes)
{
    const double value = static_cast<double>(bytes);
    if (value >= 1e9)
        return cformat("%.1f GB", value / 1e9);
    if (value >= 1e6)
        return cformat("%.1f MB", value / 1e6);
    return cformat("%.0f KB", std::max(1.0, value / 1e3));
}

std::string memoryShortText(std::uint64_t need, std::uint64_t available, const std::string& work,
                            const std::string& wayOut)
{
    return work + " needs about " + memoryAmount(need) + " of memory, but only " +
           memoryAmount(available) + " are available. " + wayOut;
}

}  // namespace common
