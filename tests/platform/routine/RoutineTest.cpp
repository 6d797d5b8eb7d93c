#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/routine/Routine.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;

// Starts routines on its object, as game components do.
class Runner : public Component {
public:
    void Run(Routine routine) { StartRoutine(std::move(routine)); }
};

// Sets a flag when the routine's frame is freed, so a test can see that a stopped routine is gone.
struct FreedFlag {
    bool* freed;
    ~FreedFlag() { *freed = true; }
};

struct Routines : ::testing::Test {
    test::TestWorld t;
    SceneObject& object = t.world.CreateObject("runner");
    Runner& runner = object.AddComponent<Runner>();
    std::vector<std::int64_t> frames;

    void Mark() { frames.push_back(t.world.FrameCount()); }
};

TEST_F(Routines, TheFirstStepRunsAtOnceAndWaitsEndOnTheirFrame) {
    // Coroutine lambdas take what they use as parameters: captures would die with the lambda.
    runner.Run([](Routines& test) -> Routine {
        test.Mark();
        co_await Wait{0.2f};
        test.Mark();
        co_await NextFrame{};
        test.Mark();
        co_await Wait{0.5f};
        test.Mark();
    }(*this));
    EXPECT_THAT(frames, ElementsAre(0));
    t.Frames(60);
    // 0.2 s is 12 frames; the 0.5 s wait starts on frame 13 and ends 30 frames later.
    EXPECT_THAT(frames, ElementsAre(0, 12, 13, 43));
    EXPECT_EQ(t.world.Routines().RunningCount(), 0u);
}

TEST_F(Routines, RepeatedWaitsDoNotDrift) {
    runner.Run([](Routines& test) -> Routine {
        for (int i = 0; i < 4; ++i) {
            co_await Wait{0.21f};
            test.Mark();
        }
    }(*this));
    t.Frames(60);
    // 0.21 s is 12.6 frames: each wait counts from when the previous one was due, not from its frame.
    EXPECT_THAT(frames, ElementsAre(13, 26, 38, 51));
}

Routine Inner(Routines& test, bool& innerDone) {
    co_await Wait{0.1f};
    test.Mark();
    innerDone = true;
}

TEST_F(Routines, ANestedRoutineResumesItsCallerWhenItEnds) {
    bool innerDone = false;
    runner.Run([](Routines& test, bool& done) -> Routine {
        co_await Inner(test, done);
        EXPECT_TRUE(done);
        test.Mark();
        co_await Wait{0.1f};
        test.Mark();
    }(*this, innerDone));
    t.Frames(20);
    EXPECT_THAT(frames, ElementsAre(6, 6, 12));
}

Routine CountAtOnce(int& count) {
    ++count;
    co_return;
}

Routine CountAfterAFrame(int& count) {
    co_await NextFrame{};
    ++count;
}

// A nested routine that ends without waiting hands back to its caller at once, without resuming it
// from inside its own end: a long loop of them must not deepen the stack step by step.
TEST_F(Routines, NestedRoutinesThatEndAtOnceOrLaterKeepTheStackFlat) {
    int atOnce = 0;
    int later = 0;
    runner.Run([](Routines& test, int& quick, int& slow) -> Routine {
        for (int i = 0; i < 200000; ++i) {
            co_await CountAtOnce(quick);
        }
        test.Mark();
        for (int i = 0; i < 3; ++i) {
            co_await CountAfterAFrame(slow);
        }
        test.Mark();
    }(*this, atOnce, later));
    EXPECT_EQ(atOnce, 200000);
    t.Frames(5);
    EXPECT_EQ(later, 3);
    EXPECT_THAT(frames, ElementsAre(0, 3));
}

TEST_F(Routines, DeactivatingOrDestroyingTheObjectStopsItsRoutinesAndFreesThem) {
    for (bool destroy : {false, true}) {
        SceneObject& owner = t.world.CreateObject("owner");
        Runner& r = owner.AddComponent<Runner>();
        bool freed = false;
        int steps = 0;
        bool innerDone = false;
        r.Run([](Routines& test, bool& freedFlag, int& count, bool& done) -> Routine {
            FreedFlag flag{&freedFlag};
            ++count;
            co_await Inner(test, done);
            ++count;
        }(*this, freed, steps, innerDone));
        t.Frames(1);
        if (destroy) {
            t.world.Destroy(owner);
        } else {
            owner.SetActive(false);
        }
        t.Frames(20);
        EXPECT_EQ(steps, 1) << "destroy " << destroy;
        EXPECT_FALSE(innerDone) << "destroy " << destroy;
        EXPECT_TRUE(freed) << "destroy " << destroy;
    }
}

TEST_F(Routines, ARoutineThatSwitchesOffItsOwnObjectFinishesItsStepSafely) {
    int steps = 0;
    runner.Run([](SceneObject& owner, int& count) -> Routine {
        co_await Wait{0.1f};
        owner.SetActive(false);
        ++count;
        co_await Wait{0.1f};
        ++count;
    }(object, steps));
    t.Frames(30);
    EXPECT_EQ(steps, 1);
}

TEST_F(Routines, AnInactiveObjectCannotStartARoutine) {
    LogCapture capture;
    object.SetActive(false);
    int steps = 0;
    runner.Run([](int& count) -> Routine {
        ++count;
        co_return;
    }(steps));
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "runner"));
}

TEST_F(Routines, RoutinesResumeInTheOrderTheyStarted) {
    std::vector<int> order;
    for (int id : {1, 2, 3}) {
        runner.Run([](std::vector<int>& into, int tag) -> Routine {
            co_await Wait{0.5f};
            into.push_back(tag);
        }(order, id));
    }
    t.Seconds(0.5f);
    EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

}  // namespace
}  // namespace octo
