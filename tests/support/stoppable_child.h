#pragma once
// A forked process that runs a piece of work and stops where the work says,
// so that a test kills it there (kill -9), as a user's kill or a crash would,
// and looks at what it left; or pauses there until the test lets it go on,
// so that the test orders two writers' steps.

#include <functional>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

class StoppableChild {
public:
    // Forks and runs `work` in the child, which then ends.
    explicit StoppableChild(const std::function<void(StoppableChild&)>& work)
    {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0)
            return;
        pid_ = ::fork();
        running_ = pid_ > 0;
        if (pid_ == 0) {
            ::close(ready_[0]);
            ::close(go_[1]);
            work(*this);
            ::_exit(0);
        }
        ::close(ready_[1]);
        ::close(go_[0]);
    }
    ~StoppableChild() { kill(); }
    StoppableChild(const StoppableChild&) = delete;
    StoppableChild& operator=(const StoppableChild&) = delete;

    // In the child: tells the test it is here, and waits to be killed.
    void stop()
    {
        const char here = 's';
        if (::write(ready_[1], &here, 1) == 1)
            for (;;)
                ::pause();
        ::_exit(1);
    }

    // In the child: tells the test it is here, and waits until the test
    // resumes it.
    void pause()
    {
        const char here = 'p';
        char go = 0;
        if (::write(ready_[1], &here, 1) != 1 || ::read(go_[0], &go, 1) != 1)
            ::_exit(1);
    }

    // In the test: waits until the child stops or pauses (true) or ends first
    // (false).
    bool stopped()
    {
        char here = 0;
        return running_ && ::read(ready_[0], &here, 1) == 1;
    }

    // In the test: lets a paused child go on.
    bool resume()
    {
        const char go = 'g';
        return running_ && ::write(go_[1], &go, 1) == 1;
    }

    // kill -9, and the child reaped; an ended child is only reaped.
    void kill()
    {
        if (!running_)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ::close(ready_[0]);
        ::close(go_[1]);
        running_ = false;
    }

    pid_t pid() const { return pid_; }

private:
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    pid_t pid_ = 0;
    bool running_ = false;
};

}  // namespace testing_support
