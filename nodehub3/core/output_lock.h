#pragma once
// The lock that every nodehub3 process takes on an output before it reads,
// compares and writes it, so that no process's check of the file can be
// overtaken by another's write before its own write is in place: the writers'
// lock of common/writer_lock.h, which every writer of a file set shares.

#include <filesystem>
#include <string>

#include "common/writer_lock.h"

namespace nodehub3 {

// A window tells what a wait is for and offers to stop it.
using common::BoundedLockWait;
using common::LockWait;
using common::lockPollInterval;

class OutputLock {
public:
    // Takes the lock of `output`, waiting through `wait` while another
    // process holds it. False, with `error` set and nothing held, when the
    // lock file cannot be made or opened, or the user stopped waiting.
    bool take(const std::filesystem::path& output, LockWait& wait, std::string& error)
    {
        return lock_.take(output, wait, error);
    }
    // Frees the lock, if held.
    void release() { lock_.release(); }
    bool held() const { return lock_.held(); }
    // The last take failed because the user stopped waiting.
    bool waitGivenUp() const { return lock_.waitGivenUp(); }

    // ".<name>.lock" beside the file a write of `output` replaces.
    static std::filesystem::path lockFileOf(const std::filesystem::path& output)
    {
        return common::WriterLock::lockFileOf(output);
    }

private:
    common::WriterLock lock_;
};

}  // namespace nodehub3
