#include "common/atomic_file_set.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

// A target moved aside while the new files go in place.
struct Placed {
    std::filesystem::path target;
    std::filesystem::path kept;  // its old contents, or empty when it had none
};

// A free name beside `target` for its old contents; empty when none can be made.
std::filesystem::path nameBeside(const std::filesystem::path& target)
{
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".old.XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

// The targets placed so far as they were, the last first.
void putBack(const std::vector<Placed>& placed)
{
    for (auto p = placed.rbegin(); p != placed.rend(); ++p) {
        if (p->kept.empty())
            ::unlink(p->target.c_str());
        else
            ::rename(p->kept.c_str(), p->target.c_str());
    }
}

}  // namespace

AtomicFile& AtomicFileSet::file(const std::filesystem::path& target)
{
    files_.erase(std::remove_if(files_.begin(), files_.end(),
                                [&](const std::unique_ptr<AtomicFile>& f) { return f->target() == target; }),
                 files_.end());
    files_.push_back(std::make_unique<AtomicFile>(target));
    return *files_.back();
}

bool AtomicFileSet::commit()
{
    // The temporary files go whichever way it ends.
    const std::vector<std::unique_ptr<AtomicFile>> files = std::move(files_);
    files_.clear();
    for (const auto& f : files) {
        if (!f->finish()) {
            error_ = f->error();
            failed_ = f->target();
            return false;
        }
    }
    std::vector<Placed> placed;
    for (const auto& f : files) {
        Placed p{f->target(), {}};
        struct stat st {};
        if (::lstat(p.target.c_str(), &st) == 0) {
            p.kept = nameBeside(p.target);
            if (p.kept.empty() || ::rename(p.target.c_str(), p.kept.c_str()) != 0) {
                error_ = "Cannot replace \"" + p.target.string() + "\": " + std::strerror(errno);
                failed_ = p.target;
                if (!p.kept.empty())
                    ::unlink(p.kept.c_str());
                putBack(placed);
                return false;
            }
        }
        if (!f->place()) {
            error_ = f->error();
            failed_ = p.target;
            if (!p.kept.empty())
                ::rename(p.kept.c_str(), p.target.c_str());
            putBack(placed);
            return false;
        }
        placed.push_back(p);
    }
    for (const Placed& p : placed)
        if (!p.kept.empty())
            ::unlink(p.kept.c_str());
    return true;
}

}  // namespace common
