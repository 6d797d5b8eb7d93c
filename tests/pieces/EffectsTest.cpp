/*
 * Checks the effects of the running board scene: toasts with points or praise, highlights over
 * matched lines, and coloured particle bursts. The fixture starts a game, lets it settle and then
 * takes the live FXManager, so the tests act on the real scene through its public lists. A toast
 * goes from PushList, where it waits inactive, to the screen, and from there to the free list
 * toasts; a released highlight goes to RoundFxList. Time moves only when a test steps the world,
 * and the expected numbers rest on sixty frames to a second.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pieces/BoardController.h"
#include "pieces/FXManager.h"
#include "pieces/Theme.h"
#include "pieces/Toast.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Text3D.h"
#include "support/GameWorld.h"

namespace octo {

// GoogleTest finds PrintTo by argument-dependent lookup, so an overload has to sit in the
// namespace of the type it prints; in the unnamed namespace below it would be passed over and
// failures would print raw bytes.
static void PrintTo(const Vector3& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

static void PrintTo(const Color& c, std::ostream* out) {
    *out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace {

using test::GameWorld;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr Vector3 kToastStart{0, 2.28f, -2};

// The board scene in play, with no effect running.
struct Effects : ::testing::Test {
    GameWorld w;
    FXManager* fx = nullptr;

    // A fatal failure in SetUp keeps the test body from running, so the tests can use fx without a
    // null check and can count on an empty queue.
    void SetUp() override {
        w.StartGame();
        w.Seconds(1);
        // Read after the game has started, since the manager belongs to the scene that StartGame
        // brings up.
        fx = FXManager::manager;
        ASSERT_NE(fx, nullptr);
        ASSERT_THAT(fx->PushList, IsEmpty());
    }

    // Counts toast objects whether they are showing or not: a finished, inactive toast still
    // counts, which is how the tests tell reuse from creation.
    int ToastObjects() const {
        const std::vector<SceneObject*> roots = w.session.world.RootObjects();
        return static_cast<int>(std::count_if(roots.begin(), roots.end(),
                                              [](const SceneObject* o) { return o->Name() == "toast"; }));
    }
    // Local height, so it measures the climb from the toast's own place and is 0 before the climb
    // begins, although the toast itself stands at y 2.28.
    static float RiseOf(const Toast& toast) { return toast.motionParent->LocalPosition().y; }
};

struct PraiseCase {
    const char* name;
    int count;
    // None when nothing is queued.
    const char* text;
    Color color;
    friend void PrintTo(const PraiseCase& row, std::ostream* out) { *out << row.name; }
};

class EffectsPraise : public Effects, public ::testing::WithParamInterface<PraiseCase> {};

TEST_P(EffectsPraise, QueuesTheWordForTheNumberOfLines) {
    const PraiseCase& c = GetParam();
    // With 1 line nothing is queued and no object is made; with 2 the queue gets "Cool!"; 4 and 5
    // both give "Excellent!", so the top word holds beyond four.
    fx->PushComboText(c.count);
    if (c.text == nullptr) {
        EXPECT_THAT(fx->PushList, IsEmpty());
        EXPECT_EQ(ToastObjects(), 0);
        return;
    }
    // Has to be fatal: front() on an empty list is undefined.
    ASSERT_EQ(fx->PushList.size(), 1u);
    const Toast& toast = *fx->PushList.front();
    EXPECT_EQ(toast.text->text, c.text);
    EXPECT_EQ(toast.text->color, c.color);
    // Praise words use the second look, larger than the points.
    EXPECT_EQ(toast.text->fontMaterial, fx->materialText[1]);
    EXPECT_EQ(toast.text->fontSize, 10);
    EXPECT_EQ(toast.Object().Position(), kToastStart);
    // A queued toast stays inactive until its turn comes in a later frame.
    EXPECT_FALSE(toast.Object().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectsPraise,
                         ::testing::Values(PraiseCase{"NoLine", 0, nullptr, {}},
                                           PraiseCase{"OneLine", 1, nullptr, {}},
                                           PraiseCase{"TwoLines", 2, "Cool!", {0, 0.9921569f, 0.9184791f, 1}},
                                           PraiseCase{"ThreeLines", 3, "Great!", {1, 0.6698078f, 0, 1}},
                                           PraiseCase{"FourLines", 4, "Excellent!", {1, 0.35f, 0.48f, 1}},
                                           PraiseCase{"FiveLines", 5, "Excellent!", {1, 0.35f, 0.48f, 1}}),
                         [](const ::testing::TestParamInfo<PraiseCase>& row) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs a different name for each row.
                             return std::string(row.param.name);
                         });

struct LookCase {
    const char* name;
    // Holds the call under test, so that one test body can check both ways of queueing a toast.
    std::function<void(FXManager&, const std::string&, Color)> push;
    // The text expected on screen, which can differ from the text passed in: "65" pushed as a
    // score shows as "+65".
    const char* shown;
    // Index into the manager's materialText: 0 for points, 1 for plain text and praise.
    std::size_t material;
    float fontSize;
    friend void PrintTo(const LookCase& row, std::ostream* out) { *out << row.name; }
};

class EffectsToastLook : public Effects, public ::testing::WithParamInterface<LookCase> {};

TEST_P(EffectsToastLook, PreparesTheToastInItsLookAtItsStartingPoint) {
    const LookCase& c = GetParam();
    // Differs in every channel but alpha, so a swapped or dropped channel would fail the
    // comparison.
    const Color orange{1, 0.5f, 0.25f, 1};
    c.push(*fx, "65", orange);
    ASSERT_EQ(fx->PushList.size(), 1u);
    const Toast& toast = *fx->PushList.front();
    EXPECT_EQ(toast.text->text, c.shown);
    EXPECT_EQ(toast.text->color, orange);
    EXPECT_EQ(toast.text->fontMaterial, fx->materialText[c.material]);
    EXPECT_EQ(toast.text->fontSize, c.fontSize);
    EXPECT_EQ(toast.Object().Position(), kToastStart);
    EXPECT_EQ(RiseOf(toast), 0);
    EXPECT_FALSE(toast.Object().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectsToastLook,
    ::testing::Values(LookCase{"Score",
                               [](FXManager& m, const std::string& s, Color c) { m.PushScoreToast(s, c); },
                               "+65", 0, 7.3f},
                      LookCase{"Text", [](FXManager& m, const std::string& s, Color c) { m.TextToast(s, c); },
                               "65", 1, 10}),
    [](const ::testing::TestParamInfo<LookCase>& row) { return std::string(row.param.name); });

// The frame, counted from now, at which each named toast first shows.
std::vector<int> StartFrames(GameWorld& w, const std::vector<const Toast*>& toasts, int frames) {
    // A toast that never shows within the given frames keeps -1, which matches no expected frame.
    std::vector<int> started(toasts.size(), -1);
    for (int frame = 1; frame <= frames; ++frame) {
        // Steps before it looks, so a toast that starts at the first chance is reported as frame
        // 1, not 0.
        w.Frames(1);
        for (std::size_t i = 0; i < toasts.size(); ++i) {
            // Only the first sighting is recorded; later frames in which the toast is still active
            // leave the number alone.
            if (started[i] < 0 && toasts[i]->Object().ActiveSelf()) {
                started[i] = frame;
            }
        }
    }
    return started;
}

TEST_F(Effects, ToastsQueuedTogetherStartHalfASecondApartInQueueOrder) {
    fx->TextToast("Cool!", {1, 1, 1, 1});
    fx->PushScoreToast("105", {1, 1, 1, 1});
    fx->PushScoreToast("8", {1, 1, 1, 1});
    ASSERT_EQ(fx->PushList.size(), 3u);
    // Copies the pointers out first, because toasts leave PushList as they start and the list is
    // empty by the end.
    const std::vector<const Toast*> queued(fx->PushList.begin(), fx->PushList.end());
    // Half a second is 30 frames, so the starts fall on 1, 1 + 30 = 31 and 31 + 30 = 61, all
    // inside the 90 frames watched.
    EXPECT_THAT(StartFrames(w, queued, 90), ElementsAre(1, 31, 61));
    EXPECT_THAT(fx->PushList, IsEmpty());
}

TEST_F(Effects, AToastQueuedDuringTheGapWaitsForItsEndOnly) {
    fx->TextToast("Cool!", {1, 1, 1, 1});
    w.Frames(1);
    ASSERT_TRUE(fx->PushList.empty());
    // Brings the count to frame 10. The gap that began on frame 1 ends on frame 31, which leaves
    // 31 - 10 = 21 frames to wait.
    w.Frames(9);
    fx->PushScoreToast("65", {1, 1, 1, 1});
    const Toast* second = fx->PushList.front();
    // Thirty frames after the first one started (frame 1), not after this one was queued (frame 10).
    EXPECT_THAT(StartFrames(w, {second}, 40), ElementsAre(21));
}

TEST_F(Effects, AToastQueuedAfterALongIdleStartsOnTheNextFrame) {
    fx->TextToast("Cool!", {1, 1, 1, 1});
    // Long enough for both the half-second gap and the two-second life of the first toast to be
    // over, so nothing is left to hold the next one back.
    w.Seconds(3);
    fx->PushScoreToast("65", {1, 1, 1, 1});
    const Toast* late = fx->PushList.front();
    w.Frames(1);
    EXPECT_TRUE(late->Object().ActiveSelf());
}

TEST_F(Effects, AToastRisesTwoUnitsAndFadesOutOverTwoSecondsKeepingItsColour) {
    const Color teal{0.2f, 0.6f, 0.4f, 1};
    fx->PushScoreToast("65", teal);
    // The reference stays good after the toast leaves PushList, since a finished toast is kept for
    // reuse and not destroyed.
    Toast& toast = *fx->PushList.front();
    w.Frames(1);
    ASSERT_TRUE(toast.Object().ActiveSelf());
    // The frame that shows the toast does not move it yet; the climb and the fade count from the
    // following frame.
    EXPECT_EQ(RiseOf(toast), 0);
    EXPECT_EQ(toast.text->color, teal);

    // Sixty of the 120 frames are half the way: a rise of 2 * 0.5 = 1 and an alpha of 1 - 0.5 =
    // 0.5. The tolerance allows for rounding in the summed frame times.
    w.Frames(60);
    EXPECT_NEAR(RiseOf(toast), 1, 1e-5f);
    EXPECT_NEAR(toast.text->color.a, 0.5f, 1e-5f);
    EXPECT_EQ(toast.text->color.r, teal.r);
    EXPECT_EQ(toast.text->color.g, teal.g);
    EXPECT_EQ(toast.text->color.b, teal.b);
    // Only the text's holder rises; the toast and the sideways placement stay.
    EXPECT_EQ(toast.Object().Position(), kToastStart);
    EXPECT_EQ(toast.motionParent->LocalPosition().x, 0);
    EXPECT_EQ(toast.motionParent->LocalPosition().z, 0);

    // Frame 119 of the climb, the last one on which the toast may still be seen.
    w.Frames(59);
    EXPECT_TRUE(toast.Object().ActiveSelf());
    EXPECT_LT(RiseOf(toast), 2);
    EXPECT_GT(toast.text->color.a, 0);
    // Frame 120 ends it. The end values are compared exactly, so the last step has to land on 2
    // and 0 and not merely near them.
    w.Frames(1);
    EXPECT_FALSE(toast.Object().ActiveSelf());
    EXPECT_EQ(RiseOf(toast), 2);
    EXPECT_EQ(toast.text->color, (Color{teal.r, teal.g, teal.b, 0}));
    // The finished toast is now in the free list, from which the next push takes it.
    EXPECT_THAT(fx->toasts, ElementsAre(&toast));
}

TEST_F(Effects, AFinishedToastIsReusedFromItsStartingPointAndFullyOpaque) {
    fx->PushScoreToast("65", {1, 1, 1, 1});
    Toast* used = fx->PushList.front();
    // Three seconds outlast the two-second climb, so the toast has come back to the free list.
    w.Seconds(3);
    ASSERT_THAT(fx->toasts, ElementsAre(used));
    ASSERT_EQ(ToastObjects(), 1);

    const Color green{0.1f, 0.9f, 0.2f, 1};
    fx->TextToast("Great!", green);
    // The same object is queued again and has left the free list; were it in both, a further push
    // could take it while it is in use.
    ASSERT_THAT(fx->PushList, ElementsAre(used));
    EXPECT_THAT(fx->toasts, IsEmpty());
    EXPECT_EQ(ToastObjects(), 1);
    EXPECT_EQ(used->text->text, "Great!");
    // The first run left the holder at 2 and the alpha at 0, so both have to be reset when the
    // toast is queued, not when it shows.
    EXPECT_EQ(RiseOf(*used), 0);
    EXPECT_EQ(used->text->color, green);
    EXPECT_EQ(used->Object().Position(), kToastStart);
    w.Frames(1);
    EXPECT_TRUE(used->Object().ActiveSelf());
    EXPECT_EQ(RiseOf(*used), 0);
    EXPECT_EQ(used->text->color.a, 1);

    // A second toast while the first still rises needs an object of its own.
    fx->PushScoreToast("8", green);
    EXPECT_NE(fx->PushList.front(), used);
    EXPECT_EQ(ToastObjects(), 2);
}

// ---------------------------------------------------------------------------------------------------
// Line highlights.

struct HighlightCase {
    const char* name;
    Result kind;
    // Index of the row or the column, counted from 0 at the bottom or at the left.
    int line;
    Vector3 position;
    Vector3 rotation;
    friend void PrintTo(const HighlightCase& row, std::ostream* out) { *out << row.name; }
};

class EffectsHighlight : public Effects, public ::testing::WithParamInterface<HighlightCase> {};

// The board sits at (0, 1, 0) with squares one unit apart: row 3 lies half a unit below its centre,
// column 3 half a unit left of it. A highlight lies one unit nearer the camera than the cubes.
TEST_P(EffectsHighlight, LiesOverItsLineAndIsTurnedForAColumn) {
    // For row 3 the height is 1 + (3 - 3.5) = 0.5 and x stays at the board's centre; for column 7,
    // x is 7 - 3.5 = 3.5 and y stays at 1. The expected positions hold only for the spacing and
    // board place asserted first.
    const HighlightCase& c = GetParam();
    const BoardController& board = *BoardController::board;
    ASSERT_EQ(board.CellSpace(), (Vector2{1, 1}));
    ASSERT_EQ(board.boardParent->Position(), (Vector3{0, 1, 0}));

    // The free highlight it gets was last used for a line of the other kind.
    MatchResult other(c.kind == Result::Row ? Result::Column : Result::Row, {5, 5});
    // Leaves the free object with the other kind's position and turn, so a row case would fail if
    // MatchHighlight turned columns but never set the rotation back to 0.
    fx->MatchHighlight(other, 5);
    fx->RoundFxGC(other.fx);
    ASSERT_THAT(fx->RoundFxList, ElementsAre(other.fx));

    // Both coordinates carry the index, so the same construction serves a row, which is told by y,
    // and a column, told by x.
    MatchResult result(c.kind, {c.line, c.line});
    fx->MatchHighlight(result, c.line);
    ASSERT_NE(result.fx, nullptr);
    // Proves that the released object was taken, without which the checks below would say nothing
    // about stale placement.
    EXPECT_EQ(result.fx, other.fx);
    EXPECT_THAT(fx->RoundFxList, IsEmpty());
    EXPECT_TRUE(result.fx->ActiveSelf());
    EXPECT_EQ(result.fx->Parent(), &fx->Object());
    EXPECT_EQ(result.fx->Position(), c.position);
    EXPECT_EQ(result.fx->LocalEulerAngles(), c.rotation);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectsHighlight,
    ::testing::Values(HighlightCase{"Row3", Result::Row, 3, {0, 0.5f, -1}, {0, 0, 0}},
                      HighlightCase{"Column3", Result::Column, 3, {-0.5f, 1, -1}, {0, 0, 90}},
                      HighlightCase{"Row0", Result::Row, 0, {0, -2.5f, -1}, {0, 0, 0}},
                      HighlightCase{"Column7", Result::Column, 7, {3.5f, 1, -1}, {0, 0, 90}}),
    [](const ::testing::TestParamInfo<HighlightCase>& row) { return std::string(row.param.name); });

TEST_F(Effects, HighlightsShownTogetherAreTwoObjectsOfOneTemplate) {
    MatchResult row(Result::Row, {0, 3});
    MatchResult column(Result::Column, {3, 0});
    fx->MatchHighlight(row, 3);
    fx->MatchHighlight(column, 3);
    ASSERT_NE(row.fx, nullptr);
    ASSERT_NE(column.fx, nullptr);
    EXPECT_NE(row.fx, column.fx);
    EXPECT_EQ(row.fx->Name(), column.fx->Name());
    EXPECT_TRUE(row.fx->ActiveSelf());
    EXPECT_TRUE(column.fx->ActiveSelf());
}

TEST_F(Effects, ReleasingAHighlightKeepsOneFreeEntryHoweverOftenItIsReleased) {
    MatchResult row(Result::Row, {0, 3});
    fx->MatchHighlight(row, 3);
    fx->RoundFxGC(row.fx);
    EXPECT_FALSE(row.fx->ActiveSelf());
    EXPECT_THAT(fx->RoundFxList, ElementsAre(row.fx));
    // A second release of the same object must not add a second entry, and a null release must add
    // none.
    fx->RoundFxGC(row.fx);
    fx->RoundFxGC(nullptr);
    EXPECT_THAT(fx->RoundFxList, ElementsAre(row.fx));
    // Two lines shown next would otherwise share the one object.
    MatchResult a(Result::Row, {0, 1});
    MatchResult b(Result::Row, {0, 2});
    fx->MatchHighlight(a, 1);
    fx->MatchHighlight(b, 2);
    EXPECT_NE(a.fx, b.fx);
    EXPECT_TRUE(a.fx->ActiveSelf());
    EXPECT_TRUE(b.fx->ActiveSelf());
}

// ---------------------------------------------------------------------------------------------------
// Cube bursts.

struct BurstCase {
    const char* name;
    BlockColor color;
    friend void PrintTo(const BurstCase& row, std::ostream* out) { *out << row.name; }
};

class EffectsBurst : public Effects, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(EffectsBurst, SixParticlesOfTheCubesColourOneUnitNearerTheCamera) {
    const BlockColor color = GetParam().color;
    std::vector<ParticleEmitter*> emitters;
    for (SceneObject* child : fx->Object().Children()) {
        if (auto* emitter = child->GetComponent<ParticleEmitter>()) {
            emitters.push_back(emitter);
        }
    }
    // One emitter for each of the eight colours in the cases below.
    ASSERT_EQ(emitters.size(), 8u);
    const Color wanted = Theme::theme->GetCellColor(color).ToColor();

    fx->CubeExplosion({1.5f, -0.5f, 0.25f}, color);
    int bursting = 0;
    for (const ParticleEmitter* emitter : emitters) {
        // Emitters without live particles are passed over, and the count in bursting then proves
        // that exactly one colour answered.
        if (emitter->LiveCount() == 0) {
            continue;
        }
        ++bursting;
        EXPECT_EQ(emitter->color, wanted);
        EXPECT_EQ(emitter->LiveCount(), 6);
        // The depth is 0.25 - 1 = -0.75. No frame has run since the call, so the particles still
        // lie exactly on their emitter.
        EXPECT_EQ(emitter->Object().Position(), (Vector3{1.5f, -0.5f, -0.75f}));
        for (const Particle& particle : emitter->Particles()) {
            EXPECT_EQ(particle.position, (Vector3{1.5f, -0.5f, -0.75f}));
        }
    }
    EXPECT_EQ(bursting, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectsBurst,
    ::testing::Values(BurstCase{"Red", BlockColor::Red}, BurstCase{"Yellow", BlockColor::Yellow},
                      BurstCase{"Blue", BlockColor::Blue}, BurstCase{"Green", BlockColor::Green},
                      BurstCase{"Purple", BlockColor::Purple}, BurstCase{"LightBlue", BlockColor::LightBlue},
                      BurstCase{"Pink", BlockColor::Pink}, BurstCase{"Gray", BlockColor::Gray}),
    [](const ::testing::TestParamInfo<BurstCase>& row) { return std::string(row.param.name); });

TEST_F(Effects, ABurstWithoutAColourOrOfAnUnknownOneShowsNothing) {
    // Places are kept as well as particle counts, because a refused burst must not even move an
    // emitter.
    std::vector<Vector3> placed;
    for (SceneObject* child : fx->Object().Children()) {
        placed.push_back(child->Position());
    }
    fx->CubeExplosion({1, 1, 1}, BlockColor::NONE);
    fx->CubeExplosion({1, 1, 1}, static_cast<BlockColor>(9));
    fx->CubeExplosion({1, 1, 1}, static_cast<BlockColor>(-1));
    std::size_t i = 0;
    for (SceneObject* child : fx->Object().Children()) {
        if (const auto* emitter = child->GetComponent<ParticleEmitter>()) {
            EXPECT_EQ(emitter->LiveCount(), 0) << child->Name();
        }
        // The index advances for every child, with or without an emitter, to stay in step with the
        // first loop.
        EXPECT_EQ(child->Position(), placed[i++]) << child->Name();
    }
}

TEST_F(Effects, ABurstLeavesTheSparksOfAnEarlierOneFlying) {
    fx->CubeExplosion({0, 0, 0}, BlockColor::Blue);
    // Gives the first six particles time to leave their starting point.
    w.Frames(6);
    // The same colour on purpose: one emitter serves both bursts and is moved while its earlier
    // particles are in flight.
    fx->CubeExplosion({2, 2, 0}, BlockColor::Blue);
    int emitted = 0;
    int movedOn = 0;
    for (SceneObject* child : fx->Object().Children()) {
        if (const auto* emitter = child->GetComponent<ParticleEmitter>()) {
            emitted += emitter->LiveCount();
            for (const Particle& particle : emitter->Particles()) {
                // Counts particles that lie on neither starting point. The new six have not moved
                // yet, so of the 6 + 6 = 12 alive only the first six count; sparks dragged along
                // or cleared by the second burst would change one of the totals.
                movedOn +=
                    particle.position == Vector3{0, 0, -1} || particle.position == Vector3{2, 2, -1} ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(emitted, 12);
    EXPECT_EQ(movedOn, 6);
}

}  // namespace
}  // namespace octo
