#pragma once
// The GUI thread's processor time: what it worked, not what other programs on
// a busy machine took from it, so that a test of how fluent a window stays
// holds on any machine.

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace nodehub3_tests {

// In milliseconds.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// The longest stretch the GUI thread worked without coming back to its event
// loop, told by a timer that fires whenever it does.
class StallWatch : public QObject {
public:
    StallWatch()
    {
        tick_.setTimerType(Qt::PreciseTimer);
        connect(&tick_, &QTimer::timeout, this, [this] {
            const double now = threadCpuMs();
            longestMs = std::max(longestMs, now - last_);
            last_ = now;
        });
        last_ = threadCpuMs();
        tick_.start(1);
    }
    double longestMs = 0.0;

private:
    QTimer tick_;
    double last_ = 0.0;
};

}  // namespace nodehub3_tests
