/*
 * Checks which object hears a press, a release or a cancel. A test puts unit boxes before the main
 * camera, turns world points into pixels, reports touches to the Input service and steps a frame,
 * in which the reported touches reach the components. Spies on the boxes write what they hear into
 * a journal that belongs to the fixture. The press picks the object, and the later release or
 * cancel goes to that object and not to what lies under the touch by then. Tables of cases vary
 * the depth, what makes a collider unpressable, and what happens to an object between press and
 * release.
 */
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/TestCamera.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes the pointer calls its object receives.
class PointerSpy : public Component {
public:
    // The journal is held by address and must outlive the spy; the tag names the box, or the
    // component when a box carries several.
    PointerSpy(std::vector<std::string>& journal, std::string tag)
        : journal_(&journal), tag_(std::move(tag)) {}

    void OnPointerDown() override { Note("Down"); }
    void OnPointerUp() override { Note("Up"); }
    void OnPointerCancel() override { Note("Cancel"); }

private:
    void Note(const char* what) { journal_->push_back(tag_ + "." + what); }
    std::vector<std::string>* journal_;
    std::string tag_;
};

// Marks where in a frame the updates run, so that pointer calls can be placed before or after
// them.
class UpdateSpy : public Component {
public:
    explicit UpdateSpy(std::vector<std::string>& journal) : journal_(&journal) {}
    void Update() override { journal_->push_back("Update"); }

private:
    std::vector<std::string>* journal_;
};

// A button that takes itself away when pressed.
class SelfDestroyer : public Component {
public:
    // Destroys the object while its components are still being told of the press, which is the
    // moment the test is about.
    void OnPointerDown() override { GetWorld().Destroy(Object()); }
};

// The helpers that step a frame suit most tests; a test that needs two reports within one frame
// calls input directly.
struct PointerRouting : ::testing::Test {
    // A unit box at the point with a spy named after it.
    SceneObject& Box(const std::string& name, Vector3 center) {
        SceneObject& object = t.world.CreateObject(name);
        object.SetLocalPosition(center);
        object.AddComponent<BoxCollider>();
        object.AddComponent<PointerSpy>(journal, name);
        return object;
    }

    // Goes through the same camera the routing uses, so tests can speak in world points whatever
    // the screen size.
    Vector2 PixelOf(Vector3 point) const {
        const Vector3 screen = camera.WorldToScreenPoint(point);
        return {screen.x, screen.y};
    }

    // The report alone reaches nobody: the frame after it plays it out.
    void PressAt(Vector3 point, int fingerId = 0) {
        input.Press(PixelOf(point), fingerId);
        t.Frames(1);
    }
    void MoveTo(Vector3 point, int fingerId = 0) {
        input.Move(PixelOf(point), fingerId);
        t.Frames(1);
    }
    void Release(int fingerId = 0) {
        input.Release(fingerId);
        t.Frames(1);
    }

    // Outlives the world, which may tell the spies of its end.
    std::vector<std::string> journal;
    // The two references below are taken from this world as the fixture is built, so they must
    // stay declared after it.
    test::TestWorld t;
    Input& input = t.world.Service<Input>();
    Camera& camera = test::AddMainCamera(t.world);
};

// Depths of two overlapping boxes, made in this order, and the name of the one that should hear
// the press.
struct DepthCase {
    const char* name;
    float firstZ;
    float secondZ;
    const char* pressed;
};

class PointerDepth : public PointerRouting, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(PointerDepth, ThePressGoesToTheNearestColliderUnderTheTouch) {
    Box("first", {0, 0, GetParam().firstZ});
    // Shifted but still overlapping: at equal depth the first box spans x from -0.5 to 0.5 and
    // this one from -0.2 to 0.8, so the press at 0.1 meets both.
    Box("second", {0.3f, 0.2f, GetParam().secondZ});
    PressAt({0.1f, 0.1f, 0});
    EXPECT_THAT(journal, ElementsAre(std::string(GetParam().pressed) + ".Down"));
}

