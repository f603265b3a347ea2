#pragma once
// The names of the hidden files a writer makes beside its target (its
// temporary file, and a set's old files kept aside while the new ones go in
// place), ".<name>.<pid>@<host>.XXXXXX": saying which process of which
// machine made them, so that one a killed writer left can be told from one
// still in use, by a user and by the next writer.
//
// A process id alone cannot tell it: a writer of another pid namespace on
// this machine (a container sharing its host name and the folder) has ids
// this process does not see. So a writer also holds a lock (flock) on each
// of its hidden files while it needs it, which the system frees with the
// process and shows to every process of the machine whatever its namespace.

#include <filesystem>
#include <string>

namespace common {

// The mkstemp pattern of this process's temporary files for `target`, in the
// target's folder.
std::string temporaryPattern(const std::filesystem::path& target);

// A name of that pattern's form with its last six characters drawn at
// random, for a hidden file made by link(2), which mkstemp cannot make.
std::string temporaryName(const std::filesystem::path& target);

// ".<name>.lock" beside `file`, its name cut as temporaryPattern cuts it: the
// file that writers of `file` take their turns on (common/writer_lock.h).
std::filesystem::path lockFileBeside(const std::filesystem::path& file);

// The lock on one of this process's hidden files that tells it is in use.
class LiveMark {
public:
    LiveMark() = default;
    // Locks the file open at `fd` through a descriptor of its own, which
    // stays open when `fd` is closed; marks nothing when the file cannot be
    // locked (a file system without locks): the name's process id alone then
    // keeps the file.
    explicit LiveMark(int fd);
    LiveMark(LiveMark&& other) noexcept;
    LiveMark& operator=(LiveMark&& other) noexcept;
    LiveMark(const LiveMark&) = delete;
    LiveMark& operator=(const LiveMark&) = delete;
    ~LiveMark() { release(); }

    void release();

private:
    int fd_ = -1;
};

// Removes the hidden files of `target` that a process of this machine left
// when it died before it finished (killed, crashed): those named by
// temporaryPattern for a process that is gone, regular files that no live
// process holds a LiveMark on, whoever owns them now, where this user may
// open and remove them. Nothing else is touched: not another machine's (in
// a shared folder its process cannot be seen from here), not one in use,
// not a name of another form.
void removeOrphanedTemporaries(const std::filesystem::path& target);

}  // namespace common
