#include "common/temporary_names.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <memory>
#include <random>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

// A file name's bytes on Linux's file systems.
constexpr std::size_t nameBytes = 255;
// mkstemp's XXXXXX.
constexpr std::size_t uniqueChars = 6;
// The digits of the largest process id, so that a long target's name is cut
// alike for every process.
constexpr std::size_t pidDigits = 10;

std::filesystem::path folderOf(const std::filesystem::path& target)
{
    std::filesystem::path folder = target.parent_path();
    return folder.empty() ? "." : folder;
}

// This machine's name, with any byte a file name should not hold made '_';
// empty when the system does not tell it.
std::string hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    std::string host(name);
    for (char& c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            c = '_';
    return host;
}

// ".<name>." with the target's name cut, at a whole character, where a
// hidden name of `more` bytes after it would pass the system's limit.
std::string headOf(const std::filesystem::path& target, std::size_t more)
{
    const std::string name = target.filename().string();
    const std::size_t fixed = 1 + 1 + more;
    std::size_t cut = std::min(name.size(), fixed < nameBytes ? nameBytes - fixed : 0);
    while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return "." + name.substr(0, cut) + ".";
}

// The head of the temporary names of `target` on the machine `host`.
std::string temporaryHeadOf(const std::filesystem::path& target, const std::string& host)
{
    return headOf(target, pidDigits + 1 + host.size() + 1 + uniqueChars);
}

// The process id a name of the pattern `head` <pid> `tail` XXXXXX carries;
// 0 for a name of any other form.
pid_t writerOf(std::string_view name, std::string_view head, std::string_view tail)
{
    if (!name.starts_with(head))
        return 0;
    name.remove_prefix(head.size());
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (ec != std::errc() || end == name.data() || name.front() == '0')
        return 0;
    name.remove_prefix(static_cast<std::size_t>(end - name.data()));
    if (!name.starts_with(tail) || name.size() != tail.size() + uniqueChars)
        return 0;
    for (const char c : name.substr(tail.size()))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return 0;
    return pid;
}

// A process that the system does not know. One of another user answers
// EPERM, and is alive.
bool isGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes `name` when it is a regular file that no process holds a LiveMark
// on, holding its lock meanwhile. Whoever owns it: a writer gives its files
// the target's owner (the superuser writing another user's file), and
// another member of a shared folder's group may have left it.
void removeIfUnused(int folderFd, const char* name)
{
    struct stat named {};
    if (::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
        return;
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(folderFd, name, 0);
    ::close(fd);
}

}  // namespace

std::string temporaryPattern(const std::filesystem::path& target)
{
    const std::string host = hostName();
    return (folderOf(target)
            / (temporaryHeadOf(target, host) + std::to_string(::getpid()) + "@" + host + "." + std::string(uniqueChars, 'X')))
        .string();
}

std::string temporaryName(const std::filesystem::path& target)
{
    static constexpr std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 draw{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string name = temporaryPattern(target);
    for (auto c = name.end() - uniqueChars; c != name.end(); ++c)
        *c = letters[pick(draw)];
    return name;
}

std::filesystem::path lockFileBeside(const std::filesystem::path& file)
{
    static constexpr std::string_view lock = "lock";
    return folderOf(file) / (headOf(file, lock.size()) + std::string(lock));
}

LiveMark::LiveMark(int fd) : fd_(::fcntl(fd, F_DUPFD_CLOEXEC, 0))
{
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0)
        release();
}

LiveMark::LiveMark(LiveMark&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

LiveMark& LiveMark::operator=(LiveMark&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void LiveMark::release()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

void removeOrphanedTemporaries(const std::filesystem::path& target)
{
    const std::string host = hostName();
    if (host.empty())
        return;  // no name tells this machine's files from another's
    const std::string head = temporaryHeadOf(target, host);
    const std::string tail = "@" + host + ".";
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(folderOf(target).c_str()), ::closedir);
    if (!folder)
        return;
    const int folderFd = ::dirfd(folder.get());
    while (const dirent* entry = ::readdir(folder.get())) {
        const pid_t pid = writerOf(entry->d_name, head, tail);
        if (pid <= 0 || pid == ::getpid() || !isGone(pid))
            continue;
        removeIfUnused(folderFd, entry->d_name);
    }
}

}  // namespace common
