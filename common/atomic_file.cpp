#include "common/atomic_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <system_error>
#include <tuple>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/temporary_names.h"
#include "common/written_file.h"

namespace common {

namespace {

constexpr std::size_t flushThreshold = 1 << 20;
// A text this large is written as it is rather than copied into the buffer.
constexpr std::size_t directBytes = 64 << 10;
// Written bytes after which the disk is asked aside to empty its cache.
constexpr std::size_t flushStride = std::size_t{32} << 20;

// Mode of a file that is not there yet: 0666 less umask.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The old file's owner and group for the new one `made`, as far as the writer
// may give them: the superuser both, a member of the file's group that group.
// What cannot be kept is the writer's, as in any file it makes.
void keepOwnerAndGroup(int fd, const struct stat& made, const struct stat& old)
{
    if (made.st_uid == old.st_uid && made.st_gid == old.st_gid)
        return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && made.st_gid != old.st_gid)
        std::ignore = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

// Why `target`, which exists, may not be written over; empty when it may.
// A file its owner made read-only, or one this user may not write: the
// rename would replace it all the same, as a write in place would not. As
// editors do, a file without any write permission counts as read-only for
// the superuser too, whom the system lets write anything.
std::string refusalOf(const std::filesystem::path& target, const struct stat& st)
{
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return writeRefusal(target, EACCES);
    if (::access(target.c_str(), W_OK) != 0)
        return writeRefusal(target, errno);
    return {};
}

// Why no file can be made beside `target`, where the new text would wait.
std::string creationRefusal(const std::filesystem::path& target, const std::filesystem::path& folder,
                            int error)
{
    if (error == EROFS)
        return writeRefusal(target, error);
    if (error == EACCES || error == EPERM)
        return "Cannot write \"" + target.string() + "\": this user may not make files in its folder \""
               + folder.string() + "\", and a file is saved as a new file made beside it, which then takes "
               "its place.";
    return "Cannot create a file in \"" + folder.string() + "\": " + std::strerror(error);
}

}  // namespace

std::string writeRefusal(const std::filesystem::path& target, int error)
{
    const std::string name = "\"" + target.string() + "\"";
    if (error == EROFS)
        return "Cannot write " + name
               + ": the file system of its folder takes no writes (it is mounted read-only).";
    return "Cannot write " + name + ": the file is read-only.";
}

AtomicFile::AtomicFile(const std::filesystem::path& target) : target_(target)
{
    writtenFile_ = writtenFileOf(target, error_);
    if (writtenFile_.empty())
        return;
    // Told now rather than after the whole text was written.
    struct stat st {};
    const bool exists = ::stat(writtenFile_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error_ = "\"" + target.string() + "\" is a folder";
        return;
    }
    if (exists) {
        error_ = refusalOf(target, st);
        if (!error_.empty())
            return;
    }
    removeOrphanedTemporaries(writtenFile_);
    std::string pattern = temporaryPattern(writtenFile_);
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error_ = creationRefusal(target, std::filesystem::path(pattern).parent_path(), errno);
        return;
    }
    temporary_ = pattern;
    mark_ = LiveMark(fd);
    struct stat made {};
    if (::fstat(fd, &made) == 0) {
        made_ = {made.st_dev, made.st_ino};
        if (exists)
            keepOwnerAndGroup(fd, made, st);
    }
    // After the owner, whose change may clear the set-id bits.
    ::fchmod(fd, exists ? st.st_mode & 07777 : newFileMode());
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        error_ = "Cannot write \"" + temporary_.string() + "\": " + std::strerror(errno);
        ::close(fd);
        discard();
    }
}

AtomicFile::~AtomicFile()
{
    discard();
}

void AtomicFile::write(std::string_view text)
{
    if (!file_)
        return;
    if (text.size() < directBytes) {
        buffer_.append(text);
        if (buffer_.size() >= flushThreshold)
            flushBuffer();
        return;
    }
    flushBuffer();
    writeOut(text);
}

void AtomicFile::printf(const char* format, ...)
{
    if (!file_)
        return;
    va_list args;
    va_start(args, format);
    appendFormatV(buffer_, format, args);
    va_end(args);
    if (buffer_.size() >= flushThreshold)
        flushBuffer();
}

