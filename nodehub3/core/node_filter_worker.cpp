#include "nodehub3/core/node_filter_worker.h"

namespace nodehub3 {

NodeFilterWorker::NodeFilterWorker(std::span<const NodeRow> rows, Done done)
    : done_(std::move(done)), thread_([this, rows] { run(rows); })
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

void NodeFilterWorker::run(std::span<const NodeRow> rows)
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
        done_(filter, index.shownRows(filter));
    }
}

}  // namespace nodehub3
