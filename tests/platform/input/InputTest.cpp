/*
 * Checks how reports of fingers and keys made between two frames are played out frame by frame. A
 * test queues reports on the world's Input, steps the TestWorld, and reads back the touches or
 * keys of that frame. Describe turns the touches of a frame into one line of text and
 * InputFrames::Frames collects such lines, so that a whole sequence can be compared at once.
 * Reports must come before the step that is to show them.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only by a value that is none of the enumerators; with no default above, the compiler
    // can warn about a phase that was added and not handled.
    return "?";
}

// This frame's touches as "finger:Phase@x,y", in the order the input lists them.
std::string Describe(const Input& input) {
    std::string text;
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch touch = input.GetTouch(i);
        text += (i > 0 ? " " : "") + std::to_string(touch.fingerId) + ":" + PhaseName(touch.phase) + "@" +
                std::to_string(static_cast<int>(touch.position.x)) + "," +
                std::to_string(static_cast<int>(touch.position.y));
    }
    return text.empty() ? "none" : text;
}

struct InputFrames : ::testing::Test {
    // Each entry is taken after its own step, so the first one shows the frame right after the
    // reports.
    std::vector<std::string> Frames(int count) {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i) {
            t.Frames(1);
            seen.push_back(Describe(input));
        }
        return seen;
    }

    // Declared before the input, which is a reference into this world and is initialised from it.
    test::TestWorld t;
    Input& input = t.world.Service<Input>();
};

struct GapCase {
    const char* name;
    std::function<void(Input&)> report;
    std::vector<std::string> frames;
};

// Each report runs in full before the first frame. A closing "none" shows that nothing is left in
// the queue, while rows whose finger stays down end with a touch still listed.
const GapCase kGaps[] = {
    {"TapIsABeganFrameThenAnEndedFrame",
     [](Input& in) {
         in.Press({10, 20});
         in.Release();
     },
     {"0:Began@10,20", "0:Ended@10,20", "none"}},
    {"MovesBetweenPressAndReleaseMergeIntoOneFrameAtTheLastPlace",
     [](Input& in) {
         in.Press({10, 20});
         in.Move({30, 40});
         in.Move({50, 60});
         in.Release();
     },
     {"0:Began@10,20", "0:Moved@50,60", "0:Ended@50,60", "none"}},
    {"TwoTapsFollowEachOther",
     [](Input& in) {
         in.Press({10, 20});
         in.Release();
         in.Press({70, 80});
         in.Release();
     },
     {"0:Began@10,20", "0:Ended@10,20", "0:Began@70,80", "0:Ended@70,80", "none"}},
    {"CancelIsReportedAsCanceled",
     [](Input& in) {
         in.Press({10, 20});
         in.Cancel();
     },
     {"0:Began@10,20", "0:Canceled@10,20", "none"}},
    {"AMoveToWhereTheFingerIsSaysNothing",
     [](Input& in) {
         // A move to the same place must not use up a frame: the lift follows the press directly,
         // with no Moved frame between them.
         in.Press({10, 20});
         in.Move({10, 20});
         in.Release();
     },
     {"0:Began@10,20", "0:Ended@10,20", "none"}},
    {"AFingerThatIsNotDownCannotMoveOrLift",
     [](Input& in) {
         // With no finger down, the move and the lift are dropped and not kept for later, so the
         // press is the first thing seen.
         in.Move({10, 20});
         in.Release();
         in.Press({30, 40});
     },
     {"0:Began@30,40", "0:Stationary@30,40"}},
    {"FingersKeepTheirOwnOrderButDoNotWaitForEachOther",
     [](Input& in) {
         // Finger 1 goes down in the same frame as finger 0, although it was reported after finger
         // 0's lift. Within one finger the steps still take a frame each.
         in.Press({10, 20}, 0);
         in.Release(0);
         in.Press({30, 40}, 1);
         in.Move({50, 60}, 1);
     },
     {"0:Began@10,20 1:Began@30,40", "0:Ended@10,20 1:Moved@50,60", "1:Stationary@50,60"}},
};

class InputGap : public InputFrames, public ::testing::WithParamInterface<GapCase> {};

TEST_P(InputGap, EverythingReportedBetweenTwoFramesIsPlayedOutInOrder) {
    GetParam().report(input);
    // The row's length sets how many frames are stepped, so a row has to list each frame it wants
    // checked.
    EXPECT_THAT(Frames(static_cast<int>(GetParam().frames.size())), ElementsAreArray(GetParam().frames));
}

INSTANTIATE_TEST_SUITE_P(Table, InputGap, ::testing::ValuesIn(kGaps),
                         [](const auto& row) { return std::string(row.param.name); });

struct TimedStep {
    std::function<void(Input&)> report;
    TouchPhase phase;
    int framesSinceChange;
};

TEST_F(InputFrames, DeltaTimeCountsTheFramesSinceTheTouchLastChanged) {
    // The steps share one finger, so their order matters. The press is on frame 1 and the move on
    // frame 4, which gives 3 frames; the move then starts the count again, and the lift on frame 6
    // gives 2.
    const TimedStep steps[] = {
        {[](Input& in) {
             in.Press({1, 1});
         },
         TouchPhase::Began, 0},
        {[](Input&) {}, TouchPhase::Stationary, 1},
        {[](Input&) {}, TouchPhase::Stationary, 2},
        {[](Input& in) {
             in.Move({2, 1});
         },
         TouchPhase::Moved, 3},
        {[](Input&) {}, TouchPhase::Stationary, 1},
        {[](Input& in) { in.Release(); }, TouchPhase::Ended, 2},
    };
    for (const TimedStep& step : steps) {
        step.report(input);
        t.Frames(1);
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).phase, step.phase);
        EXPECT_FLOAT_EQ(input.GetTouch(0).deltaTime, static_cast<float>(step.framesSinceChange) / 60);
    }
    // An ended touch is listed for one frame and is gone in the next.
    t.Frames(1);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputFrames, DeltaTimeIsReadFromTheWorldsClock) {
    input.Press({1, 1});
    t.world.Step(kTicksPerFrame);
    input.Move({5, 5});
    // A step of another length than a frame shows that the time comes from the ticks that passed
    // and not from a count of frames.
    t.world.Step(2500);
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaTime, TicksToSeconds(2500));
}

TEST_F(InputFrames, AFingerThatLiftsLeavesTheOthersInTheOrderTheyWentDown) {
    // The ids 4, 2, 7 are out of order on purpose: a list sorted by id would put finger 2 first.
    input.Press({10, 10}, 4);
    input.Press({20, 20}, 2);
    input.Press({30, 30}, 7);
    t.Frames(1);
    input.Release(4);
    EXPECT_THAT(Frames(2), ElementsAre("4:Ended@10,10 2:Stationary@20,20 7:Stationary@30,30",
                                       "2:Stationary@20,20 7:Stationary@30,30"));
}

TEST_F(InputFrames, TheBackKeyIsDownForOneFramePerPress) {
    std::vector<bool> down;
    input.PressBackKey();
    input.PressBackKey();
    for (int i = 0; i < 3; ++i) {
        t.Frames(1);
        down.push_back(input.BackKeyDown());
    }
    // Two presses in one gap are not merged: they take two frames, and the third has none.
    EXPECT_THAT(down, ElementsAre(true, true, false));
}

// Keys pressed in one gap play out a frame each, in the order they came, beside the back key's own
// queue, and a frame with none left has no key.
TEST_F(InputFrames, KeysAreDownOneAFrameInTheOrderPressed) {
    input.PressKey(Key::Digit2);
    input.PressBackKey();
    input.PressKey(Key::Left);
    // The same key twice in a row counts as two presses and takes two frames.
    input.PressKey(Key::Left);
    input.PressKey(Key::Enter);
    std::vector<std::optional<Key>> keys;
    std::vector<bool> back;
    for (int i = 0; i < 5; ++i) {
        t.Frames(1);
        keys.push_back(input.KeyDown());
        back.push_back(input.BackKeyDown());
    }
    EXPECT_THAT(keys, ElementsAre(Key::Digit2, Key::Left, Key::Left, Key::Enter, std::nullopt));
    EXPECT_THAT(back, ElementsAre(true, false, false, false, false));
}

}  // namespace
}  // namespace octo
