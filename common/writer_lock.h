#pragma once
// The lock that writers of one file take in turn, so that no writer's look at
// the file, or its several renames, can be overtaken by another's write.
//
// The lock is an OS lock (flock) on a hidden file beside the file written,
// ".<name>.lock" (beside the file a symbolic link ends at, which every link
// to it shares): the file itself is replaced by a rename at every write, and
// a lock on the file replaced would lock nothing. The OS frees the lock with
// its process, so a process that crashed blocks no other. The lock file is
// removed when the lock is freed; one that a crash left behind is taken and
// removed by the next process. A process that finds the lock file it locked
// is no longer the one beside the file (its holder removed it meanwhile)
// tries again, so two processes never both hold it. In a folder a team
// shares, a lock file another user made serves every user as a lock.

#include <filesystem>
#include <string>

#include "common/core_ui.h"

namespace common {

class WriterLock {
public:
    WriterLock() = default;
    ~WriterLock() { release(); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // Takes the lock of `file`, waiting through `ui` (CoreUi::waitForWriter)
    // while another process holds it. False, with `error` set and nothing
    // held, when the lock file cannot be made or opened, or the wait was
    // given up or stopped.
    bool take(const std::filesystem::path& file, CoreUi& ui, std::string& error);
    // Frees the lock, if held.
    void release();
    bool held() const { return fd_ >= 0; }
    // The last take failed because the wait was given up or stopped.
    bool waitGivenUp() const { return waitGivenUp_; }

    // ".<name>.lock" beside the file a write of `file` replaces.
    static std::filesystem::path lockFileOf(const std::filesystem::path& file);

private:
    std::filesystem::path lockFile_;
    int fd_ = -1;
    bool waitGivenUp_ = false;
};

}  // namespace common
