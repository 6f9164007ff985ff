// Work on items in order, on a worker thread or on the caller's: the same results, errors kept
// with their items, and no thread left behind.
#include "platform/core/OrderedWorkQueue.h"

#include "ThreadCount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace korva::test {
namespace {

using namespace std::chrono_literals;

class OrderedWorkQueueTest : public ::testing::TestWithParam<QueueThread> {};

TEST_P(OrderedWorkQueueTest, GivesTheItemsBackInOrderWithTheErrorOfEachKeptWithIt) {
    OrderedWorkQueue<int> queue(GetParam(), [](int& item) {
        if (item == 3)
            throw std::runtime_error("three");
        item *= 10;
    });
    EXPECT_EQ(queue.hasWorker(), GetParam() == QueueThread::WorkerThread);
    for (int item = 1; item <= 5; ++item)
        queue.push(item);
    EXPECT_EQ(queue.takeFront(), 10);
    EXPECT_EQ(queue.takeFront(), 20);
    EXPECT_THROW(queue.takeFront(), std::runtime_error);
    EXPECT_EQ(queue.takeFront(), 40) << "the work goes on after an item that failed";
    EXPECT_EQ(queue.takeFront(), 50);
    EXPECT_EQ(queue.size(), 0);
}

TEST_P(OrderedWorkQueueTest, TellsTheCallerWhileItWaitsAndJoinsItsWorkerWithItemsLeft) {
    const qsizetype threads = threadCount();
    int waits = 0;
    {
        OrderedWorkQueue<std::string> queue(GetParam(), [](std::string& item) {
            std::this_thread::sleep_for(200ms);
            item += " done";
        });
        queue.push("first");
        queue.push("second");
        queue.push("third");
        EXPECT_EQ(queue.takeFront(20ms, [&] { ++waits; }), "first done");
        if (GetParam() == QueueThread::WorkerThread) {
            EXPECT_GE(waits, 3) << "told about every 20 ms of the 200 ms it waited";
            EXPECT_EQ(threadCount(), threads + 1);
        } else {
            EXPECT_EQ(waits, 0) << "the work was done when the items were pushed";
        }
        // Left with items not taken, as a run that fails or is abandoned leaves it.
    }
    EXPECT_EQ(threadCount(), threads);
}

INSTANTIATE_TEST_SUITE_P(Threads, OrderedWorkQueueTest,
                         ::testing::Values(QueueThread::CallerThread, QueueThread::WorkerThread),
                         [](const auto& row) {
                             return row.param == QueueThread::WorkerThread ? "Worker" : "Caller";
                         });

} // namespace
} // namespace korva::test
