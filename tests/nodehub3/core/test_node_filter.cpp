#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/text_format.h"
#include "nodehub3/core/node_filter.h"
#include "nodehub3/core/node_filter_worker.h"

using namespace nodehub3;

namespace {

std::vector<int> idsOfFlags(const std::vector<NodeRow>& rows, const std::vector<char>& shown)
{
    std::vector<int> ids;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (shown.at(r))
            ids.push_back(rows[r].id);
    return ids;
}

std::vector<int> idsByRule(const std::vector<NodeRow>& rows, const std::string& filter)
{
    std::vector<int> ids;
    for (const NodeRow& row : rows)
        if (rowShowsFilter(row, filter))
            ids.push_back(row.id);
    return ids;
}

// Coordinates of every size and sign, some of them ties at the fourth decimal.
std::vector<NodeRow> sweepRows(std::size_t count)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-6, 7);
    std::uniform_int_distribution<int> ties(-400000, 400000);
    std::vector<NodeRow> rows;
    for (std::size_t k = 0; k < count; ++k) {
        const auto value = [&] {
            return k % 5 == 0 ? ties(random) / 32.0
                              : mantissa(random) * std::pow(10.0, exponent(random));
        };
        const double x = value();
        const double y = value();
        const double z = value();
        rows.push_back({static_cast<int>(k * 7 + 1), x, y, z});
    }
    return rows;
}

}  // namespace

// The table wrote its cells with printf's "%.4f"; the filter reads the same
// text, to the last digit, whatever the value.
TEST(NodeFilter, CellsReadAsTheTableAlwaysWroteThem)
{
    const double values[] = {0.5,       -0.0,       0.0,          1e-5,         -0.00004,
                             0.03125,   -0.03125,   0.00015,      1.00005,      -1407.14235,
                             1407.1449, 123456.5,   1e15 + 0.375, -9.87654e17,  1e300,
                             5e-324,    -1e-300,    std::numeric_limits<double>::max()};
    for (const double v : values) {
        SCOPED_TRACE(common::cformat("%.17g", v));
        EXPECT_EQ(nodeCellText({1, v, 0.0, 0.0}, NodeColumn::X), common::cformat("%.4f", v));
    }
    for (const NodeRow& row : sweepRows(20000)) {
        ASSERT_EQ(nodeCellText(row, NodeColumn::Y), common::cformat("%.4f", row.y));
        ASSERT_EQ(nodeCellText(row, NodeColumn::Z), common::cformat("%.4f", row.z));
    }
    EXPECT_EQ(nodeCellText({-17, 0, 0, 0}, NodeColumn::Id), "-17");
    EXPECT_EQ(nodeCellText({99999999, 0, 0, 0}, NodeColumn::Id), "99999999");
}

TEST(NodeFilter, ShowsRowsWithTheTextInACell)
{
    const std::vector<NodeRow> rows = {
        {101, 0.5, -1407.1423, 3.0},
        {102, 1407.14, 0.0, -0.00001},
        {1407, 1.23456, 2.0, 3.0},
        {2000, 140.7, 71.4, -14.07},
        {3000, std::numeric_limits<double>::infinity(), 0.25, 0.125},
    };
    struct Case {
        const char* filter;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"", {101, 102, 1407, 2000, 3000}},
        {"-1407.14", {101}},
        {"1407", {101, 102, 1407}},
        {"-0.0000", {102}},           // the minus of a coordinate written as zero
        {"0.0000", {102}},            // 0.0000 and -0.0000 only; 0.5000 holds "0.5"
        {"1.2346", {1407}},           // rounded as the table shows it
        {"1.23456", {}},              // digits the table does not show
        {".1250", {3000}},
        {"00", {101, 102, 1407, 2000, 3000}},
        {"0|1", {}},                  // no text runs over two cells
        {"1\n2", {}},
        {"00071", {}},                // 140.7000 and 71.4000 lie in separate cells
        {"4000-14", {}},
        {"-14.07", {2000}},
        {"INF", {3000}},              // letters whatever their case
        {"iNf", {3000}},
        {" 101", {}},
        {"101 ", {}},
        {"x", {}},
        {"\xC3\xA9", {}},  // é
    };
    const NodeFilterIndex index(rows);
    ASSERT_EQ(index.rowCount(), rows.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("filter \"") + c.filter + "\"");
        EXPECT_EQ(idsOfFlags(rows, index.shownRows(c.filter)), c.ids);
        EXPECT_EQ(idsByRule(rows, c.filter), c.ids);
    }
    EXPECT_TRUE(NodeFilterIndex({}).shownRows("1").empty());
}

