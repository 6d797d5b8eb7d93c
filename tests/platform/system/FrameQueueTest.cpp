#include "platform/system/FrameQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(FrameQueue, WorkRunsAtTheStartOfTheNextFrameInTheOrderItWasPosted) {
    test::TestWorld t;
    FrameQueue& queue = t.world.Service<FrameQueue>();
    std::vector<std::string> ran;
    queue.Post([&] { ran.push_back("first"); });
    queue.Post([&] {
        ran.push_back("second");
        queue.Post([&] { ran.push_back("posted by the second"); });
    });
    EXPECT_THAT(ran, IsEmpty());
    t.Frames(1);
    EXPECT_THAT(ran, ElementsAre("first", "second"));
    t.Frames(1);
    EXPECT_THAT(ran, ElementsAre("first", "second", "posted by the second"));
}

// Work still waiting when the world ends is dropped, not run into a world that is going.
TEST(FrameQueue, WorkLeftWhenTheWorldEndsIsDroppedUnrun) {
    int runs = 0;
    {
        test::TestWorld t;
        t.world.Service<FrameQueue>().Post([&runs] { ++runs; });
    }
    EXPECT_EQ(runs, 0);
}

// Posted from several threads at once with no lock: every piece runs once, and each thread's pieces
// in the order that thread posted them.
TEST(FrameQueueThreadTest, WorkPostedFromManyThreadsAtOnceRunsOnceEachInEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    test::TestWorld t;
    FrameQueue& queue = t.world.Service<FrameQueue>();
    std::vector<std::vector<int>> ran(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            start.arrive_and_wait();
            for (int i = 0; i < kEach; ++i) {
                queue.Post([&ran, thread, i] { ran[static_cast<std::size_t>(thread)].push_back(i); });
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    queue.Drain();
    std::vector<int> inOrder(kEach);
    for (int i = 0; i < kEach; ++i) {
        inOrder[static_cast<std::size_t>(i)] = i;
    }
    for (const std::vector<int>& each : ran) {
        EXPECT_EQ(each, inOrder);
    }
}

}  // namespace
}  // namespace octo
