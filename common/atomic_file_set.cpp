#include "common/atomic_file_set.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/temporary_names.h"

namespace common {

namespace {

// A target's old contents under a second, hidden name while the new file
// goes in place, for a rollback.
struct Kept {
    std::filesystem::path name;  // empty: the target had none
    LiveMark mark;
};

// A copy of `target` under a hidden name, for a file system that makes no
// second link (FAT); empty when made, else why not.
std::string copyAside(const std::filesystem::path& target, Kept& kept)
{
    std::string name = temporaryPattern(target);
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    kept.mark = LiveMark(fd);
    ::close(fd);
    std::error_code ec;
    if (!std::filesystem::copy_file(target, name, std::filesystem::copy_options::overwrite_existing, ec)) {
        ::unlink(name.c_str());
        kept.mark.release();
        return ec.message();
    }
    kept.name = name;
    return {};
}

// Keeps what `target` holds under a hidden name of this process, by a second
// link, which leaves the target's own name as it is. Its file is marked in
// use before that name exists, so that no other writer takes it for a dead
// one's. Empty when kept (or when there is nothing to keep), else why not.
std::string keepAside(const std::filesystem::path& target, Kept& kept)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0)
        return errno == ENOENT ? std::string() : std::strerror(errno);
    if (S_ISDIR(st.st_mode))
        return {};  // refused when the new file is put in its place
    if (const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
        kept.mark = LiveMark(fd);
        ::close(fd);
    }
    int fault = EEXIST;
    for (int attempt = 0; attempt < 100 && fault == EEXIST; ++attempt) {
        const std::string name = temporaryName(target);
        if (::link(target.c_str(), name.c_str()) == 0) {
            kept.name = name;
            return {};
        }
        fault = errno;
    }
    if (fault == EEXIST || !S_ISREG(st.st_mode))
        return std::strerror(fault);
    return copyAside(target, kept);
}

// The first `placed` targets as they were, the last first: those that still
// hold the file this set put there. A program that takes no turns may have
// written one since, and what it wrote stays. The targets so left, in order.
std::vector<std::filesystem::path> putBack(const std::vector<std::unique_ptr<AtomicFile>>& files,
                                           std::vector<Kept>& kept, std::size_t placed)
{
    std::vector<std::filesystem::path> left;
    for (std::size_t i = placed; i-- > 0;) {
        const AtomicFile& file = *files[i];
        if (!file.holdsWhatItPlaced())
            left.push_back(file.target());
        else if (kept[i].name.empty())
            ::unlink(file.writtenFile().c_str());
        else if (::rename(kept[i].name.c_str(), file.writtenFile().c_str()) == 0)
            kept[i].name.clear();
    }
    std::reverse(left.begin(), left.end());
    return left;
}

// "; "a" and "b" were left as another program wrote them meanwhile", or
// nothing when none was.
std::string leftNote(const std::vector<std::filesystem::path>& left)
{
    if (left.empty())
        return {};
    std::string names;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (i > 0)
            names += i + 1 == left.size() ? " and " : ", ";
        names += "\"" + left[i].string() + "\"";
    }
    return "; " + names + (left.size() == 1 ? " was" : " were")
           + " left as another program wrote " + (left.size() == 1 ? "it" : "them") + " meanwhile";
}

// The name by which every writer orders the lock of `file`.
std::filesystem::path canonicalLockFile(const std::filesystem::path& file)
{
    const std::filesystem::path lockFile = WriterLock::lockFileOf(file);
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(lockFile.parent_path(), ec);
    return ec ? lockFile : folder / lockFile.filename();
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

bool AtomicFileSet::commit(CoreUi& ui)
{
    // The temporary files go whichever way it ends.
    const Files files = std::move(files_);
    files_.clear();
    bool finished = false;
    ui.runAside([&] { finished = finish(files); });
    std::vector<WriterLock> locks;
    if (!finished || !takeTurn(files, locks, ui))
        return false;
    bool placed = false;
    ui.runAside([&] { placed = place(files); });
    return placed;
}

// Every file written whole; false, told, at the first that is not.
bool AtomicFileSet::finish(const Files& files)
{
    for (const auto& f : files) {
        if (!f->finish()) {
            error_ = f->error();
            failed_ = f->target();
            return false;
        }
    }
    return true;
}

// The locks of every file's lock file, each once, in the order of their
// canonical names. False, told, when one cannot be taken: none is held then.
bool AtomicFileSet::takeTurn(const Files& files, std::vector<WriterLock>& locks, CoreUi& ui)
{
    std::vector<std::pair<std::filesystem::path, const AtomicFile*>> order;
    order.reserve(files.size());
    for (const auto& f : files)
        order.emplace_back(canonicalLockFile(f->writtenFile()), f.get());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    order.erase(std::unique(order.begin(), order.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                order.end());
    locks = std::vector<WriterLock>(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!locks[i].take(order[i].second->writtenFile(), ui, error_)) {
            failed_ = order[i].second->target();
            locks.clear();
            return false;
        }
    }
    return true;
}

// Each old file kept aside, then each new one put in place; when one cannot
// be, those placed get their old contents back.
bool AtomicFileSet::place(const Files& files)
{
    std::vector<Kept> kept(files.size());
    const auto forgetKept = [&] {
        for (Kept& k : kept) {
            if (k.name.empty())
                continue;
            step();
            ::unlink(k.name.c_str());
        }
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        step();
        if (const std::string why = keepAside(files[i]->writtenFile(), kept[i]); !why.empty()) {
            error_ = "Cannot replace \"" + files[i]->target().string() + "\": " + why;
            failed_ = files[i]->target();
            forgetKept();
            return false;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        step();
        if (!files[i]->place()) {
            error_ = files[i]->error() + leftNote(putBack(files, kept, i));
            failed_ = files[i]->target();
            forgetKept();
            return false;
        }
    }
    forgetKept();
    return true;
}

void AtomicFileSet::step() const
{
    if (stepHook_)
        stepHook_();
}

}  // namespace common
