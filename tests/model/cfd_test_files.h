/*
 * Gives each CFD test its own folder under the system temp directory, named from the running
 * test's suite and name and the process id, so it must be made while a test runs. Construction
 * empties and makes the folder, destruction removes it with its contents, and write and read take
 * names relative to it.
 */
#pragma once
// A scratch folder for the CFD tests, removed with everything in it.

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace testing_support {

class ScratchFolder {
public:
    ScratchFolder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ =
            std::filesystem::temp_directory_path() / ("cfd_" + std::string(test->test_suite_name()) + "_" +
                                                      test->name() + "_" + std::to_string(::getpid()));
        // A folder left with the same name by an earlier run is removed first, so each test starts
        // empty.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    // Copies are barred because each copy's destructor would remove the same folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path file = path_ / name;
        // Binary mode keeps line endings as given, and the temporary stream closes at the end of
        // the statement, so the file is complete before its path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
