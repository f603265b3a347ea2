#include "nodehub3/core/node_filter_worker.h"

#include <utility>

#include "common/thread_wait_policy.h"

namespace nodehub3 {

NodeFilterWorker::NodeFilterWorker(std::span<const NodeRow> rows, Ready ready)
    : ready_(std::move(ready)), thread_([this, rows] { run(rows); })
{
}

NodeFilterWorker::~NodeFilterWorker()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void NodeFilterWorker::request(std::string filter)
{
    {
        const std::lock_guard lock(mutex_);
        waiting_ = std::move(filter);
    }
    wake_.notify_one();
}

std::optional<NodeFilterWorker::Shown> NodeFilterWorker::take()
{
    const std::lock_guard lock(mutex_);
    return std::exchange(shown_, std::nullopt);
}

void NodeFilterWorker::run(std::span<const NodeRow> rows)
{
    filterUntilStopped(rows);
    // The program may end right after the worker: its index's threads end
    // with it, rather than after it.
    common::endOpenMpThreads();
}

void NodeFilterWorker::filterUntilStopped(std::span<const NodeRow> rows)
{
    const NodeFilterIndex index(rows, &stopping_);
    for (;;) {
        std::string filter;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || waiting_; });
            if (stopping_)
                return;
            filter = std::move(*waiting_);
            waiting_.reset();
        }
        std::vector<char> rowsShown = index.shownRows(filter);
        {
            const std::lock_guard lock(mutex_);
            shown_ = Shown{std::move(filter), std::move(rowsShown)};
        }
        ready_();
    }
}

}  // namespace nodehub3
