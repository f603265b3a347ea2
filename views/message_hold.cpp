#include "views/message_hold.h"

#include <utility>
#include <vector>

namespace gui {

namespace {

int holds = 0;
std::vector<std::function<void()>> kept;

struct Hold {
    Hold() { ++holds; }
    ~Hold()
    {
        if (--holds == 0)
            showKeptMessages();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

}  // namespace

MessageHold holdMessages()
{
    return std::make_shared<const Hold>();
}

bool messagesHeld()
{
    return holds > 0;
}

void keepMessage(std::function<void()> show)
{
    kept.push_back(std::move(show));
}

void showKeptMessages()
{
    // A box's own event loop may run a command that keeps messages of its own.
    std::vector<std::function<void()>> shown;
    shown.swap(kept);
    for (const auto& show : shown)
        show();
}

}  // namespace gui