// Searched in blocks on all threads, the index shows what the rule shows for
// every row, also at the blocks' edges.
TEST(NodeFilter, IndexAgreesWithTheRuleOnLargeLists)
{
    const std::vector<NodeRow> rows = sweepRows(40000);
    const NodeFilterIndex index(rows);
    for (const char* filter : {"1", "-", "-0.", "5000", "12", ".03", "999", "7.2", "e", "-0.0312"}) {
        SCOPED_TRACE(filter);
        EXPECT_EQ(idsOfFlags(rows, index.shownRows(filter)), idsByRule(rows, filter));
    }
}

// However fast texts are asked for, the last one is filtered, and what is
// taken belongs to the text it comes with.
TEST(NodeFilterWorker, TheLastTextAskedForIsAlwaysFiltered)
{
    const std::vector<NodeRow> rows = sweepRows(30000);
    std::mutex mutex;
    std::condition_variable told;
    int readies = 0;
    std::vector<NodeFilterWorker::Shown> taken;
    {
        NodeFilterWorker worker(rows, [&] {
            const std::lock_guard lock(mutex);
            ++readies;
            told.notify_all();
        });
        const std::string typed = "-0.0312";
        for (std::size_t n = 1; n <= typed.size(); ++n)
            worker.request(typed.substr(0, n));
        for (int seen = 0; taken.empty() || taken.back().filter != typed;) {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(told.wait_for(lock, std::chrono::seconds(30), [&] { return readies > seen; }));
            seen = readies;
            lock.unlock();
            if (std::optional<NodeFilterWorker::Shown> shown = worker.take())
                taken.push_back(std::move(*shown));
        }
        EXPECT_LE(taken.size(), typed.size());
        EXPECT_FALSE(worker.take()) << "rows are taken once";
    }
    for (const NodeFilterWorker::Shown& shown : taken) {
        SCOPED_TRACE(shown.filter);
        EXPECT_EQ(idsOfFlags(rows, shown.rows), idsByRule(rows, shown.filter));
    }
}

// A worker asked for nothing, or closed while it filters, ends at once.
TEST(NodeFilterWorker, EndsWithItsDialog)
{
    const std::vector<NodeRow> rows = sweepRows(1000);
    std::atomic<int> calls{0};
    { NodeFilterWorker idle(rows, [&] { ++calls; }); }
    EXPECT_EQ(calls, 0);
    {
        NodeFilterWorker busy(rows, [&] { ++calls; });
        busy.request("1");
        busy.request("12");
    }
    EXPECT_LE(calls, 2);

    // Its texts are written when it starts; dropped meanwhile, it stops there.
    const std::vector<NodeRow> many = sweepRows(600000);
    auto start = std::chrono::steady_clock::now();
    { const NodeFilterIndex whole(many); }
    const auto wholeIndex = std::chrono::steady_clock::now() - start;
    start = std::chrono::steady_clock::now();
    { NodeFilterWorker dropped(many, [&] { ++calls; }); }
    EXPECT_LT(std::chrono::steady_clock::now() - start, wholeIndex / 2);
}


namespace {

// The threads of this process, by their ids.
std::set<std::string> threadIds()
{
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(entry.path().filename().string());
    return ids;
}

}  // namespace

// Once a worker is gone, none of its threads runs, not even an OpenMP thread
// of its index still ending: the program may end right after it. Each worker
// filters a text first, so that its OpenMP threads run.
TEST(NodeFilterWorker, LeavesNoThreadBehind)
{
    const std::vector<NodeRow> rows = sweepRows(1000);
    const auto filterOnce = [&rows] {
        std::atomic<bool> ready = false;
        NodeFilterWorker worker(rows, [&ready] { ready = true; });
        worker.request("1");
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!ready && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return bool(ready);
    };
    // An OpenMP runtime that keeps one pool for the whole process keeps the
    // threads of the first worker, asleep, for the next.
    ASSERT_TRUE(filterOnce());
    const std::set<std::string> before = threadIds();
    // Left to end on their own, a worker's OpenMP threads were still there
    // after one worker in twenty or so.
    for (int worker = 0; worker < 150; ++worker) {
        ASSERT_TRUE(filterOnce());
        const std::set<std::string> after = threadIds();
        ASSERT_TRUE(std::includes(before.begin(), before.end(), after.begin(), after.end()))
            << "worker " << worker << ": " << after.size() << " threads, " << before.size()
            << " before";
    }
}
