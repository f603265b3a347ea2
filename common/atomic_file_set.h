#pragma once
// Several files that one command writes as a whole: each is written beside
// its target, and commit() puts them all in place, or none of them. A command
// that fails or is stopped before its commit leaves every target as it was.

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
    // cannot be written or placed, the targets already replaced get their old
    // contents back (or go, where there was none), and error() says why.
    bool commit();
    const std::string& error() const { return error_; }

private:
    std::vector<std::unique_ptr<AtomicFile>> files_;
    std::string error_;
};

}  // namespace common
