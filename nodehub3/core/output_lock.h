#pragma once
// The lock that every nodehub3 process takes on an output before it reads,
// compares and writes it, so that no process's check of the file can be
// overtaken by another's write before its own write is in place: the writers'
// lock of common/writer_lock.h, which every writer of a file set shares.

#include <filesystem>
#include <string>

#include "common/writer_lock.h"

namespace nodehub3 {

class OutputLock {
public:
    // Takes the lock of `output`, waiting through `ui` while another process
    // holds it (told in the window, with "Cancel"). False, with `error` set
    // and nothing held, when the lock file cannot be made or opened, or the
    // wait was given up or stopped.
    bool take(const std::filesystem::path& output, common::CoreUi& ui, std::string& error)
    {
        return lock_.take(output, ui, error);
    }
    // Frees the lock, if held.
    void release() { lock_.release(); }
    bool held() const { return lock_.held(); }
    // The last take failed because the wait was given up or stopped.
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
