#pragma once
// Several files that a command writes as one: each is written whole beside
// its target, and only commit() puts them in place, all of them or none. A
// command that fails or is stopped before it commits leaves every target as
// it was. Each name holds its old or its new contents at every moment: the
// old file stays under its name until the new one is renamed over it, which
// the system does in one step. A writer killed during its commit may leave
// some targets new and the others old, each of them whole; the hidden files
// it leaves go with the next write of their target.
//
// Two sets that share files take turns: a commit holds the writers' lock
// (common/writer_lock.h) of each of its files from before the first rename
// to after the last, so that a set is one commit's whole. The locks are
// taken in the order of the lock files' canonical names, the same for every
// writer, so that two sets sharing some files cannot each wait for the
// other. A commit that finds a file locked waits for it through the
// command's CoreUi (waitForWriter: told in the window, with "Cancel"); when
// the wait is given up or stopped, it writes nothing and says so.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/core_ui.h"
#include "common/writer_lock.h"

namespace common {

class AtomicFileSet {
public:
    // The file that will replace `target`. A target named again starts
    // afresh: the later text replaces the earlier, as a second write would.
    AtomicFile& file(const std::filesystem::path& target);

    // Puts every file in place, in the order they were named. When one
    // cannot be, the targets already replaced get their old contents back
    // (or go, where there was none) and false tells why in error(). A target
    // that another program wrote since it was replaced keeps what that one
    // wrote, and error() names it. The locks are taken here, on the calling
    // thread, so that a wait can be told in its window; the disk's work runs
    // aside (CoreUi::runAside).
    bool commit(CoreUi& ui);
    const std::string& error() const { return error_; }
    // The target commit() could not put in place.
    const std::filesystem::path& failedTarget() const { return failed_; }

    std::size_t size() const { return files_.size(); }

    // Runs `hook` before each step of commit(): keeping a target's old file
    // aside, putting a new file in place, removing an old file kept. A test
    // stops the writer there.
    void setStepHook(std::function<void()> hook) { stepHook_ = std::move(hook); }

private:
    using Files = std::vector<std::unique_ptr<AtomicFile>>;
    bool finish(const Files& files);
    bool takeTurn(const Files& files, std::vector<WriterLock>& locks, CoreUi& ui);
    bool place(const Files& files);
    void step() const;

    Files files_;
    std::string error_;
    std::filesystem::path failed_;
    std::function<void()> stepHook_;
};

}  // namespace common
