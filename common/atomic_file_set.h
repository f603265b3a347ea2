#pragma once
// Several files that a command writes as one: each is written whole beside
// its target, and only commit() puts them in place, all of them or none. A
// command that fails or is stopped before it commits leaves every target as
// it was.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/atomic_file.h"

namespace common {

class AtomicFileSet {
public:
    // The file that will replace `target`. A target named again starts
    // afresh: the later text replaces the earlier, as a second write would.
    AtomicFile& file(const std::filesystem::path& target);

    // Puts every file in place, in the order they were named. When one
    // cannot be, the targets already replaced get their old contents back
    // (or go, where there was none) and false tells why in error().
    bool commit();
    const std::string& error() const { return error_; }
    // The target commit() could not put in place.
    const std::filesystem::path& failedTarget() const { return failed_; }

    std::size_t size() const { return files_.size(); }

private:
    std::vector<std::unique_ptr<AtomicFile>> files_;
    std::string error_;
    std::filesystem::path failed_;
};

}  // namespace common
