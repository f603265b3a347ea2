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

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace common {

// How a process waits while another holds the lock.
class LockWait {
public:
    virtual ~LockWait() = default;
    // Calls `free` every few tens of milliseconds until it returns true, then
    // returns true; false when the wait was given up first. `awaited` says
    // what for: "another program writing "<file>"".
    virtual bool waitUntil(const std::string& awaited, const std::function<bool()>& free) = 0;
};

// Waits without a word for at most `limit`: for a process nobody watches.
class BoundedLockWait : public LockWait {
public:
    explicit BoundedLockWait(std::chrono::milliseconds limit = std::chrono::seconds(30))
        : limit_(limit)
    {
    }
    bool waitUntil(const std::string& awaited, const std::function<bool()>& free) override;

    static BoundedLockWait& instance();

private:
    std::chrono::milliseconds limit_;
};

// Every few tens of milliseconds while waiting.
inline constexpr std::chrono::milliseconds lockPollInterval{20};

class WriterLock {
public:
    WriterLock() = default;
    ~WriterLock() { release(); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // Takes the lock of `file`, waiting through `wait` while another process
    // holds it. False, with `error` set and nothing held, when the lock file
    // cannot be made or opened, or the wait was given up.
    bool take(const std::filesystem::path& file, LockWait& wait, std::string& error);
    // Frees the lock, if held.
    void release();
    bool held() const { return fd_ >= 0; }
    // The last take failed because the wait was given up.
    bool waitGivenUp() const { return waitGivenUp_; }

    // ".<name>.lock" beside the file a write of `file` replaces.
    static std::filesystem::path lockFileOf(const std::filesystem::path& file);

private:
    std::filesystem::path lockFile_;
    int fd_ = -1;
    bool waitGivenUp_ = false;
};

}  // namespace common
