#pragma once
// Files for the ponderel tests: the fixtures, and a scratch folder per test.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace ponderel_test {

inline std::filesystem::path fixture(const std::string& name)
{
    return std::filesystem::path(FIXTURES_DIR) / "ponderel" / name;
}

inline std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture `mesh` with `cards` added before its ENDDATA.
inline std::string withCards(const std::string& mesh, const std::string& cards)
{
    std::string text = slurp(fixture(mesh));
    text.insert(text.find("ENDDATA"), cards);
    return text;
}

inline void spit(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("ponderel_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes `text` into the scratch folder and returns its path.
    std::filesystem::path file(const std::string& name, const std::string& text)
    {
        spit(folder / name, text);
        return folder / name;
    }

    std::filesystem::path folder;
};

}  // namespace ponderel_test
