/*
 * Checks how an event hands a call to its subscribers when the list changes around it: before,
 * during and after an invocation, and from several threads at once. The single-threaded tests
 * mostly let subscribers append to a vector and compare the order of what was heard. The threaded
 * test counts calls in an atomic instead, since its subscribers run while other threads are still
 * joining.
 */
#include "platform/ads/AtomicEvent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace octo {
namespace {

using ::testing::ElementsAre;

TEST(AtomicEvent, CallsItsSubscribersInOrderWithTheArguments) {
    AtomicEvent<std::string, float> event;
    std::vector<std::string> heard;
    event.Subscribe([&](const std::string& type, float amount) {
        heard.push_back("a " + type + std::to_string(amount));
    });
    event.Subscribe([&](const std::string& type, float) { heard.push_back("b " + type); });
    event.Invoke("coins", 10.5f);
    EXPECT_THAT(heard, ElementsAre("a coins10.500000", "b coins"));
}

TEST(AtomicEvent, ACancelledSubscriberHearsNothingMore) {
    AtomicEvent<> event;
    std::vector<std::string> heard;
    EventSubscription first = event.Subscribe([&] { heard.push_back("first"); });
    event.Subscribe([&] { heard.push_back("second"); });
    // Cancels one subscription twice, through the static call and then through its own method. The
    // second must change nothing, so the other subscriber is still counted and called.
    AtomicEvent<>::Unsubscribe(first);
    first.Cancel();
    event.Invoke();
    EXPECT_THAT(heard, ElementsAre("second"));
    EXPECT_EQ(event.Count(), 1u);
}

// An owner cancels its subscriptions when it ends, whether or not the events it listened to are gone.
TEST(AtomicEvent, CancellingOnceTheEventIsGoneDoesNothing) {
    // Declared outside the block so that it outlives the event it came from.
    EventSubscription subscription;
    {
        AtomicEvent<> event;
        subscription = event.Subscribe([] {});
    }
    subscription.Cancel();
}

// The invocation calls the list it took: a change made by a subscriber reaches the next invocation.
TEST(AtomicEvent, ChangesMadeDuringAnInvocationTakeEffectFromTheNext) {
    AtomicEvent<> event;
    std::vector<std::string> heard;
    EventSubscription late;
    EventSubscription second;
    event.Subscribe([&] {
        heard.push_back("first");
        // True only in the first invocation, when "first" is the one line so far. "second" is
        // still heard there because it was in the list already taken; the next invocation finds
        // three lines, skips this branch and reaches "late".
        if (heard.size() == 1) {
            second.Cancel();
            late = event.Subscribe([&] { heard.push_back("late"); });
        }
    });
    second = event.Subscribe([&] { heard.push_back("second"); });
    event.Invoke();
    event.Invoke();
    EXPECT_THAT(heard, ElementsAre("first", "second", "first", "late"));
}

// Subscribers join from several threads at once while another thread keeps invoking: the
// compare-and-swap keeps every one of them.
TEST(AtomicEventThreadTest, SubscribersAddedFromManyThreadsAtOnceAreAllKept) {
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    AtomicEvent<> event;
    std::atomic<int> calls{0};
    std::atomic<bool> adding{true};
    // Counts the adding threads and the invoker, 4 + 1, so that subscribing and invoking begin
    // together.
    std::latch start(kThreads + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < kEach; ++i) {
                event.Subscribe([&calls] { ++calls; });
            }
        });
    }
    std::thread invoker([&] {
        start.arrive_and_wait();
        while (adding) {
            event.Invoke();
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    // The invoker loops until this is cleared, so it must come before the join. With that thread
    // gone, resetting the count leaves exactly one invocation to measure: 4 * 200 = 800 calls.
    adding = false;
    invoker.join();
    calls = 0;
    event.Invoke();
    EXPECT_EQ(event.Count(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(calls, kThreads * kEach);
}

}  // namespace
}  // namespace octo
