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
    // Called on the worker's thread with a text and its rows' flags
    // (NodeFilterIndex::shownRows).
    using Done = std::function<void(const std::string& filter, std::vector<char> shown)>;

    // `rows` must stay as they are while the worker lives.
    NodeFilterWorker(std::span<const NodeRow> rows, Done done);
    // Waits for the text under way, if any; those still waiting are dropped,
    // and the texts' writing stops where it is.
    ~NodeFilterWorker();

    NodeFilterWorker(const NodeFilterWorker&) = delete;
    NodeFilterWorker& operator=(const NodeFilterWorker&) = delete;

    void request(std::string filter);

private:
    void run(std::span<const NodeRow> rows);

    Done done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::string> waiting_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;  // last: it starts once the members above are made
};

}  // namespace nodehub3