// A smaller z is nearer to the camera, so -2 wins over 0 whichever box was made first, and -12
// lies behind the camera.
INSTANTIATE_TEST_SUITE_P(Table, PointerDepth,
                         ::testing::Values(DepthCase{"NearerMadeLater", 0, -2, "second"},
                                           DepthCase{"NearerMadeFirst", -2, 0, "first"},
                                           DepthCase{"EquallyNearGoesToTheFirstMade", 0, 0, "first"},
                                           DepthCase{"BehindTheCameraIsNeverHit", 0, -12, "first"}),
                         [](const auto& row) { return std::string(row.param.name); });

struct SkipCase {
    const char* name;
    // Makes the front box unpressable in one way; it gets the world for the case that destroys the
    // box.
    std::function<void(SceneObject& front, World& world)> change;
};

class PointerSkip : public PointerRouting, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(PointerSkip, APressPassesThroughAColliderThatCannotBePressed) {
    SceneObject& parent = t.world.CreateObject("parent");
    SceneObject& front = Box("front", {0, 0, -1});
    // Gives the InactiveParent case a parent to switch off.
    front.SetParent(&parent);
    Box("back", {0, 0, 1});
    // No frame runs between the change and the press, so the routing has to notice the change at
    // once, even for a box just destroyed.
    GetParam().change(front, t.world);
    PressAt({0, 0, 0});
    Release();
    EXPECT_THAT(journal, ElementsAre("back.Down", "back.Up"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PointerSkip,
    ::testing::Values(
        SkipCase{"DisabledCollider",
                 [](SceneObject& front, World&) { front.GetComponent<BoxCollider>()->SetEnabled(false); }},
        SkipCase{"InactiveObject", [](SceneObject& front, World&) { front.SetActive(false); }},
        SkipCase{"InactiveParent", [](SceneObject& front, World&) { front.Parent()->SetActive(false); }},
        SkipCase{"DestroyedThisFrame", [](SceneObject& front, World& world) { world.Destroy(front); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PointerRouting, TheReleaseGoesToThePressedObjectWhereverTheTouchLifts) {
    Box("a", {0, 0, 0});
    Box("b", {3, 0, 0});
    PressAt({0, 0, 0});
    MoveTo({3, 0, 0});
    Release();
    // The touch lifted over "b", which hears nothing: the receiver was settled by the press.
    EXPECT_THAT(journal, ElementsAre("a.Down", "a.Up"));
}

TEST_F(PointerRouting, APressOnNothingReleasedOverABoxReachesNobody) {
    Box("a", {0, 0, 0});
    PressAt({3, 0, 0});
    MoveTo({0, 0, 0});
    Release();
    // The press hit nothing, so there is no receiver for the release, though it lifts over "a".
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(PointerRouting, EveryEnabledComponentOfThePressedObjectHearsIt) {
    SceneObject& a = Box("a", {0, 0, 0});
    a.AddComponent<PointerSpy>(journal, "a2");
    a.AddComponent<PointerSpy>(journal, "off").SetEnabled(false);
    PressAt({0, 0, 0});
    Release();
    // Components hear in the order they were added, and the disabled one is passed over.
    EXPECT_THAT(journal, ElementsAre("a.Down", "a2.Down", "a.Up", "a2.Up"));
}

TEST_F(PointerRouting, ASecondFingerChangesNothing) {
    Box("a", {0, 0, 0});
    Box("b", {3, 0, 0});
    PressAt({0, 0, 0}, 0);
    PressAt({3, 0, 0}, 1);
    Release(1);
    // Finger 1 neither presses "b" nor, by lifting, releases the "a" that finger 0 still holds.
    EXPECT_THAT(journal, ElementsAre("a.Down"));

    PressAt({3, 0, 0}, 1);
    Release(0);
    Release(1);
    // Finger 1 was still down when finger 0 lifted, but it does not take over: its own release
    // reaches nobody.
    EXPECT_THAT(journal, ElementsAre("a.Down", "a.Up"));
}

// A finger presses while the stand-in holds a box, and both lift to their own boxes; the stand-in
// presses nothing while a finger is down.
TEST_F(PointerRouting, TheStandInKeepsNoFingerFromPressing) {
    Box("a", {0, 0, 0});
    Box("b", {3, 0, 0});
    PressAt({0, 0, 0}, Input::kStandIn);
    PressAt({3, 0, 0}, 0);
    Release(0);
    Release(Input::kStandIn);
    // Both presses are tracked side by side, so each release finds its own box whatever the order
    // of lifting.
    EXPECT_THAT(journal, ElementsAre("a.Down", "b.Down", "b.Up", "a.Up"));
    EXPECT_EQ(input.ToldTouch().fingerId, Input::kStandIn);

    journal.clear();
    PressAt({3, 0, 0}, 0);
    PressAt({0, 0, 0}, Input::kStandIn);
    ASSERT_TRUE(input.FirstFinger());
    EXPECT_EQ(input.FirstFinger()->fingerId, 0);
    Release(Input::kStandIn);
    Release(0);
    EXPECT_THAT(journal, ElementsAre("b.Down", "b.Up"));
}

// A press reported while the game is covered, and played out once the cover has gone, is the
// cover's: no box hears it and the game sees no touch until it lifts.
TEST_F(PointerRouting, AFingerThatWentDownOnACoverIsNoTouchOnceTheCoverHasGone) {
    Box("a", {0, 0, 0});
    input.SetCovered(true);
    // Reported directly, without a frame, so that the press is still waiting when the cover goes.
    // What counts is that the cover was there when it was reported.
    input.Press(PixelOf({0, 0, 0}));
    input.SetCovered(false);
    t.Frames(1);
    EXPECT_EQ(input.touchCount(), 0);
    Release();
    PressAt({0, 0, 0});
    // The lift ended the ignored touch; a fresh press counts again.
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_THAT(journal, ElementsAre("a.Down"));
}

TEST_F(PointerRouting, ACancelledTouchReachesThePressedObjectAsACancel) {
    Box("a", {0, 0, 0});
    PressAt({0, 0, 0});
    input.Cancel();
    // The second frame would show a repeated Cancel or a stray Up.
    t.Frames(2);
    EXPECT_THAT(journal, ElementsAre("a.Down", "a.Cancel"));
}

TEST_F(PointerRouting, PressAndReleaseInOneGapArriveOnConsecutiveFramesBeforeTheUpdates) {
    Box("a", {0, 0, 0});
    t.world.CreateObject("updater").AddComponent<UpdateSpy>(journal);
    input.Press(PixelOf({0, 0, 0}));
    input.Release();
    t.Frames(2);
    // Both reports came before any frame, yet each gets a frame of its own, so a quick tap is
    // still seen as down by the updates.
    EXPECT_THAT(journal, ElementsAre("a.Down", "Update", "a.Up", "Update"));
}

TEST_F(PointerRouting, AnObjectDestroyedByItsOwnPressHandlerHearsNothingMore) {
    SceneObject& a = Box("a", {0, 0, 0});
    // The order of adding matters: the spy "a" hears the press, this component destroys the
    // object, and "later" is then left out of the very same press.
    a.AddComponent<SelfDestroyer>();
    a.AddComponent<PointerSpy>(journal, "later");
    PressAt({0, 0, 0});
    Release();
    EXPECT_THAT(journal, ElementsAre("a.Down"));
}

struct GoneCase {
    const char* name;
    // Runs while the box is held; it gets the whole TestWorld so that a case can step frames.
    std::function<void(SceneObject& pressed, test::TestWorld& world)> between;
};

class PointerGone : public PointerRouting, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(PointerGone, AnObjectThatWentAwayWhilePressedHearsNoRelease) {
    SceneObject& a = Box("a", {0, 0, 0});
    PressAt({0, 0, 0});
    GetParam().between(a, t);
    Release();
    EXPECT_THAT(journal, ElementsAre("a.Down"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PointerGone,
    ::testing::Values(GoneCase{"Destroyed",
                               [](SceneObject& a, test::TestWorld& w) {
                                   w.world.Destroy(a);
                                   w.Frames(1);
                               }},
                      GoneCase{"Deactivated", [](SceneObject& a, test::TestWorld&) { a.SetActive(false); }},
                      GoneCase{"DeactivatedForAFrame",
                               [](SceneObject& a, test::TestWorld& w) {
                                   a.SetActive(false);
                                   w.Frames(1);
                                   // The box is active again when the touch lifts, but the frame
                                   // it spent inactive has already ended the press.
                                   a.SetActive(true);
                               }}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace octo
