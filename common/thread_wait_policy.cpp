#include "common/thread_wait_policy.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <omp.h>
#include <unistd.h>

namespace common {

namespace {

// Spins of an idle thread before it sleeps: tens of microseconds rather than
// libgomp's default of a large part of a second. On a loaded machine a
// 1,000 x 1,000 inverse took 0.15 s with it, 0.5 s with 10,000 and 10 s with
// the default; passive waiting, no spin at all, costs speed on a quiet one.
constexpr const char* spinCountVariable = "GOMP_SPINCOUNT";
constexpr const char* spinCount = "1000";

// The program's own arguments, as the kernel keeps them.
std::vector<std::string> commandLine()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> words;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\0', start);
        words.push_back(all.substr(start, end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    return words;
}

}  // namespace

void settleThreadWaitPolicy()
{
    if (std::getenv("OMP_WAIT_POLICY") || std::getenv(spinCountVariable))
        return;
    std::vector<std::string> words = commandLine();
    if (words.empty())
        return;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    if (::setenv(spinCountVariable, spinCount, 1) != 0)
        return;
    ::execv("/proc/self/exe", argv.data());
    ::unsetenv(spinCountVariable);
}

std::string threadWaitPolicy()
{
    for (const char* name : {"OMP_WAIT_POLICY", spinCountVariable})
        if (const char* value = std::getenv(name))
            return std::string(name) + "=" + value;
    return "libgomp's default";
}

void endOpenMpThreads()
{
    // libgomp joins the threads of the caller's pool; left to end with their
    // thread, they are let go and end on their own time.
    omp_pause_resource_all(omp_pause_soft);
}

}  // namespace common
