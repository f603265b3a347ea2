#include "common/writer_lock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/temporary_names.h"
#include "common/written_file.h"

namespace common {

namespace {

// Whether `fd` is the file at `path` now.
bool isFileAt(int fd, const std::filesystem::path& path)
{
    struct stat open {};
    struct stat there {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &there) == 0
           && open.st_dev == there.st_dev && open.st_ino == there.st_ino;
}

// The lock file there is, opened to be locked: for writing where this user
// may (over NFS an exclusive lock needs it), else for reading, which is all
// a lock needs here: one that another user made may be read-only to this
// one. Never with O_CREAT, which a folder with the sticky bit refuses on
// another user's file. -1, errno set, when it cannot be opened (ENOENT:
// there is none).
int openLockFile(const std::filesystem::path& lockFile)
{
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS))
        return fd;
    return ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
}

// A new lock file, which every user may read whatever this one's umask, so
// that whoever may write the file can take his turn on it. -1, errno set,
// when it cannot be made (EEXIST: another writer made it meanwhile).
int makeLockFile(const std::filesystem::path& lockFile)
{
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    struct stat made {};
    if (fd >= 0 && ::fstat(fd, &made) == 0 && (made.st_mode & 0444) != 0444)
        ::fchmod(fd, (made.st_mode & 07777) | 0444);
    return fd;
}

}  // namespace

bool WriterLock::take(const std::filesystem::path& file, CoreUi& ui, std::string& error)
{
    release();
    waitGivenUp_ = false;
    const std::filesystem::path lockFile = lockFileOf(file);
    const std::string name = "\"" + file.string() + "\"";
    for (;;) {
        int fd = openLockFile(lockFile);
        if (fd < 0 && errno == ENOENT) {
            fd = makeLockFile(lockFile);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0) {
                error = "Cannot write " + name + ": its lock file \"" + lockFile.string()
                        + "\" cannot be made: " + std::strerror(errno);
                return false;
            }
        } else if (fd < 0) {
            error = "Cannot write " + name + ": its lock file \"" + lockFile.string()
                    + "\" cannot be opened: " + std::strerror(errno) + ". Remove it once no program is writing "
                    + name + ".";
            return false;
        }
        int fault = 0;
        const auto locked = [fd, &fault] {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            fault = errno == EWOULDBLOCK || errno == EINTR ? 0 : errno;
            return fault != 0;
        };
        const WriterWait wait = locked() ? WriterWait::Free
                                : ui.waitForWriter("Waiting for another program to finish writing " + name + ".",
                                                   locked);
        if (wait != WriterWait::Free) {
            ::close(fd);
            waitGivenUp_ = true;
            error = "Nothing was written to " + name + ": another program is writing it, and "
                    + (wait == WriterWait::Stopped ? "you stopped the wait for it." : "the wait for it was given up.");
            return false;
        }
        if (fault != 0) {
            ::close(fd);
            error = "Cannot write " + name + ": its lock file \"" + lockFile.string()
                    + "\" cannot be locked: " + std::strerror(fault);
            return false;
        }
        if (isFileAt(fd, lockFile)) {
            fd_ = fd;
            lockFile_ = lockFile;
            return true;
        }
        // Its holder removed it before freeing it: the lock is a new file now.
        ::close(fd);
    }
}

// Removed while still held, so that nobody can lock it as the file beside
// the file written any more; but only while it is the file there: one made
// after a hand removed this one is another writer's lock. A folder with the
// sticky bit keeps another user's lock file, which then serves the next
// writer as it is.
void WriterLock::release()
{
    if (fd_ < 0)
        return;
    if (isFileAt(fd_, lockFile_))
        ::unlink(lockFile_.c_str());
    ::close(fd_);
    fd_ = -1;
}

std::filesystem::path WriterLock::lockFileOf(const std::filesystem::path& file)
{
    // A loop of links leaves no file to lock; the write refuses it.
    std::string loop;
    const std::filesystem::path written = writtenFileOf(file, loop);
    return lockFileBeside(written.empty() ? file : written);
}

}  // namespace common
