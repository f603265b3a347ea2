#pragma once
// Filters the node table on a thread of its own, so that typing into "Filter"
// never waits for it: the table's texts are written once when the worker
// starts, so they are ready by the first key, and a text asked for replaces the one still waiting, if any, so the
// last text typed is always filtered and none before it piles up.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "nodehub3/core/node_filter.h"

namespace nodehub3 {

class NodeFilterWorker {
public:
    // A text and its rows' flags (NodeFilterIndex::shownRows).
    struct Shown {
        std::string filter;
        std::vector<char> rows;
    };
    // Called on the worker's thread whenever a text's rows are ready to take.
    using Ready = std::function<void()>;

    // `rows` must stay as they are while the worker lives.
    NodeFilterWorker(std::span<const NodeRow> rows, Ready ready);
    // Waits for the text under way, if any; those still waiting are dropped,
    // and the texts' writing stops where it is. No thread of the worker's,
    // its OpenMP threads included, is left once it is gone.
    ~NodeFilterWorker();

    NodeFilterWorker(const NodeFilterWorker&) = delete;
    NodeFilterWorker& operator=(const NodeFilterWorker&) = delete;

    void request(std::string filter);
    // The rows of the last text filtered, unless they were taken; those of a
    // text before it that nobody took are dropped. They pass under the
    // worker's lock, whatever the thread that takes them.
    std::optional<Shown> take();

private:
    void run(std::span<const NodeRow> rows);
    void filterUntilStopped(std::span<const NodeRow> rows);

    Ready ready_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::string> waiting_;
    std::optional<Shown> shown_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;  // last: it starts once the members above are made
};

}  // namespace nodehub3
