/*
 * Pins down the order in which an event list calls two kinds of listeners, scene-bound ones and
 * ones added from code. Each test fills the fixture's list with listeners that append a tag to a
 * shared record, invokes the list and compares the record with the expected order. The last three
 * tests change the list from inside a running call and invoke it twice, since such a change shows
 * in the second call and not in the first.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/EventList.h"

namespace octo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct EventLists : ::testing::Test {
    EventList<> list;
    std::vector<std::string> calls;

    // The closure owns its tag but reaches the record through the fixture, so a listener must not
    // be invoked after the fixture is gone.
    EventList<>::Listener Note(std::string tag) {
        return [this, tag = std::move(tag)] { calls.push_back(tag); };
    }
    // Clearing first limits the result to the tags of one call, so two results in a row can be
    // compared separately.
    std::vector<std::string> InvokeAndTake() {
        calls.clear();
        list.Invoke();
        return calls;
    }
};

TEST_F(EventLists, AnEmptyListCanBeInvoked) {
    EXPECT_THAT(InvokeAndTake(), IsEmpty());
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(EventLists, SceneBoundListenersRunFirstAndEachKindKeepsItsOrder) {
    list.AddListener(Note("code 1"));
    list.AddSceneListener(Note("scene 1"));
    list.AddListener(Note("code 2"));
    list.AddSceneListener(Note("scene 2"));
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_THAT(InvokeAndTake(), ElementsAre("scene 1", "scene 2", "code 1", "code 2"));
}

TEST_F(EventLists, RemovingAllListenersKeepsTheSceneBoundOnes) {
    list.AddSceneListener(Note("scene"));
    list.AddListener(Note("code"));
    list.RemoveAllListeners();
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_THAT(InvokeAndTake(), ElementsAre("scene"));

    list.AddListener(Note("code again"));
    EXPECT_THAT(InvokeAndTake(), ElementsAre("scene", "code again"));
}

TEST_F(EventLists, AListenerAddedDuringACallRunsFromTheNextCall) {
    list.AddListener([this] {
        calls.push_back("adder");
        list.AddListener(Note("added"));
    });
    list.AddListener(Note("second"));
    EXPECT_THAT(InvokeAndTake(), ElementsAre("adder", "second"));
    EXPECT_THAT(InvokeAndTake(), ElementsAre("adder", "second", "added"));
}

TEST_F(EventLists, AListenerThatRemovesTheListenersStillLetsTheRunningCallFinish) {
    list.AddSceneListener(Note("scene"));
    list.AddListener([this] {
        calls.push_back("remover");
        list.RemoveAllListeners();
    });
    list.AddListener(Note("after the remover"));
    EXPECT_THAT(InvokeAndTake(), ElementsAre("scene", "remover", "after the remover"));
    EXPECT_THAT(InvokeAndTake(), ElementsAre("scene"));
}

TEST_F(EventLists, AListenerThatRemovesItselfAndAddsAFollowerHandsOverOnTheNextCall) {
    // The switch the top bar makes: a one-shot listener re-routes the event to what comes next.
    list.AddListener([this] {
        calls.push_back("first switch");
        list.RemoveAllListeners();
        // The listener still uses its captured `this` after it has been removed, so the list has
        // to keep a running listener alive until it returns.
        list.AddListener(Note("next switch"));
    });
    EXPECT_THAT(InvokeAndTake(), ElementsAre("first switch"));
    EXPECT_THAT(InvokeAndTake(), ElementsAre("next switch"));
    EXPECT_EQ(list.Count(), 1u);
}

}  // namespace
}  // namespace octo
