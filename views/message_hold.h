#pragma once
// A box that reports how a command ended comes up once the lists, fields and
// views show that end. While a command runs, and while the refresh it queued
// for after itself waits, the messages its computations report are kept;
// they come up in their order when the last hold on them ends. A question
// brings the messages kept before it up first: it needs its answer at once.

#include <functional>
#include <memory>

namespace gui {

// One hold on the messages; copies share it. A command takes one for its run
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
