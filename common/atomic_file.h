#pragma once
// Writing a file so that it is either complete or untouched: the text goes to a
// temporary file in the target's folder (named and marked as
// common/temporary_names.h says), which replaces the target only when all of
// it was written. What writers of the target killed before they finished
// left beside it goes first. A target that is read-only is refused: the
// rename would replace it all the same. A target that is a symbolic link is
// written through it (common/written_file.h): all of this happens beside the
// file its links end at, and the link stays. The new file keeps the old
// one's mode, and its owner and group as far as the writer may give them
// (the superuser both, a member of the file's group that group).

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <sys/types.h>

#include "common/temporary_names.h"
#include "common/text_format.h"

namespace common {

class AtomicFile {
public:
    explicit AtomicFile(const std::filesystem::path& target);
    // Without a successful commit() the temporary file is removed and the
    // target stays as it was.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }

    void write(std::string_view text);
    void printf(const char* format, ...) COMMON_PRINTF_FORMAT(2, 3);

    // The temporary file's name, for a library that writes a file itself by
    // its name (a workbook) in place of write() and printf(): it writes all
    // of it there, then commit() puts it in place. Empty when the file could
    // not be made; error() says why.
    std::filesystem::path handOver();

    // Flushes and renames the temporary file onto the target. False when
    // anything failed since construction; error() then says what.
    bool commit() { return finish() && place(); }
    const std::string& error() const { return error_; }

    // commit() in its two steps, for files put in place together
    // (common/atomic_file_set.h): finish() writes out and closes the
    // temporary file, which waits beside the target; place() renames it
    // onto the target.
    bool finish();
    bool place();
    const std::filesystem::path& target() const { return target_; }
    // The file place() replaces: the target, or the file its links end at.
    const std::filesystem::path& writtenFile() const { return writtenFile_; }
    // Whether the written file is still the one place() put there, which
    // another writer may have replaced since.
    bool holdsWhatItPlaced() const;

private:
    bool syncHandedOver();
    void flushBuffer();
    void writeOut(std::string_view text);
    void fail(const std::string& what);
    void discard();
    void flushAside();
    void awaitFlush();

    // Device and inode: which file a name holds.
    using FileIdentity = std::pair<dev_t, ino_t>;

    std::filesystem::path target_;
    std::filesystem::path writtenFile_;
    std::filesystem::path temporary_;
    FileIdentity made_{};  // the temporary file's, which place() renames
    std::FILE* file_ = nullptr;
    LiveMark mark_;  // kept over a hand-over, while the library writes by name
    bool handedOver_ = false;  // a library writes the temporary file
    std::string buffer_;
    std::size_t written_ = 0;  // bytes handed to the file so far
    std::string error_;
    // The disk empties its own cache of what was written on a thread of its
    // own now and then, so that the sync at the end has little left to wait for.
    std::thread flushing_;
    std::atomic<bool> flushReturned_ = true;
    int flushError_ = 0;  // errno of a flush aside that failed, read once it returned
    std::size_t flushedUpTo_ = 0;
};

// How the system's refusal (errno) to write `target` is told: a file made
// read-only, or a folder on a file system that takes no writes.
std::string writeRefusal(const std::filesystem::path& target, int error);

// The whole content in one go.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view content,
                         std::string& error);

}  // namespace common
