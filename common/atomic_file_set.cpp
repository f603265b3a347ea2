#include "common/atomic_file_set.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

// A target about to be replaced, and where its old contents wait meanwhile.
struct Replaced {
    std::filesystem::path target;
    std::filesystem::path old;  // empty for a target that did not exist
};

// A free name beside `target`; empty when none can be made.
std::filesystem::path freeNameBeside(const std::filesystem::path& target)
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

// Keeps the old contents of a target under a free name, as a second link
// where the file system has them (the target never goes missing), else by
// moving it. False, with errno set, when it cannot be kept or is a folder.
bool keepOldContents(Replaced& replaced)
{
    struct stat st {};
    if (::lstat(replaced.target.c_str(), &st) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    replaced.old = freeNameBeside(replaced.target);
    if (replaced.old.empty())
        return false;
    ::unlink(replaced.old.c_str());
    if (::link(replaced.target.c_str(), replaced.old.c_str()) == 0 ||
        ::rename(replaced.target.c_str(), replaced.old.c_str()) == 0)
        return true;
    replaced.old.clear();
    return false;
}

// The targets replaced so far as they were, the last first.
void putBack(const std::vector<Replaced>& replaced)
{
    for (auto r = replaced.rbegin(); r != replaced.rend(); ++r) {
        if (r->old.empty())
            ::unlink(r->target.c_str());
        else
            ::rename(r->old.c_str(), r->target.c_str());
    }
}

}  // namespace

AtomicFile& AtomicFileSet::file(const std::filesystem::path& target)
{
    std::erase_if(files_, [&](const std::unique_ptr<AtomicFile>& f) { return f->target() == target; });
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
            return false;
        }
    }
    std::vector<Replaced> replaced;
    for (const auto& f : files) {
        Replaced next{f->target(), {}};
        if (!keepOldContents(next)) {
            error_ = "Cannot replace \"" + next.target.string() + "\": " + std::strerror(errno);
            putBack(replaced);
            return false;
        }
        if (!f->place()) {
            error_ = f->error();
            putBack(replaced);
            // The old contents of this one wait under their second name.
            if (!next.old.empty())
                ::rename(next.old.c_str(), next.target.c_str());
            return false;
        }
        replaced.push_back(next);
    }
    for (const Replaced& r : replaced)
        if (!r.old.empty())
            ::unlink(r.old.c_str());
    return true;
}

}  // namespace common