std::filesystem::path AtomicFile::handOver()
{
    if (!file_)
        return {};
    // The library opens the file afresh by its name.
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        error_ = "Cannot write \"" + temporary_.string() + "\": " + std::strerror(errno);
        discard();
        return {};
    }
    handedOver_ = true;
    return temporary_;
}

void AtomicFile::flushBuffer()
{
    if (!file_ || buffer_.empty())
        return;
    writeOut(buffer_);
    buffer_.clear();
}

void AtomicFile::writeOut(std::string_view text)
{
    if (!file_)
        return;  // an earlier write failed
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        fail("Error writing \"" + target_.string() + "\": " + std::strerror(errno));
        return;
    }
    // The disk starts on what was written while the rest is being made, so
    // that the sync at the end waits for the last part only.
    ::sync_file_range(::fileno(file_), static_cast<off_t>(written_), static_cast<off_t>(text.size()),
                      SYNC_FILE_RANGE_WRITE);
    written_ += text.size();
    if (written_ - flushedUpTo_ >= flushStride && flushReturned_)
        flushAside();
}

// A virtual disk may hold what it was given in a cache of its host, which only
// the sync empties: its cost grows with all the file written since the last,
// unless earlier parts were synced while the rest was being made.
void AtomicFile::flushAside()
{
    awaitFlush();
    flushedUpTo_ = written_;
    flushReturned_ = false;
    const int fd = ::fileno(file_);
    try {
        flushing_ = std::thread([this, fd] {
            if (::fdatasync(fd) != 0)
                flushError_ = errno;
            flushReturned_ = true;
        });
    } catch (const std::system_error&) {
        flushReturned_ = true;  // no thread to spare: the sync at the end does it all
    }
}

void AtomicFile::awaitFlush()
{
    if (flushing_.joinable())
        flushing_.join();
}

bool AtomicFile::finish()
{
    if (handedOver_) {
        handedOver_ = false;
        return syncHandedOver();
    }
    if (!file_) {
        if (error_.empty())
            error_ = "\"" + target_.string() + "\" was already written or abandoned";
        return false;
    }
    flushBuffer();
    awaitFlush();
    if (file_ && flushError_ != 0)
        fail("Error writing \"" + target_.string() + "\": " + std::strerror(flushError_));
    if (file_ && std::fflush(file_) != 0)
        fail("Error writing \"" + target_.string() + "\": " + std::strerror(errno));
    if (file_ && ::fsync(::fileno(file_)) != 0)
        fail("Error writing \"" + target_.string() + "\": " + std::strerror(errno));
    if (!file_)
        return false;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        error_ = "Error writing \"" + target_.string() + "\": " + std::strerror(errno);
        discard();
        return false;
    }
    return true;
}

// What the library wrote reaches the disk before the rename, as ours does.
bool AtomicFile::syncHandedOver()
{
    const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int fault = errno;
    // The file the library left there, which it may have made anew.
    if (struct stat made {}; synced && ::fstat(fd, &made) == 0)
        made_ = {made.st_dev, made.st_ino};
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        fail("Error writing \"" + target_.string() + "\": " + std::strerror(fault));
    return synced;
}

bool AtomicFile::place()
{
    if (file_ || temporary_.empty()) {
        if (error_.empty())
            error_ = "\"" + target_.string() + "\" is not finished";
        return false;
    }
    if (::rename(temporary_.c_str(), writtenFile_.c_str()) != 0) {
        error_ = "Cannot replace \"" + target_.string() + "\": " + std::strerror(errno);
        discard();
        return false;
    }
    temporary_.clear();
    mark_.release();
    return true;
}

bool AtomicFile::holdsWhatItPlaced() const
{
    struct stat now {};
    return ::lstat(writtenFile_.c_str(), &now) == 0 && made_ == FileIdentity{now.st_dev, now.st_ino};
}

void AtomicFile::fail(const std::string& what)
{
    if (error_.empty())
        error_ = what;
    discard();
}

void AtomicFile::discard()
{
    awaitFlush();  // it holds the file's descriptor
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    mark_.release();
    buffer_.clear();
}

bool writeFileAtomically(const std::filesystem::path& target, std::string_view content,
                         std::string& error)
{
    AtomicFile file(target);
    file.write(content);
    if (!file.commit()) {
        error = file.error();
        return false;
    }
    return true;
}

}  // namespace common
