// OUTPUT4 throughput at whole-aircraft sizes. The readers against read() of
// the same file into memory and against a bare from_chars pass over its bytes
// on all threads (together the limit), the writer against writing the same
// number of bytes unformatted through the same atomic writer.

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <omp.h>
#include <unistd.h>

#include "bench/bench_sizes.h"
#include "bench/line_ends.h"
#include "common/atomic_file.h"
#include "model/aero_model_data.h"
#include "model/output4_file.h"
#include "model/output4_readers.h"
#include "tests/model/output4_test_files.h"

namespace {

std::filesystem::path benchFile()
{
    return std::filesystem::temp_directory_path() / ("bench_output4_" + std::to_string(::getpid()) + ".op4");
}

alglib::complex_2d_array matrix(std::int64_t n)
{
    alglib::complex_2d_array m;
    m.setlength(n, n);
    for (alglib::ae_int_t i = 0; i < n; ++i)
        for (alglib::ae_int_t j = 0; j < n; ++j)
            m[i][j] = alglib::complex(1.0 / (1 + i + j), -0.5 / (1 + i));
    return m;
}

enum class Kind { Ascii, Binary };

std::int64_t writeFile(std::int64_t n, Kind kind)
{
    std::string error;
    if (kind == Kind::Ascii) {
        aero::writeComplexOutput4Ascii(benchFile(), matrix(n), "AJJS", error);
        bench_support::applyLineEnds(benchFile());
    } else
        std::ofstream(benchFile(), std::ios::binary) << testing_support::binaryOutput4TestFile(static_cast<int>(n), 1).content;
    return static_cast<std::int64_t>(std::filesystem::file_size(benchFile()));
}

// The file in memory of its own, in huge pages where the system gives them,
// as the reader holds it.
struct FileBytes {
    struct Unmap {
        std::size_t size;
        void operator()(char* pages) const { ::munmap(pages, size); }
    };
    std::unique_ptr<char, Unmap> data;
    std::size_t size = 0;
};

FileBytes readWhole(const std::filesystem::path& path)
{
    FileBytes bytes;
    const auto size = std::filesystem::file_size(path);
    void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ::madvise(pages, size, MADV_HUGEPAGE);
    bytes.data = std::unique_ptr<char, FileBytes::Unmap>(static_cast<char*>(pages), FileBytes::Unmap{size});
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    while (bytes.size < size) {
        const ssize_t got = ::read(descriptor, bytes.data.get() + bytes.size, size - bytes.size);
        if (got <= 0)
            break;
        bytes.size += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    return bytes;
}

void finish(benchmark::State& state, std::int64_t bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["threads"] = omp_get_max_threads();
    std::filesystem::remove(benchFile());
}

void BM_ReadFileBaseline(benchmark::State& state, Kind kind)
{
    const std::int64_t bytes = writeFile(state.range(0), kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(readWhole(benchFile()).data.get());
    finish(state, bytes);
}

// Every blank-separated word of the text through from_chars, the text cut into
// one slice per thread at line ends.
void BM_FromCharsPassBaseline(benchmark::State& state)
{
    const std::int64_t bytes = writeFile(state.range(0), Kind::Ascii);
    const FileBytes text = readWhole(benchFile());
    for (auto _ : state) {
        double sum = 0.0;
#pragma omp parallel reduction(+ : sum)
        {
            const std::size_t slices = static_cast<std::size_t>(omp_get_num_threads());
            const std::size_t slice = static_cast<std::size_t>(omp_get_thread_num());
            const char* const all = text.data.get();
            auto lineStart = [&](std::size_t at) {
                while (at > 0 && at < text.size && all[at - 1] != '\n')
                    ++at;
                return std::min(at, text.size);
            };
            const char* p = all + lineStart(text.size * slice / slices);
            const char* const end = all + lineStart(text.size * (slice + 1) / slices);
            while (p < end) {
                while (p < end && (*p == ' ' || *p == '\n'))
                    ++p;
                double value = 0.0;
                const auto result = std::from_chars(p, end, value);
                sum += value;
                p = result.ptr == p ? p + 1 : result.ptr;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    finish(state, bytes);
}

void BM_ReadAjj(benchmark::State& state, Kind kind)
{
    const std::int64_t bytes = writeFile(state.range(0), kind);
    aero::AeroModelData model;
    model.boxes.resize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(kind == Kind::Ascii ? aero::readAjjOp4Ascii(model, benchFile())
                                                     : aero::readAjjOp4Binary(model, benchFile()));
    finish(state, bytes);
}

void BM_WriteBytesBaseline(benchmark::State& state)
{
    const std::int64_t bytes = writeFile(state.range(0), Kind::Ascii);
    const std::string text(static_cast<std::size_t>(bytes), 'x');
    for (auto _ : state) {
        common::AtomicFile file(benchFile());
        file.write(text);
        benchmark::DoNotOptimize(file.commit());
    }
    finish(state, bytes);
}

void BM_WriteAjj(benchmark::State& state)
{
    const alglib::complex_2d_array m = matrix(state.range(0));
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(aero::writeComplexOutput4Ascii(benchFile(), m, "AJJS", error));
    finish(state, static_cast<std::int64_t>(std::filesystem::file_size(benchFile())));
}

void sizes(benchmark::internal::Benchmark* b)
{
    applySizes(b, {1000, 4000}, 20);
}

}  // namespace

BENCHMARK_CAPTURE(BM_ReadFileBaseline, ascii, Kind::Ascii)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FromCharsPassBaseline)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadAjj, ascii, Kind::Ascii)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadFileBaseline, binary, Kind::Binary)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadAjj, binary, Kind::Binary)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteBytesBaseline)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteAjj)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
