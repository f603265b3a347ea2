#pragma once
// A box that reports how a command ended comes up once the lists, fields and
// views show that end. A panel whose command refreshes them after the
// computation (at its end, or in what it queues for after itself) holds the
// messages its CoreUi reports from the start of the command; they come up in
// their order when the last hold on them ends. A question brings the messages
// kept before it up first: it needs its answer at once. Messages a panel
// shows itself through UiServices are not held, so a command that holds shows
// none of its own once its computation has reported.

#include <functional>
#include <memory>

namespace gui {

// One hold on the messages; copies share it. A command takes one at its start
// and gives a copy to each refresh it queues.
using MessageHold = std::shared_ptr<const void>;

MessageHold holdMessages();

// Whether a hold is taken.
bool messagesHeld();

// Keeps `show`, which brings up one message, until the holds end.
void keepMessage(std::function<void()> show);

// Brings up the messages kept so far, holds or not.
void showKeptMessages();

}  // namespace gui
