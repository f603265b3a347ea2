#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace fuzz {

namespace {

std::filesystem::path makeFolder()
{
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("reader_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(
            std::filesystem::temp_directory_path() / ("reader_fuzz_" + std::to_string(::getpid())), ignored);
    });
    return folder;
}

const std::filesystem::path& processFolder()
{
    static const std::filesystem::path folder = makeFolder();
    return folder;
}

}  // namespace

InputFile::InputFile(const std::uint8_t* data, std::size_t size, std::string_view name)
    : path_(processFolder() / name)
{
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write the fuzz input to %s\n", path_.c_str());
        std::abort();
    }
}

const std::filesystem::path& InputFile::folder() const
{
    return processFolder();
}

StateBytes& operator<<(StateBytes& out, const std::string& text)
{
    out << text.size();
    out.raw(text.data(), text.size());
    return out;
}

StateBytes& operator<<(StateBytes& out, const alglib::real_2d_array& m)
{
    out << m.rows() << m.cols();
    for (alglib::ae_int_t i = 0; i < m.rows(); ++i)
        out.raw(m[i], static_cast<std::size_t>(m.cols()) * sizeof(double));
    return out;
}

StateBytes& operator<<(StateBytes& out, const alglib::complex_2d_array& m)
{
    out << m.rows() << m.cols();
    for (alglib::ae_int_t i = 0; i < m.rows(); ++i)
        out.raw(m[i], static_cast<std::size_t>(m.cols()) * sizeof(alglib::complex));
    return out;
}

StateBytes& operator<<(StateBytes& out, const alglib::real_1d_array& v)
{
    out << v.length();
    if (v.length() > 0)
        out.raw(v.getcontent(), static_cast<std::size_t>(v.length()) * sizeof(double));
    return out;
}

void brokenPromise(const char* reader)
{
    std::fprintf(stderr, "%s failed but changed the state it promises to keep\n", reader);
    std::abort();
}

}  // namespace fuzz
