#pragma once
// A fresh folder for tests of the writers: its files read and written whole,
// and the names that stand beside the ones a test expects.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/atomic_file_set.h"
#include "tests/support/stoppable_child.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

class WritingFolderTest : public TempFolderTest {
protected:
    void spit(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    std::string slurp(const std::filesystem::path& p) { return read(p); }
    std::size_t entries()
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
    // The names in `in` (the folder by default) other than `targets`.
    std::vector<std::string> othersThan(const std::vector<std::string>& targets, std::filesystem::path in = {})
    {
        std::vector<std::string> names;
        for (const std::filesystem::directory_entry& entry :
             std::filesystem::directory_iterator(in.empty() ? folder : in)) {
            const std::string name = entry.path().filename().string();
            if (std::find(targets.begin(), targets.end(), name) == targets.end())
                names.push_back(name);
        }
        return names;
    }
};

// The machine's name, as temporary files carry it.
inline std::string thisHost()
{
    char host[256] = {};
    EXPECT_EQ(::gethostname(host, sizeof host - 1), 0);
    return host;
}

// The id of a process that has ended.
inline pid_t goneProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// In a child: writes "new <name>" to each of `targets` in `folder` as one
// set, and stops there to be killed before step `stopAt` of its commit.
inline void writeSetStoppingAt(StoppableChild& self, const std::filesystem::path& folder,
                               const std::vector<std::string>& targets, int stopAt)
{
    common::AtomicFileSet files;
    int steps = 0;
    files.setStepHook([&] {
        if (steps++ == stopAt)
            self.stop();
    });
    for (const std::string& name : targets)
        files.file(folder / name).write("new " + name);
    files.commit(common::SilentUi::instance());
}

}  // namespace testing_support
