/*
 * Runs tweens in a simulated world at 60 frames a second and checks the values they write and the
 * frames on which their callbacks run. Each test starts tweens through the world's service, chains
 * callbacks onto the returned handle and then steps frames, so durations are chosen to fall on, or
 * deliberately between, known frames. Cancelling, by id, by object or by destroying the object,
 * has to silence the callbacks that are still due.
 */
#include <functional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;

struct Tweens : ::testing::Test {
    test::TestWorld t;
    TweenService& tweens = t.world.Tweens();
    SceneObject& object = t.world.CreateObject("object");
};

// One kind of motion: start launches it, read picks the property it should change, and both
// expected values are in the space that read returns.
struct MotionCase {
    const char* name;
    std::function<TweenRef(TweenService&, SceneObject&)> start;
    std::function<Vector3(const SceneObject&)> read;
    Vector3 halfway;
    Vector3 end;
};

// Takes only the parameter interface, since Tweens already brings in the Test base and
// TestWithParam would add a second one.
class TweenMotions : public Tweens, public ::testing::WithParamInterface<MotionCase> {};

// Every motion starts from where the object is: local (1, 2, 3) under a parent at (10, 0, 0).
TEST_P(TweenMotions, ReachTheirEndExactlyAtTheirDurationThenComplete) {
    const MotionCase& c = GetParam();
    SceneObject& parent = t.world.CreateObject("parent");
    parent.SetLocalPosition({10, 0, 0});
    object.SetParent(&parent, false);
    object.SetLocalPosition({1, 2, 3});
    int completions = 0;
    c.start(tweens, object).OnComplete([&] { ++completions; });

    // 0.5 s is 30 frames: 15 reach the middle, 14 more stop one short of the end, and the next one
    // completes it.
    t.Frames(15);
    const Vector3 half = c.read(object);
    EXPECT_NEAR(half.x, c.halfway.x, 1e-5f);
    EXPECT_NEAR(half.y, c.halfway.y, 1e-5f);
    EXPECT_NEAR(half.z, c.halfway.z, 1e-5f);
    t.Frames(14);
    EXPECT_EQ(completions, 0);
    t.Frames(1);
    // Asked for with ==, although start + (end - start) need not round to exactly a target such as
    // 0.3f.
    EXPECT_EQ(c.read(object), c.end);
    EXPECT_EQ(completions, 1);
    // A finished tween must leave the service, or it would complete again on these frames.
    t.Frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenMotions,
    ::testing::Values(MotionCase{"Move",
                                 [](TweenService& s, SceneObject& o) {
                                     // In world space the object starts at (11, 2, 3), parent
                                     // included, so halfway is (12, 3, 4); a motion that took the
                                     // target as local would end 10 too far along x.
                                     return s.Move(o, {13, 4, 5}, 0.5f);
                                 },
                                 [](const SceneObject& o) { return o.Position(); },
                                 {12, 3, 4},
                                 {13, 4, 5}},
                      MotionCase{"MoveLocal",
                                 [](TweenService& s, SceneObject& o) {
                                     return s.MoveLocal(o, {3, 0.3f, 1}, 0.5f);
                                 },
                                 [](const SceneObject& o) { return o.LocalPosition(); },
                                 {2, 1.15f, 2},
                                 {3, 0.3f, 1}},
                      MotionCase{"MoveLocalY",
                                 [](TweenService& s, SceneObject& o) { return s.MoveLocalY(o, 0.1f, 0.5f); },
                                 [](const SceneObject& o) { return o.LocalPosition(); },
                                 {1, 1.05f, 3},
                                 {1, 0.1f, 3}},
                      MotionCase{"MoveLocalZ",
                                 [](TweenService& s, SceneObject& o) { return s.MoveLocalZ(o, -1, 0.5f); },
                                 [](const SceneObject& o) { return o.LocalPosition(); },
                                 {1, 2, 1},
                                 {1, 2, -1}},
                      MotionCase{"Scale",
                                 [](TweenService& s, SceneObject& o) {
                                     // Scale starts at one on each axis, so halfway is (1 + 1.1) /
                                     // 2 = 1.05, (1 + 0.1) / 2 = 0.55 and (1 + 3) / 2 = 2.
                                     return s.Scale(o, {1.1f, 0.1f, 3}, 0.5f);
                                 },
                                 [](const SceneObject& o) { return o.LocalScale(); },
                                 {1.05f, 0.55f, 2},
                                 {1.1f, 0.1f, 3}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Tweens, AValueReportsEveryStepAndEndsOnItsTarget) {
    std::vector<float> steps;
    tweens.Value(&object, 0.0f, 1.0f, 4 / 60.0f).OnUpdate([&](float v) { steps.push_back(v); });
    // Two frames more than the tween lasts, to show that no step is reported after the target.
    t.Frames(6);
    EXPECT_THAT(steps, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
}

TEST_F(Tweens, AColourValueEndsOnItsTarget) {
    std::vector<Color> steps;
    const Color from{1, 0, 0, 1};
    const Color to{0.2f, 0.4f, 0.6f, 0};
    // With a null owner the tween is tied to no object. Halfway, red is (1 + 0.2) / 2 = 0.6 and
    // alpha is 0.5.
    tweens.Value(nullptr, from, to, 2 / 60.0f).OnUpdate([&](Color c) { steps.push_back(c); });
    t.Frames(3);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NEAR(steps[0].r, 0.6f, 1e-6f);
    EXPECT_NEAR(steps[0].a, 0.5f, 1e-6f);
    EXPECT_EQ(steps[1], to);
}

TEST_F(Tweens, EasesShapeTheMiddleButNotTheEnds) {
    std::vector<float> linear;
    std::vector<float> eased;
    tweens.Value(nullptr, 0.0f, 1.0f, 2 / 60.0f).OnUpdate([&](float v) { linear.push_back(v); });
    // InQuad squares the share of time gone: 0.5 becomes 0.25, while 1 stays 1.
    tweens.Value(nullptr, 0.0f, 1.0f, 2 / 60.0f).SetEase(Ease::InQuad).OnUpdate([&](float v) {
        eased.push_back(v);
    });
    t.Frames(2);
    EXPECT_THAT(linear, ElementsAre(0.5f, 1.0f));
    EXPECT_THAT(eased, ElementsAre(0.25f, 1.0f));
}

TEST_F(Tweens, ADelayedCallRunsOnceOnItsFrame) {
    std::vector<std::int64_t> frames;
    tweens.DelayedCall(nullptr, 0.2f, [&] { frames.push_back(t.world.FrameCount()); });
    // 0.2 s is 12 frames; the rest show that the call does not repeat.
    t.Frames(30);
    EXPECT_THAT(frames, ElementsAre(12));
}

TEST_F(Tweens, CancelledTweensRunNoCallback) {
    int calls = 0;
    const TweenId byId = tweens.Value(nullptr, 0.0f, 1.0f, 0.5f)
                             .OnUpdate([&](float) { ++calls; })
                             .OnComplete([&] { ++calls; })
                             .Id();
    tweens.Scale(object, {2, 2, 2}, 0.5f).OnComplete([&] { ++calls; });
    tweens.DelayedCall(&object, 0.1f, [&] { ++calls; });
    // Bound to no object and never cancelled, so it must survive both cancellations; its empty
    // body keeps it out of the count.
    const TweenId other = tweens.DelayedCall(nullptr, 0.1f, [] {}).Id();
    EXPECT_NE(byId, other);

    tweens.Cancel(byId);
    // Takes the scaling and the delayed call bound to the object, but not the unbound tweens,
    // which can be reached only by id.
    tweens.CancelAll(object);
    EXPECT_FALSE(tweens.IsRunning(byId));
    EXPECT_TRUE(tweens.IsRunning(other));
    t.Frames(40);
    EXPECT_EQ(calls, 0);
    // Cancelled before its first step, the scaling leaves the object as it was instead of jumping
    // to its end.
    EXPECT_EQ(object.LocalScale(), Vector3::One());
}

TEST_F(Tweens, DestroyingAnObjectCancelsWhatIsBoundToIt) {
    int calls = 0;
    tweens.MoveLocal(object, {1, 1, 1}, 0.1f).OnComplete([&] { ++calls; });
    tweens.DelayedCall(&object, 0.1f, [&] { ++calls; });
    t.world.Destroy(object);
    // Outlasts the 6 frames that both would have needed.
    t.Frames(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(Tweens, ALastStepThatCancelsItsTweenSkipsTheCompletion) {
    int completions = 0;
    // Captured by reference because the id is known only once the chain below returns; the
    // callback first runs on a later frame, when it is set.
    TweenId id = 0;
    id = tweens.Value(nullptr, 0.0f, 1.0f, 0.1f)
             .OnUpdate([&](float v) {
                 // Relies on the last step reporting the target itself; a value a rounding away
                 // would never cancel, and the completion would run.
                 if (v == 1.0f) {
                     tweens.Cancel(id);
                 }
             })
             .OnComplete([&] { ++completions; })
             .Id();
    t.Frames(10);
    EXPECT_EQ(completions, 0);
}

TEST_F(Tweens, AChainStartsEachLinkWhenThePreviousOneEnded) {
    // The first link ends at 0.255 s, within frame 16; the second counts its 0.24 s from then and ends
    // at 0.495 s on frame 30. Counting from frame 16 instead would end it a frame late.
    std::vector<std::int64_t> ends;
    tweens.Scale(object, {2, 2, 2}, 0.255f).OnComplete([&] {
        ends.push_back(t.world.FrameCount());
        // Started from inside the first link's completion, so the service must accept new tweens
        // while it is stepping, and pass on the time left over from that frame.
        tweens.Scale(object, {1, 1, 1}, 0.24f).OnComplete([&] { ends.push_back(t.world.FrameCount()); });
    });
    t.Frames(16);
    // On frame 16 the second link is already 0.7 of a frame into its 14.4 frames.
    EXPECT_NEAR(object.LocalScale().x, 2 - 0.7f / 14.4f, 1e-5f);
    t.Frames(20);
    EXPECT_THAT(ends, ElementsAre(16, 30));
}

// A zero duration leaves no share of time to divide out, yet a single frame must both set the
// target and complete.
TEST_F(Tweens, AZeroDurationTweenEndsOnTheNextStep) {
    int completions = 0;
    tweens.Scale(object, {3, 3, 3}, 0).OnComplete([&] { ++completions; });
    t.Frames(1);
    EXPECT_EQ(object.LocalScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace octo
