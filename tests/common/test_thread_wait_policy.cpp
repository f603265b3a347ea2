#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/thread_wait_policy.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentGuard()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(ThreadWaitPolicy, TestProgramsRunWithAPolicyChosen)
{
    // The test program settled its policy first thing, as the programs do:
    // started again with one when the environment had none.
    EXPECT_NE(common::threadWaitPolicy(), "libgomp's default");
}

TEST(ThreadWaitPolicy, TheUsersOwnSettingIsKeptAndNamed)
{
    const struct {
        const char* waitPolicy;
        const char* spinCount;
        const char* named;
    } cases[] = {
        {"passive", nullptr, "OMP_WAIT_POLICY=passive"},
        {nullptr, "250", "GOMP_SPINCOUNT=250"},
        {"active", "250", "OMP_WAIT_POLICY=active"},
    };
    for (const auto& c : cases) {
        EnvironmentGuard policy("OMP_WAIT_POLICY", c.waitPolicy);
        EnvironmentGuard spin("GOMP_SPINCOUNT", c.spinCount);
        // Starting again would restart this program; with a setting of the
        // user's it must return.
        common::settleThreadWaitPolicy();
        EXPECT_EQ(common::threadWaitPolicy(), c.named);
    }
}
