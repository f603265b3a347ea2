#include "common/core_ui.h"

#include <thread>

namespace common {

WriterWait CoreUi::waitForWriter(const std::string&, const std::function<bool()>& free)
{
    return waitUnwatched(*this, std::chrono::seconds(30), free);
}

WriterWait waitUnwatched(CoreUi& ui, std::chrono::milliseconds limit, const std::function<bool()>& free)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!free()) {
        if (ui.cancelRequested())
            return WriterWait::Stopped;
        if (std::chrono::steady_clock::now() >= end)
            return WriterWait::GivenUp;
        std::this_thread::sleep_for(writerPollInterval);
    }
    return WriterWait::Free;
}

Answer firstButton(Buttons buttons)
{
    if (buttons == Buttons::RetryCancel)
        return Answer::Retry;
    if (buttons == Buttons::SaveDiscardCancel)
        return Answer::Save;
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

Answer SilentUi::ask(const std::string&, const std::string&, Buttons buttons)
{
    return firstButton(buttons);
}

SilentUi& SilentUi::instance()
{
    static SilentUi ui;
    return ui;
}

}  // namespace common
