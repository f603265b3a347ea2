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

}  // namespace

bool WriterLock::take(const std::filesystem::path& file, const std::string& writer, CoreUi& ui, std::string& error)
{
    release();
    waitGivenUp_ = false;
    const std::filesystem::path lockFile = lockFileOf(file);
    const std::string name = "\"" + file.string() + "\"";
    for (;;) {
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            error = "Cannot write " + name + ": its lock file \"" + lockFile.string()
                    + "\" cannot be made: " + std::strerror(errno);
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
                                : ui.waitForWriter("Waiting for " + writer + " to finish writing " + name + ".",
                                                   locked);
        if (wait != WriterWait::Free) {
            ::close(fd);
            waitGivenUp_ = true;
            error = "Nothing was written to " + name + ": " + writer + " is writing it, and "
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
// the file written any more.
void WriterLock::release()
{
    if (fd_ < 0)
        return;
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
