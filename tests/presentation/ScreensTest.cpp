/*
 * Drives the game's screen elements frame by frame and checks when they move, which events they
 * raise and where they land in pixels. The first half puts one UIObject into an empty TestWorld
 * and logs its events. The second half runs the real board scene in a GameWorld and reaches its
 * elements through the static UIController::ui, so a game must have started before the helpers are
 * used. Layout tests set the screen shape, let the scene settle, then project world positions
 * through the main camera and compare them with the safe area or with each other. Expected times
 * are exact frame counts at 60 frames a second, so an added or moved Frames call shifts the
 * results.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flow/InputModule.h"
#include "flow/PlayKit.h"
#include "flow/Player.h"
#include "pieces/Block.h"
#include "pieces/BoardController.h"
#include "pieces/Cell.h"
#include "pieces/FXManager.h"
#include "platform/ads/BannerLayout.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/input/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/FrameMesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Text3D.h"
#include "platform/ui/RectTransform.h"
#include "presentation/GameOver.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"
#include "support/GameWorld.h"
#include "support/ScreenShape.h"
#include "support/TestWorld.h"

namespace octo {

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look through an unnamed
// namespace. That is why this one stands in octo itself, static to keep it local to this
// translation unit.
static void PrintTo(const Vector3& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

namespace {

using test::BoardOf;
using test::GameWorld;
using test::SavedGame;
using test::ScreenShape;
using test::UseScreen;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using MotionType = UIObject::MotionType;

// ---------------------------------------------------------------------------------------------------
// One element on a world of its own.

constexpr Vector3 kRest{2, 10, -1};
// Differs from kRest in all three coordinates, so a position cannot pass for the wrong one. On y a
// show runs down from 10 to 4 and a hide back up, which the checks in mid-motion rely on.
constexpr Vector3 kShown{-1, 4, 3};

// One element alone in a world, with its events logged in the order they are raised. The members
// depend on their order: the object is created in t, and the element is added to that object.
struct ScreenElement : ::testing::Test {
    test::TestWorld t;
    SceneObject& object = t.world.CreateObject("element");
    UIObject& element = object.AddComponent<UIObject>();
    std::vector<std::string> heard;

    void SetUp() override {
        element.defautPosition = kRest;
        element.showPosition = kShown;
        element.duration = 0.3f;
        // Listeners append to one shared list, so a test compares the kind, the number and the
        // order of events in a single check.
        element.OnStart.AddListener([this] { heard.push_back("OnStart"); });
        element.ShowComplete.AddListener([this] { heard.push_back("ShowComplete"); });
        // A listener that chains a further step must still find the element on screen.
        element.HideComplete.AddListener([this] {
            heard.push_back(object.ActiveSelf() ? "HideComplete while active"
                                                : "HideComplete while inactive");
        });
        // As the screen controller leaves every element before the first frame: hidden at rest.
        element.ResetObject();
        // One frame passes before the test body, so the frame counts in the tests start from a
        // world that is already running with the element hidden.
        t.Frames(1);
    }
};

// showMoves and hideMoves say whether that direction takes the duration. Where one is false, the
// whole motion and its closing event are expected inside the call itself. PrintTo gives failures
// the row's name.
struct MotionCase {
    const char* name;
    float duration;
    MotionType motion;
    bool showMoves;
    bool hideMoves;
    friend void PrintTo(const MotionCase& row, std::ostream* out) { *out << row.name; }
};

// Takes WithParamInterface rather than TestWithParam because ScreenElement already derives from
// ::testing::Test, and a second Test base would make the fixture ambiguous.
class ScreenElementMotions : public ScreenElement, public ::testing::WithParamInterface<MotionCase> {};

// At 60 frames a second 0.3 s is 18 frames. Each moving direction is therefore checked after 17
// frames, when it must still be under way and silent, and again after one more, when it must have
// ended.
TEST_P(ScreenElementMotions, ShowAndHideEitherAtOnceOrOverTheirDuration) {
    const MotionCase& c = GetParam();
    element.duration = c.duration;
    element.motionType = c.motion;

    element.Show();
    EXPECT_TRUE(object.ActiveSelf());
    if (c.showMoves) {
        EXPECT_THAT(heard, ElementsAre("OnStart"));
        EXPECT_FALSE(element.isReady());
        // The call itself leaves the element at rest; it activates the object and raises OnStart,
        // and the movement comes with the following frames.
        EXPECT_EQ(object.Position(), kRest);
        t.Frames(17);
        EXPECT_THAT(heard, ElementsAre("OnStart"));
        EXPECT_GT(object.Position().y, kShown.y);
        EXPECT_LT(object.Position().y, kRest.y);
        t.Frames(1);
    }
    // The end of the show: reached exactly, in the very call when nothing moves.
    EXPECT_THAT(heard, ElementsAre("OnStart", "ShowComplete"));
    EXPECT_TRUE(element.isReady());
    EXPECT_EQ(object.Position(), kShown);

    // Drops the events of the show, so that the comparisons below see just what the hide raises.
    heard.clear();
    element.Hide();
    if (c.hideMoves) {
        EXPECT_THAT(heard, IsEmpty());
        EXPECT_FALSE(element.isReady());
        t.Frames(17);
        EXPECT_THAT(heard, IsEmpty());
        EXPECT_TRUE(object.ActiveSelf());
        // After 17 of 18 frames y must still be short of 10, which shows that the hide has not
        // jumped to its end early.
        EXPECT_LT(object.Position().y, kRest.y);
        t.Frames(1);
        EXPECT_EQ(object.Position(), kRest);
    }
    EXPECT_THAT(heard, ElementsAre("HideComplete while active"));
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_TRUE(element.isReady());
    // Half a second more would bring out a second HideComplete, should the end of the hide be
    // raised again.
    t.Frames(30);
    EXPECT_THAT(heard, ElementsAre("HideComplete while active"));
}

// A zero or negative duration wins over the motion type: both such rows ask for BothShowHide and
// still expect neither direction to move. The other three rows share 0.3 s and differ in which
// directions are animated.
INSTANTIATE_TEST_SUITE_P(
    Screen, ScreenElementMotions,
    ::testing::Values(MotionCase{"NoDuration", 0, MotionType::BothShowHide, false, false},
                      MotionCase{"NegativeDuration", -1, MotionType::BothShowHide, false, false},
                      MotionCase{"ShowOnly", 0.3f, MotionType::ShowOnly, true, false},
                      MotionCase{"HideOnly", 0.3f, MotionType::HideOnly, false, true},
                      MotionCase{"BothShowHide", 0.3f, MotionType::BothShowHide, true, true}),
    [](const ::testing::TestParamInfo<MotionCase>& row) { return std::string(row.param.name); });

// The show ends on its own schedule, 6 + 12 = 18 frames after it began, as if Hide had not been
// called. The 30 frames after that are more than the 18 a hide takes, so a hide that was queued
// instead of dropped would show up.
TEST_F(ScreenElement, AHideDuringARunningShowIsDroppedAndTheElementEndsShown) {
    element.Show();
    t.Frames(6);
    element.Hide();
    t.Frames(12);
    EXPECT_THAT(heard, ElementsAre("OnStart", "ShowComplete"));
    EXPECT_EQ(object.Position(), kShown);
    EXPECT_TRUE(object.ActiveSelf());
    t.Frames(30);
    EXPECT_THAT(heard, ElementsAre("OnStart", "ShowComplete"));
    EXPECT_TRUE(object.ActiveSelf());
}

// The mirror case: 6 + 12 frames complete the hide. The log holds no OnStart, so the dropped Show
// did not even begin.
TEST_F(ScreenElement, AShowDuringARunningHideIsDroppedAndTheElementEndsHidden) {
    element.Show();
    t.Frames(18);
    heard.clear();
    element.Hide();
    t.Frames(6);
    element.Show();
    t.Frames(12);
    EXPECT_THAT(heard, ElementsAre("HideComplete while active"));
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(object.Position(), kRest);
}

// Being shown already is no reason to skip the motion. The second Show puts the element back at
// rest within the call, raises OnStart again and needs its full 18 frames.
TEST_F(ScreenElement, AShowOfAShownElementRunsAgainFromTheRestPosition) {
    element.Show();
    t.Frames(18);
    element.Show();
    EXPECT_EQ(object.Position(), kRest);
    EXPECT_FALSE(element.isReady());
    t.Frames(18);
    EXPECT_THAT(heard, ElementsAre("OnStart", "ShowComplete", "OnStart", "ShowComplete"));
    EXPECT_EQ(object.Position(), kShown);
}

// SetUp leaves the element inactive, yet Hide still takes 18 frames and raises HideComplete. Code
// that waits for that event therefore goes on even when the element was hidden from the start; the
// top bar switch further down depends on this.
TEST_F(ScreenElement, AHideOfAnElementNeverShownStillRunsItsMotionAndEnd) {
    element.Hide();
    EXPECT_FALSE(element.isReady());
    t.Frames(17);
    EXPECT_THAT(heard, IsEmpty());
    t.Frames(1);
    EXPECT_THAT(heard, ElementsAre("HideComplete while inactive"));
    EXPECT_TRUE(element.isReady());
}

TEST_F(ScreenElement, ResetStopsARunningShowAndLeavesTheElementHiddenAtRest) {
    int boundCalls = 0;
    // A call bound to the same object, due after 30 frames. The reset comes at frame 9 and the
    // test runs on to frame 39, past both this call and the end of the show at frame 18, so either
    // would be noticed if it survived.
    t.world.Tweens().DelayedCall(&object, 0.5f, [&boundCalls] { ++boundCalls; });
    element.Show();
    t.Frames(9);
    element.ResetObject();
    EXPECT_TRUE(element.isReady());
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(object.Position(), kRest);
    t.Frames(30);
    // Neither the show nor anything else running on the element goes on.
    EXPECT_THAT(heard, ElementsAre("OnStart"));
    EXPECT_EQ(object.Position(), kRest);
    EXPECT_EQ(boundCalls, 0);
    // It can be shown again at once.
    element.Show();
    // A full 18 frames are needed again: the new show starts afresh and keeps nothing of the nine
    // frames before the reset.
    t.Frames(18);
    EXPECT_THAT(heard, ElementsAre("OnStart", "OnStart", "ShowComplete"));
}

// With isRectranform set, final positions go to anchoredPosition as x and y, without z. The object
// is first put at (7, 7, 7), so a write to its world position instead would be seen.
TEST_F(ScreenElement, AScreenRectangleGetsItsFinalPositionsAsItsAnchoredPosition) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    element.isRectranform = true;
    element.duration = 0;
    object.SetPosition({7, 7, 7});

    element.Show();
    EXPECT_EQ(rect.anchoredPosition, (Vector2{kShown.x, kShown.y}));
    EXPECT_EQ(object.Position(), (Vector3{7, 7, 7}));
    element.ResetObject();
    EXPECT_EQ(rect.anchoredPosition, (Vector2{kRest.x, kRest.y}));
    EXPECT_EQ(object.Position(), (Vector3{7, 7, 7}));

    // An animated show slides through the world, and only its end lands on the rectangle.
    element.duration = 0.3f;
    element.Show();
    t.Frames(17);
    // After 17 frames the rectangle still holds the rest position that ResetObject wrote; the 18th
    // frame replaces it with the shown one in a single step.
    EXPECT_EQ(rect.anchoredPosition, (Vector2{kRest.x, kRest.y}));
    t.Frames(1);
    EXPECT_EQ(rect.anchoredPosition, (Vector2{kShown.x, kShown.y}));
}

// ---------------------------------------------------------------------------------------------------
// The screens of the real board scene.

UIObject& At(UIController::Place place) {
    // Place doubles as the index into UIObjects. The static ui is dereferenced unchecked, so the
    // board scene has to be up before any helper built on this is called.
    return *UIController::ui->UIObjects[place];
}

// Reads the object's own active flag, without regard to its parents. Where a parent's state
// matters, as for the play button in the game over test, ActiveInHierarchy is asked instead.
bool Shown(UIController::Place place) {
    return At(place).Object().ActiveSelf();
}

// At rest on screen: shown and not moving.
bool In(UIController::Place place) {
    // The exact comparison of positions holds because a finished show lands on showPosition
    // itself, not merely near it.
    return Shown(place) && At(place).isReady() && At(place).Object().Position() == At(place).showPosition;
}

// A tray whose blocks are not there yet counts as not full, hence the extra test at the end; the
// loop alone would accept an empty list.
bool TrayFull(const GameWorld& w) {
    for (const Block* block : w.Tray().blockParents) {
        if (block->cells.empty()) {
            return false;
        }
    }
    return !w.Tray().blockParents.empty();
}

// Not the opposite of TrayFull: with one of three blocks filled both are false. A tray without any
// blocks counts as empty.
bool TrayEmpty(const GameWorld& w) {
    for (const Block* block : w.Tray().blockParents) {
        if (!block->cells.empty()) {
            return false;
        }
    }
    return true;
}

// The first frame, counted from now, at which the condition holds; -1 when it does not within the limit.
template <class Condition>
int FramesUntil(GameWorld& w, Condition condition, int limit = 300) {
    // A frame runs before each look at the condition, so the smallest answer is 1, even when the
    // condition already holds at the call. The default limit of 300 frames is five seconds.
    for (int frame = 1; frame <= limit; ++frame) {
        w.Frames(1);
        if (condition()) {
            return frame;
        }
    }
    return -1;
}

// The stored prefs carry a high score of 321, so the text read when the top bar appears can be
// told apart from a default. The wait stops at the frame in which the core exists, when both
// panels are active but still sliding and the bar has not come out.
TEST(ScreenGameStart, ShowsThePanelsAtOnceTheTopBarAfterAWhileThenDrawsTheTray) {
    GameWorld w(1, R"({"ints":{"1st-":1,"hiscore-":321}})");
    w.session.Start();
    ASSERT_TRUE(
        w.RunUntil([] { return GameController::controller != nullptr && GameController::controller->core; }));
    UIController& ui = *UIController::ui;
    EXPECT_EQ(ui.uIScene, UIController::UIScene::Gameplay);
    for (UIController::Place place : {UIController::kGameplayPanel, UIController::kRootDeco}) {
        EXPECT_TRUE(Shown(place)) << place;
        EXPECT_FALSE(At(place).isReady()) << place;
    }
    EXPECT_FALSE(Shown(UIController::kTopBar));
    EXPECT_FALSE(Shown(UIController::kGameOverPanel));
    EXPECT_TRUE(TrayEmpty(w));

    // Frames of 1/60 s: the 0.64 s wait ends within the 39th frame, the following 0.5 s within the 69th.
    const std::int64_t start = w.session.world.FrameCount();
    // Each variable keeps the first frame at which its event was seen, with -1 for not yet. An
    // event that does not occur within 120 frames thus fails its comparison with -1.
    std::int64_t panelIn = -1, decoIn = -1, barOut = -1, barIn = -1, drawn = -1;
    std::string highScoreWhenBarCame;
    for (int frame = 1; frame <= 120; ++frame) {
        w.Frames(1);
        const std::int64_t at = w.session.world.FrameCount() - start;
        if (panelIn < 0 && In(UIController::kGameplayPanel)) {
            panelIn = at;
        }
        if (decoIn < 0 && In(UIController::kRootDeco)) {
            decoIn = at;
        }
        if (barOut < 0 && Shown(UIController::kTopBar)) {
            barOut = at;
            // Taken in the very frame the bar becomes active, to show that the high score is in
            // place by then and does not change in front of the player.
            highScoreWhenBarCame = ui.highScoreText->text;
        }
        if (barIn < 0 && In(UIController::kTopBar)) {
            barIn = at;
        }
        if (drawn < 0 && TrayFull(w)) {
            drawn = at;
        }
    }
    // 24 frames are 0.4 s, so the two panels are at rest well before the bar comes out at frame
    // 39.
    EXPECT_EQ(panelIn, 24);
    EXPECT_EQ(decoIn, 24);
    EXPECT_EQ(barOut, 39);
    EXPECT_EQ(highScoreWhenBarCame, "321");
    // The bar's slide began at 0.64 s itself, not at the frame that noticed it.
    EXPECT_EQ(barIn, 57);
    EXPECT_EQ(drawn, 69);
    EXPECT_TRUE(w.Game().IsSettled());
    EXPECT_FALSE(Shown(UIController::kTopTexts));
}

// The pixels of what the player must see: the score, both toggles, the board's corner squares and the
// tray's slots.
std::vector<std::pair<std::string, Vector3>> Marks(GameWorld& w) {
    // The marks are gathered in world coordinates first and turned into pixels together at the
    // end. Their order is fixed, which lets two games be compared entry by entry.
    const BoardController& board = w.Board();
    const Vector3 boardAt = board.boardParent->Position();
    std::vector<std::pair<std::string, Vector3>> marks = {
        {"score", UIController::ui->scoreText->Object().Position()},
        {"sound", w.session.world.Find("sound button")->Position()},
        {"light", w.session.world.Find("light button")->Position()},
        {"palette", w.session.world.Find("palette button")->Position()},
        {"board's first square", boardAt + board.GetCellPosition({0, 0})},
        {"board's last square", boardAt + board.GetCellPosition({7, 7})},
    };
    for (int slot = 0; slot < 3; ++slot) {
        marks.emplace_back("slot " + std::to_string(slot), w.Slot(slot).PickBox->WorldBounds().center);
    }
    const Camera& camera = *Camera::Main(w.session.world);
    // Each pair is taken by reference because its world position is overwritten with the pixel it
    // projects to.
    for (auto& [name, at] : marks) {
        at = camera.WorldToScreenPoint(at);
    }
    return marks;
}

// The marks are all on the screen, clear of a notch and the home indicator, and the bar's screen
// controls stand beside the toggles of the scene, never over them.
void ExpectAllInView(GameWorld& w) {
    // A mark exactly on the edge of the safe area fails, as the comparisons are strict. Just
    // single points are tested here; ExpectInsideTheSafeArea checks whole extents.
    const Rect safe = w.session.world.Service<Screen>().SafeRect();
    for (const auto& [name, pixel] : Marks(w)) {
        EXPECT_TRUE(pixel.x > safe.min.x && pixel.x < safe.max.x && pixel.y > safe.min.y &&
                    pixel.y < safe.max.y)
            << name << " at " << pixel.x << ", " << pixel.y;
    }
    const Camera& camera = *Camera::Main(w.session.world);
    for (const auto& [toggle, control] :
         {std::pair{"sound button", "policy button"}, std::pair{"light button", "restart button"}}) {
        const Vector3 at = w.session.world.Find(toggle)->Position();
        const Vector3 centre = camera.WorldToScreenPoint(at);
        // Turns a toggle radius of 0.475 world units into pixels by projecting the centre and a
        // point that far to its right, at the same depth.
        const float radius = camera.WorldToScreenPoint(at + Vector3{0.475f, 0, 0}).x - centre.x;
        Rect around = w.session.world.Find(control)->GetComponent<RectTransform>()->ScreenRect();
        // Growing the control by the radius on every side turns the question whether a disc
        // touches it into whether a point lies inside. At the corners this is slightly stricter
        // than a true disc, because the grown shape keeps square corners.
        around.min = around.min - Vector2{radius, radius};
        around.max = around.max + Vector2{radius, radius};
        EXPECT_FALSE(around.Contains({centre.x, centre.y})) << control << " over " << toggle;
    }
}

// Where a text of the scene lies on the screen, as the frame lays its line out.
Rect OnScreen(const Camera& camera, const FontAtlas& font, const Text3D& text) {
    const TextExtent extent = font.Measure(text.text);
    // Converts the atlas's measurements into world units: one line advance of the font corresponds
    // to fontSize times kUnitsPerPoint.
    const float scale = text.fontSize * Text3D::kUnitsPerPoint / font.LineAdvance();
    const Matrix4x4 m = text.Object().LocalToWorld();
    // MultiplyVector leaves the translation out, so these are half extents with the object's
    // rotation and scale applied. They are laid off on both sides of the object's position, which
    // takes the text as centred there.
    const Vector3 across = m.MultiplyVector({extent.width * scale * 0.5f, 0, 0});
    const Vector3 up = m.MultiplyVector({0, extent.height * scale * 0.5f, 0});
    const Vector3 low = camera.WorldToScreenPoint(m.Translation() - across - up);
    const Vector3 high = camera.WorldToScreenPoint(m.Translation() + across + up);
    return {{low.x, low.y}, {high.x, high.y}};
}

// Where a box collider's face towards the camera lies on the screen.
Rect OnScreen(const Camera& camera, const BoxCollider& box) {
    // Both corners use the smallest z of the bounds. Under perspective that nearer face covers
    // more of the screen than the far one, so it is the one to keep clear of other things.
    const Bounds bounds = box.WorldBounds();
    const Vector3 low = camera.WorldToScreenPoint({bounds.Min().x, bounds.Min().y, bounds.Min().z});
    const Vector3 high = camera.WorldToScreenPoint({bounds.Max().x, bounds.Max().y, bounds.Min().z});
    return {{low.x, low.y}, {high.x, high.y}};
}

bool Overlap(const Rect& a, const Rect& b) {
    // Edges that merely touch do not overlap: a rectangle ending at x = 10 and one starting at x =
    // 10 give false.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The palette toggle sits in the room beside the score and above the board: its push area and its
// caption stay off the score (six digits of it), the bar's controls, the light toggle and the board's
// frame.
void ExpectPaletteToggleClear(GameWorld& w) {
    const Camera& camera = *Camera::Main(w.session.world);
    const FontAtlas font = FontAtlas::Load(OCTO_FONT_FILE, 48);
    const SceneObject& palette = *w.session.world.Find("palette button");
    const std::vector<std::pair<std::string, Rect>> parts = {
        {"palette toggle", OnScreen(camera, *palette.GetComponent<BoxCollider>())},
        {"palette caption", OnScreen(camera, font, *palette.FindChild("caption")->GetComponent<Text3D>())}};
    Text3D& score = *UIController::ui->scoreText;
    // The digits are written straight into the text and stay there. ScreensInView calls
    // ExpectInsideTheSafeArea afterwards without a frame in between, so the score is measured at
    // this width there too.
    score.text = "888888";
    const SceneObject& light = *w.session.world.Find("light button");
    const BoardController& board = w.Board();
    // The two upper corners of the board's frame, 4.35 units from its centre. The rectangle built
    // from them reaches down to y = 0, so a toggle anywhere below the top edge and within the
    // board's width counts as over the board.
    const Vector3 boardTop = board.Root->Position() + Vector3{-4.35f, 4.35f, 0};
    const Vector3 boardTopRight = board.Root->Position() + Vector3{4.35f, 4.35f, 0};
    const Vector3 low = camera.WorldToScreenPoint(boardTop);
    const Vector3 high = camera.WorldToScreenPoint(boardTopRight);
    const std::vector<std::pair<std::string, Rect>> others = {
        {"score", OnScreen(camera, font, score)},
        {"restart button",
         w.session.world.Find("restart button")->GetComponent<RectTransform>()->ScreenRect()},
        {"policy button", w.session.world.Find("policy button")->GetComponent<RectTransform>()->ScreenRect()},
        {"light toggle", OnScreen(camera, *light.GetComponent<BoxCollider>())},
        {"light caption", OnScreen(camera, font, *light.FindChild("caption")->GetComponent<Text3D>())},
        {"board", {{low.x, 0}, {high.x, low.y}}}};
    for (const auto& [part, at] : parts) {
        for (const auto& [other, there] : others) {
            EXPECT_FALSE(Overlap(at, there)) << part << " over the " << other;
        }
    }
}

// Whole inside, give or take half a pixel.
bool Inside(const Rect& inner, const Rect& outer) {
    // With a safe area starting at x = 100, a part starting at 99.6 passes and one at 99.4 fails.
    constexpr float kSlack = 0.5f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// Every control a finger taps (the toggles' faces), every text of the bars, the board's frame, the tray's
// slots and the banner lie whole inside the screen's safe area, where a notch or the home indicator hides
// none of it.
void ExpectInsideTheSafeArea(GameWorld& w) {
    World& world = w.session.world;
    const Screen& screen = world.Service<Screen>();
    const Rect safe = screen.SafeRect();
    const Camera& camera = *Camera::Main(world);
    const FontAtlas font = FontAtlas::Load(OCTO_FONT_FILE, 48);
    std::vector<std::pair<std::string, Rect>> parts;
    for (const char* toggle : {"sound button", "light button", "palette button"}) {
        const SceneObject& object = *world.Find(toggle);
        // The face is measured from the renderer of the child named On, as its position plus and
        // minus half its size. That holds for faces that are neither scaled nor turned.
        const Renderer& face = *object.FindChild("On")->GetComponent<Renderer>();
        const Vector3 half = face.size * 0.5f;
        const Vector3 faceLow =
            camera.WorldToScreenPoint(face.Object().Position() - Vector3{half.x, half.y, 0});
        const Vector3 faceHigh =
            camera.WorldToScreenPoint(face.Object().Position() + Vector3{half.x, half.y, 0});
        parts.emplace_back(toggle, Rect{{faceLow.x, faceLow.y}, {faceHigh.x, faceHigh.y}});
        parts.emplace_back(std::string(toggle) + "'s caption",
                           OnScreen(camera, font, *object.FindChild("caption")->GetComponent<Text3D>()));
    }
    for (const char* control : {"restart button", "policy button"}) {
        parts.emplace_back(control, world.Find(control)->GetComponent<RectTransform>()->ScreenRect());
    }
    for (const Text3D* text : {UIController::ui->scoreText, UIController::ui->highScoreText}) {
        parts.emplace_back(text->Object().Name(), OnScreen(camera, font, *text));
    }
    const Vector3 board = w.Board().Root->Position();
    const Vector3 low = camera.WorldToScreenPoint(board - Vector3{4.35f, 4.35f, 0});
    const Vector3 high = camera.WorldToScreenPoint(board + Vector3{4.35f, 4.35f, 0});
    parts.emplace_back("board", Rect{{low.x, low.y}, {high.x, high.y}});
    for (int slot = 0; slot < 3; ++slot) {
        parts.emplace_back("slot " + std::to_string(slot), OnScreen(camera, *w.Slot(slot).PickBox));
    }
    // Counted because the containment check below would pass just as well with no banner at all.
    // Hidden banners are skipped, and exactly one must be visible.
    int banners = 0;
    world.Service<LocalAdNetwork>().ForEachBanner([&](const LocalBanner& banner) {
        if (banner.Visible()) {
            ++banners;
            parts.emplace_back("banner", BannerRect(banner.size, banner.position, screen));
        }
    });
    EXPECT_EQ(banners, 1);
    for (const auto& [part, at] : parts) {
        EXPECT_TRUE(Inside(at, safe))
            << part << " from " << at.min.x << ", " << at.min.y << " to " << at.max.x << ", " << at.max.y
            << " beside the safe area's " << safe.min.x << ", " << safe.min.y << " to " << safe.max.x << ", "
            << safe.max.y;
    }
}

class ScreensInView : public ::testing::TestWithParam<ScreenShape> {};

// The shape is set before the game starts, so the scene is built for it, and the extra second lets
// the slides end before anything is measured. The palette check comes before the safe area check
// because it widens the score.
TEST_P(ScreensInView, TheBarsTheBoardAndTheTrayAreAllOnTheScreen) {
    GameWorld w;
    UseScreen(w, GetParam());
    w.StartGame();
    w.Seconds(1);
    ExpectAllInView(w);
    ExpectPaletteToggleClear(w);
    ExpectInsideTheSafeArea(w);
}

// The corners of what a renderer draws, in the world: a box's eight, a flat shape's four.
std::vector<Vector3> Corners(const Renderer& renderer) {
    const Matrix4x4 m = renderer.Object().LocalToWorld();
    const Vector3 half = renderer.size * 0.5f;
    const bool box = renderer.mesh == Mesh::Cube;
    std::vector<Vector3> corners;
    for (int i = 0; i < (box ? 8 : 4); ++i) {
        // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. For a box i = 5
        // gives +x, -y, +z. A flat shape stops at i = 3 and keeps z at 0.
        corners.push_back(m.MultiplyPoint({(i & 1) != 0 ? half.x : -half.x, (i & 2) != 0 ? half.y : -half.y,
                                           !box           ? 0
                                           : (i & 4) != 0 ? half.z
                                                          : -half.z}));
    }
    return corners;
}

// Walks the whole tree under the object, also below objects that draw nothing themselves, and
// files every renderer under the one name, so a failure names the highlight and not the part.
void AddRenderers(const SceneObject& object, const std::string& name,
                  std::vector<std::pair<std::string, const Renderer*>>& shown) {
    if (const Renderer* renderer = object.GetComponent<Renderer>(); renderer != nullptr) {
        shown.emplace_back(name, renderer);
    }
    for (const SceneObject* child : object.Children()) {
        AddRenderers(*child, name, shown);
    }
}

// Nearer the camera than the board's face, the cubes and the line highlights look larger, and the
// more so the farther they lie off the camera's axis: those at the edges must still look inside it.
TEST_P(ScreensInView, TheCubesAndTheHighlightsAtTheBoardsEdgesLookInsideItsFrame) {
    // All squares but one are filled, so the four corner squares looked up further down each hold
    // a cube.
    std::vector<std::string> rows(8, "11111111");
    rows[3][3] = '.';
    GameWorld w{1, SavedGame(10, BoardOf(rows), test::TrayOf(test::kRedCube, "0", "0"))};
    UseScreen(w, GetParam());
    w.StartGame();
    w.Seconds(1);
    const Camera& camera = *Camera::Main(w.session.world);
    const BoardController& board = w.Board();

    // The frame faces the camera square on, so that on the screen it is a rounded rectangle as well.
    const Renderer& frame = *board.Root->GetComponent<Renderer>();
    const Vector3 middle = camera.WorldToScreenPoint(frame.Object().Position());
    // One factor serves both axes and the whole frame, because the frame lies at a single depth
    // and faces the camera squarely.
    const float pixelsPerUnit =
        camera.WorldToScreenPoint(frame.Object().Position() + Vector3{1, 0, 0}).x - middle.x;
    const Vector2 half = Vector2{frame.size.x, frame.size.y} * (0.5f * pixelsPerUnit);
    const float radius = FrameMesh::CornerRadius({frame.size.x, frame.size.y}) * pixelsPerUnit;
    // Folds the pixel into one quadrant around the middle, then measures from the centre of the
    // corner arc. With a half size of 100 by 100 and a radius of 20, (95, 70) gives offsets 15 and
    // 0 and is inside, while (95, 95) gives 15 and 15, and 450 exceeds 400, so it is outside
    // although it lies within the square.
    auto inFrame = [&](Vector3 pixel) {
        const float x = std::abs(pixel.x - middle.x);
        const float y = std::abs(pixel.y - middle.y);
        const float cornerX = std::max(x - (half.x - radius), 0.0f);
        const float cornerY = std::max(y - (half.y - radius), 0.0f);
        return x <= half.x && y <= half.y && cornerX * cornerX + cornerY * cornerY <= radius * radius;
    };

    std::vector<std::pair<std::string, const Renderer*>> shown;
    for (const Vector2Int square : {Vector2Int{0, 0}, Vector2Int{7, 7}, Vector2Int{0, 7}, Vector2Int{7, 0}}) {
        const Cell* cell =
            board.Cells[static_cast<std::size_t>(square.x)][static_cast<std::size_t>(square.y)];
        ASSERT_NE(cell, nullptr);
        shown.emplace_back("cube " + std::to_string(square.x) + ", " + std::to_string(square.y),
                           cell->renderer);
    }
    // The outermost two rows and columns. A row's index is in y and a column's in x, so
    // {Result::Column, {7, 0}} yields 7 below.
    std::vector<MatchResult> lines = {
        {Result::Row, {0, 0}}, {Result::Row, {0, 7}}, {Result::Column, {0, 0}}, {Result::Column, {7, 0}}};
    // Taken by reference because MatchHighlight leaves the highlight's object in line.fx, which is
    // read straight afterwards.
    for (MatchResult& line : lines) {
        const bool row = line.result == Result::Row;
        const int at = row ? line.coordinate.y : line.coordinate.x;
        FXManager::manager->MatchHighlight(line, at);
        AddRenderers(*line.fx, std::string(row ? "row " : "column ") + std::to_string(at) + "'s highlight",
                     shown);
    }
    for (const auto& [name, renderer] : shown) {
        for (const Vector3 corner : Corners(*renderer)) {
            const Vector3 pixel = camera.WorldToScreenPoint(corner);
            EXPECT_TRUE(inFrame(pixel))
                << name << " at " << pixel.x << ", " << pixel.y << " beside the frame's " << middle.x - half.x
                << " to " << middle.x + half.x << ", " << middle.y - half.y << " to " << middle.y + half.y;
        }
    }
}

// The notched shapes are the CSS figures in device pixels, rounded: 47 * 3 = 141 and 34 * 3 = 102,
// while 412 * 2.625 = 1081.5 becomes 1082 and 47 * 2.625 = 123.4 becomes 123.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreensInView,
    ::testing::Values(ScreenShape{"TallPhone", 1080, 2340}, ScreenShape{"Reference", 480, 854},
                      ScreenShape{"Tablet", 1536, 2048}, ScreenShape{"Landscape", 1920, 1080},
                      // 390 by 844 and 412 by 915 CSS pixels at 3 and 2.625 pixels each,
                      // with a notch of 47 and a home indicator of 34 of them.
                      ScreenShape{"NotchedPhone", 1170, 2532, {.top = 141, .bottom = 102}},
                      ScreenShape{"TallNotchedPhone", 1082, 2402, {.top = 123, .bottom = 89}},
                      ScreenShape{
                          "NotchedPhoneTurned", 2532, 1170, {.left = 141, .right = 141, .bottom = 63}}),
    [](const auto& row) { return std::string(row.param.name); });

struct ScreenChange {
    const char* name;
    ScreenShape from;
    ScreenShape to;
    friend void PrintTo(const ScreenChange& row, std::ostream* out) { *out << row.name; }
};

class ScreensInViewAfterAChange : public ::testing::TestWithParam<ScreenChange> {};

// A window resized or a phone turned during a game shows it, from the next frame on, as a game started
// at the new shape would.
TEST_P(ScreensInViewAfterAChange, TheBarsTheBoardAndTheTrayAreWhereAGameStartedThereHasThem) {
    const ScreenChange& c = GetParam();
    std::vector<std::pair<std::string, Vector3>> startedThere;
    {
        // This game lives in a scope of its own and is gone before the next is created. The
        // controllers are reached through static pointers, so two games alive at once would get in
        // each other's way.
        GameWorld started;
        UseScreen(started, c.to);
        started.StartGame();
        started.Seconds(1);
        startedThere = Marks(started);
    }
    GameWorld w;
    UseScreen(w, c.from);
    w.StartGame();
    w.Seconds(1);
    UseScreen(w, c.to);
    // A single frame is allowed for the scene to adapt to the new shape; more would hide a late
    // refit.
    w.Frames(1);
    ExpectAllInView(w);
    const std::vector<std::pair<std::string, Vector3>> marks = Marks(w);
    ASSERT_EQ(marks.size(), startedThere.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // Each mark may be off by up to one pixel in either direction from where the freshly
        // started game has it.
        EXPECT_NEAR(marks[i].second.x, startedThere[i].second.x, 1) << marks[i].first;
        EXPECT_NEAR(marks[i].second.y, startedThere[i].second.y, 1) << marks[i].first;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreensInViewAfterAChange,
    ::testing::Values(
        ScreenChange{"ReferenceToTallPhone", {"Reference", 480, 854}, {"TallPhone", 1080, 2340}},
        ScreenChange{"TallPhoneToTablet", {"TallPhone", 1080, 2340}, {"Tablet", 1536, 2048}},
        ScreenChange{"PhoneTurnedToLandscape", {"TallPhone", 1080, 2340}, {"TurnedPhone", 2340, 1080}},
        ScreenChange{"PhoneTurnedBackToPortrait", {"TurnedPhone", 2340, 1080}, {"TallPhone", 1080, 2340}}),
    [](const auto& row) { return std::string(row.param.name); });

// A running game at rest: the tray is drawn and the top bar is in, which several tests assert
// before they rely on it.
struct ScreensOfAGame : ::testing::Test {
    GameWorld w;
    void SetUp() override {
        w.StartGame();
        w.Seconds(1);
    }
    UIController& ui() const { return *UIController::ui; }
    PrefsStore& Prefs() { return w.session.world.Prefs(); }
};

// The tap takes the input away, disables the pick boxes and sends the top bar in again at once.
// After that the times are 18 frames for emptying, 30 for the new tray and 48 for the input, that
// is 0.3, 0.5 and 0.8 s.
TEST_F(ScreensOfAGame, RestartDrawsANewTrayAfterHalfASecondAndGivesBackTheInputLater) {
    ASSERT_TRUE(TrayFull(w));
    ASSERT_TRUE(w.touch.Tap("restart button"));
    EXPECT_EQ(InputModule::instance->inputreceived, nullptr);
    EXPECT_FALSE(w.Slot(0).PickBox->Enabled());
    EXPECT_EQ(w.Game().loseOrRestart, 1);
    // The top bar comes in again.
    EXPECT_FALSE(At(UIController::kTopBar).isReady());

    const std::int64_t tap = w.session.world.FrameCount();
    std::int64_t emptied = -1, refilled = -1, selectable = -1;
    for (int frame = 1; frame <= 90; ++frame) {
        w.Frames(1);
        const std::int64_t at = w.session.world.FrameCount() - tap;
        if (emptied < 0 && TrayEmpty(w)) {
            emptied = at;
        }
        // The tray is still full of old pieces right after the tap, so a full tray counts as
        // refilled just after it has been seen empty.
        if (emptied >= 0 && refilled < 0 && TrayFull(w)) {
            refilled = at;
        }
        if (selectable < 0 && InputModule::instance->inputreceived != nullptr) {
            selectable = at;
            EXPECT_TRUE(w.Slot(0).PickBox->Enabled());
        }
        // Between frames 30 and 48 the new pieces are already in the tray but must not be
        // pickable.
        if (refilled >= 0 && selectable < 0) {
            EXPECT_FALSE(w.Slot(0).PickBox->Enabled()) << at;
        }
    }
    EXPECT_EQ(emptied, 18);  // the old pieces sink away
    EXPECT_EQ(refilled, 30);
    EXPECT_EQ(selectable, 48);
    EXPECT_EQ(InputModule::instance->inputreceived, &w.Game());
    EXPECT_EQ(ui().uIScene, UIController::UIScene::Gameplay);
}

// The panel waits 18 frames, the time the top bar needs to slide out. The gameplay panel and the
// decoration need 24, so they are still moving when the panel appears and are gone six frames
// later.
TEST_F(ScreensOfAGame, TheGameOverRoutineClearsThePlayScreenThenShowsThePanel) {
    ui().ShowUIGameOver();
    EXPECT_EQ(ui().uIScene, UIController::UIScene::GameOver);
    for (UIController::Place place :
         {UIController::kGameplayPanel, UIController::kRootDeco, UIController::kTopBar}) {
        EXPECT_FALSE(At(place).isReady()) << place;
    }
    EXPECT_FALSE(Shown(UIController::kGameOverPanel));
    const int panel = FramesUntil(w, [] { return Shown(UIController::kGameOverPanel); });
    EXPECT_EQ(panel, 18);
    EXPECT_FALSE(Shown(UIController::kTopBar));
    // The play screen's slower slides out go on under the panel.
    EXPECT_FALSE(At(UIController::kGameplayPanel).isReady());
    w.Frames(6);
    EXPECT_FALSE(Shown(UIController::kGameplayPanel));
    EXPECT_FALSE(Shown(UIController::kRootDeco));
    // The panel's own start has run: its score is back at 0 and the play button waits.
    EXPECT_EQ(UIController::ui->UIObjects[UIController::kGameOverPanel]
                  ->Object()
                  .GetComponent<GameOver>()
                  ->textScore->text,
              "0");
    EXPECT_FALSE(At(UIController::kPlayButton).Object().ActiveInHierarchy());
}

struct ScoreCase {
    const char* name;
    bool isRaiseUp;
    // The text right after the call and after 1, 9, 17, 18 and 30 frames.
    std::vector<std::string> shown;
    friend void PrintTo(const ScoreCase& row, std::ostream* out) { *out << row.name; }
};

class ScreenScoreText : public ScreensOfAGame, public ::testing::WithParamInterface<ScoreCase> {};

// The placeholder text shows who writes when: a direct write replaces it within the call, while a
// count-up leaves it until the next frame.
TEST_P(ScreenScoreText, ShowsTheSumEitherAtOnceOrCountingUpOverThreeTenths) {
    const ScoreCase& c = GetParam();
    ui().scoreText->text = "before";
    ui().SetScoreText(100, 25, c.isRaiseUp);
    std::vector<std::string> shown{ui().scoreText->text};
    // The steps add up to 1, 9, 17, 18 and 30 frames. Half way through, 100 + 25 * 9 / 18 = 112.5
    // is shown as 112, and the full sum stands from frame 18 on.
    for (int frames : {1, 8, 8, 1, 12}) {
        w.Frames(frames);
        shown.push_back(ui().scoreText->text);
    }
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Screen, ScreenScoreText,
    ::testing::Values(ScoreCase{"AtOnce", false, {"125", "125", "125", "125", "125", "125"}},
                      // 100 + 25 * k / 18 after k frames, truncated.
                      ScoreCase{"RaisedUp", true, {"before", "101", "112", "123", "125", "125"}}),
    [](const ::testing::TestParamInfo<ScoreCase>& row) { return std::string(row.param.name); });

// The second raise comes with nine frames of the first still to run. It must end at 125 + 65 = 190
// after its own 18 frames, whatever the first one had left to do.
TEST_F(ScreensOfAGame, TwoRaisesInARowEndAtTheLaterSum) {
    ui().SetScoreText(100, 25, true);
    w.Frames(9);
    ui().SetScoreText(125, 65, true);
    w.Frames(18);
    EXPECT_EQ(ui().scoreText->text, "190");
}

// A new game or a restart writes its score at once while the last drop's points may still count up.
TEST_F(ScreensOfAGame, AScoreWrittenAtOnceEndsARunningCountUp) {
    ui().SetScoreText(100, 25, true);
    w.Frames(9);
    ui().SetScoreText(0, 0, false);
    EXPECT_EQ(ui().scoreText->text, "0");
    // Nine frames of the old count-up were left, so within these 18 it would have brought the text
    // back to 125 if it were still running.
    w.Frames(18);
    EXPECT_EQ(ui().scoreText->text, "0");
    // Later count-ups run as before.
    ui().SetScoreText(0, 18, true);
    w.Frames(9);
    EXPECT_EQ(ui().scoreText->text, "9");
    w.Frames(9);
    EXPECT_EQ(ui().scoreText->text, "18");
}

TEST_F(ScreensOfAGame, TopBarWithTheTopTextsHiddenWritesTheHighScoreThenSlidesInAtOnce) {
    ASSERT_TRUE(In(UIController::kTopBar));
    ASSERT_FALSE(Shown(UIController::kTopTexts));
    Player::HighScore(Prefs(), 777);
    std::string highScoreAtShow;
    // Reads the text from inside ShowTopBar, at the moment the slide starts. This pins the order:
    // the high score is written first and OnStart is raised after it.
    At(UIController::kTopBar).OnStart.AddListener([this, &highScoreAtShow] {
        highScoreAtShow = ui().highScoreText->text;
    });
    ui().ShowTopBar();
    EXPECT_EQ(highScoreAtShow, "777");
    // The bar was already in, yet it returns to its rest position within the call and slides in
    // anew, over 18 frames.
    EXPECT_EQ(At(UIController::kTopBar).Object().Position(), At(UIController::kTopBar).defautPosition);
    EXPECT_EQ(FramesUntil(w, [] { return In(UIController::kTopBar); }), 18);
}

// toFrom is called to put the from element on screen, and fromTo is the switch under test. Both
// are member function pointers, so one test body covers the two directions.
struct SwitchCase {
    const char* name;
    UIController::Place from;
    UIController::Place to;
    void (UIController::*toFrom)();
    void (UIController::*fromTo)();
    friend void PrintTo(const SwitchCase& row, std::ostream* out) { *out << row.name; }
};

class ScreenTopSwitch : public ScreensOfAGame, public ::testing::WithParamInterface<SwitchCase> {};

// The other element's hide ends while it is still on screen, so the switch hides it a second time
// before it goes on: two hide durations, then the slide in.
TEST_P(ScreenTopSwitch, HidesTheOtherElementTwiceThenShowsThisOne) {
    const SwitchCase& c = GetParam();
    (ui().*c.toFrom)();
    // Two seconds are 120 frames, well over the 54 a whole switch takes, so the starting state is
    // at rest.
    w.Seconds(2);
    ASSERT_TRUE(In(c.from));
    ASSERT_FALSE(Shown(c.to));
    // Stored without touching the text on screen, so the text shows when the switch itself writes
    // the new high score.
    Player::HighScore(Prefs(), 555);
    const std::string highScoreBefore = ui().highScoreText->text;

    (ui().*c.fromTo)();
    std::int64_t fromGone = -1, toCame = -1, toIn = -1;
    for (int frame = 1; frame <= 90; ++frame) {
        w.Frames(1);
        if (fromGone < 0 && !Shown(c.from)) {
            fromGone = frame;
        }
        if (toCame < 0 && Shown(c.to)) {
            toCame = frame;
        }
        // Tested after toCame has been updated, so the frame in which the bar appears is exempt.
        // Up to then the old high score has to stay, through both hides.
        if (toCame < 0 && c.to == UIController::kTopBar) {
            EXPECT_EQ(ui().highScoreText->text, highScoreBefore) << frame;
        }
        if (toIn < 0 && In(c.to)) {
            toIn = frame;
        }
    }
    // The first hide deactivates the element at 18. The second runs for another 18 frames on the
    // now inactive element, which is why the other one appears at 36 and not at 18, and its slide
    // in ends at 54.
    EXPECT_EQ(fromGone, 18);
    EXPECT_EQ(toCame, 36);
    EXPECT_EQ(toIn, 54);
    EXPECT_FALSE(Shown(c.from));
    if (c.to == UIController::kTopBar) {
        EXPECT_EQ(ui().highScoreText->text, "555");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screen, ScreenTopSwitch,
    ::testing::Values(SwitchCase{"TextsToTopBar", UIController::kTopTexts, UIController::kTopBar,
                                 &UIController::ShowTopButtons, &UIController::ShowTopBar},
                      SwitchCase{"TopBarToTexts", UIController::kTopBar, UIController::kTopTexts,
                                 &UIController::ShowTopBar, &UIController::ShowTopButtons}),
    [](const ::testing::TestParamInfo<SwitchCase>& row) { return std::string(row.param.name); });

// HideTopUI arrives five frames into the first hide of a switch. Without the cancellation the bar
// would come out at about frame 36, well inside the 120 frames watched here.
TEST_F(ScreensOfAGame, HidingTheTopElementsCancelsAPendingSwitch) {
    ui().ShowTopButtons();
    w.Seconds(2);
    ASSERT_TRUE(In(UIController::kTopTexts));
    int sceneBoundHideEnds = 0;
    // Stands in for a handler the scene attaches itself. It goes in through AddSceneListener,
    // apart from the listeners added in code, and has to outlive the removal of the switch. It
    // hears one end of a hide, where a completed switch would bring two.
    At(UIController::kTopTexts).HideComplete.AddSceneListener([&sceneBoundHideEnds] {
        ++sceneBoundHideEnds;
    });

    ui().ShowTopBar();
    w.Frames(5);
    ui().HideTopUI();
    for (int frame = 1; frame <= 120; ++frame) {
        w.Frames(1);
        EXPECT_FALSE(Shown(UIController::kTopBar)) << frame;
    }
    EXPECT_FALSE(Shown(UIController::kTopTexts));
    // What the scene bound to the texts stays; only the switch was taken off.
    EXPECT_EQ(sceneBoundHideEnds, 1);
    EXPECT_TRUE(At(UIController::kTopBar).isReady());
    EXPECT_TRUE(At(UIController::kTopTexts).isReady());
}

}  // namespace
}  // namespace octo
