/*
 * Feeds touches to the pointer service and checks which enter, exit and click events reach the
 * handlers on the rectangle under the finger. Most tests hand over one touch at a time, so a whole
 * gesture needs no frames; one goes through the input service and the frame loop instead. Spies on
 * the targets write tagged entries into one journal, so the order of events across targets is
 * checked too. The table at the end counts the clicks of a button to settle which lifts make a
 * click.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiPointerHandler.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes every pointer event it hears into a shared journal.
class PointerSpy : public Component, public UiPointerHandler {
public:
    // Keeps a pointer to the caller's journal, which has to outlive the component.
    PointerSpy(std::vector<std::string>& journal, std::string tag)
        : journal_(&journal), tag_(std::move(tag)) {}

    void OnPointerEnter() override { Note("Enter"); }
    void OnPointerExit() override { Note("Exit"); }
    void OnPointerClick() override { Note("Click"); }

private:
    // Entries read like "A.Enter", the spy's tag before the event.
    void Note(const char* what) { journal_->push_back(tag_ + "." + what); }
    std::vector<std::string>* journal_;
    std::string tag_;
};

Touch At(Vector2 pixel, TouchPhase phase) {
    return Touch{0, pixel, phase, 0};
}

// Two targets side by side on the bottom row of the screen: A over x 0 to 100, B over x 100 to 200.
constexpr Vector2 kOverA{50, 50};
constexpr Vector2 kOverB{150, 50};
constexpr Vector2 kOverNothing{300, 50};

struct Pointers : ::testing::Test {
    // Declared before the world and so destroyed after it, which keeps the spies' pointers valid
    // for as long as the world's objects exist.
    std::vector<std::string> journal;
    test::TestWorld t;
    UiPointer& pointer = t.world.Service<UiPointer>();

    // The rectangle alone makes the object a raycast target; a test adds the handlers it needs.
    // Targets at 0 and 100 touch without overlapping, since a rectangle leaves out its right edge.
    SceneObject& Target(const char* name, float left) {
        SceneObject& object = t.world.CreateObject(name);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchor = {0, 0};
        rect.pivot = {0, 0};
        rect.anchoredPosition = {left, 0};
        rect.size = {100, 100};
        return object;
    }
    void Touches(std::initializer_list<Touch> touches) {
        for (const Touch& touch : touches) {
            pointer.Process(touch);
        }
    }
};

TEST_F(Pointers, EnterAndExitFollowTheFingerAndLiftingItExits) {
    Target("A", 0).AddComponent<PointerSpy>(journal, "A");
    Target("B", 100).AddComponent<PointerSpy>(journal, "B");
    Touches({At(kOverA, TouchPhase::Began), At(kOverA, TouchPhase::Stationary), At(kOverB, TouchPhase::Moved),
             At(kOverNothing, TouchPhase::Moved), At(kOverB, TouchPhase::Moved),
             At(kOverB, TouchPhase::Ended)});
    // The stationary touch adds nothing, and the old target's exit comes before the new one's
    // enter. B is entered by dragging, yet the lift over it is no click, because the finger went
    // down on A.
    EXPECT_THAT(journal, ElementsAre("A.Enter", "A.Exit", "B.Enter", "B.Exit", "B.Enter", "B.Exit"));
}

TEST_F(Pointers, ACancelledOrVanishedTouchExitsWithoutAClick) {
    Target("A", 0).AddComponent<PointerSpy>(journal, "A");
    Touches({At(kOverA, TouchPhase::Began), At(kOverA, TouchPhase::Canceled)});
    pointer.Process(At(kOverA, TouchPhase::Began));
    // No touch at all, where one was down before, ends the gesture as a cancel does.
    pointer.Process(std::nullopt);
    EXPECT_THAT(journal, ElementsAre("A.Enter", "A.Exit", "A.Enter", "A.Exit"));
}

TEST_F(Pointers, ATargetAboveBlocksTheOneBelowEvenWithoutHandlers) {
    Target("A", 0).AddComponent<PointerSpy>(journal, "A");
    // The cover is newer and lies exactly over A, so it takes the hit. It is not a child of A, so
    // the touch is not handed on to A.
    Target("cover", 0);
    Touches({At(kOverA, TouchPhase::Began), At(kOverA, TouchPhase::Ended)});
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Pointers, ALabelOnAButtonPassesItsTouchesToTheButton) {
    SceneObject& button = Target("A", 0);
    button.AddComponent<PointerSpy>(journal, "A");
    RectTransform& label = t.world.CreateObject("label", &button).AddComponent<RectTransform>();
    label.size = {20, 20};
    // The finger goes down at (90, 90) and lifts at (50, 50). A hit on the label counts as a hit
    // on the button, its parent, so passing between the two gives no second enter or exit and the
    // lift still clicks.
    Touches({At(kOverA + Vector2{40, 40}, TouchPhase::Began), At(kOverA, TouchPhase::Moved),
             At(kOverA, TouchPhase::Ended)});
    EXPECT_THAT(journal, ElementsAre("A.Enter", "A.Click", "A.Exit"));
}

TEST_F(Pointers, ADisabledHandlerHearsNothingButItsNeighboursOnTheObjectDo) {
    SceneObject& a = Target("A", 0);
    // Disabling the spy leaves the object's rectangle a target, so the second spy on it still
    // receives the whole gesture.
    a.AddComponent<PointerSpy>(journal, "off").SetEnabled(false);
    a.AddComponent<PointerSpy>(journal, "on");
    Touches({At(kOverA, TouchPhase::Began), At(kOverA, TouchPhase::Ended)});
    EXPECT_THAT(journal, ElementsAre("on.Enter", "on.Click", "on.Exit"));
}

TEST_F(Pointers, AButtonThatDestroysItselfWhenClickedHearsNothingMore) {
    SceneObject& a = Target("A", 0);
    a.AddComponent<PointerSpy>(journal, "A");
    // The spy was added before the button and notes the click as well. The exit would follow the
    // click, but by then the object is destroyed, so the journal ends at "A.Click".
    a.AddComponent<UiButton>().onClick.AddListener([&] { t.world.Destroy(a); });
    Touches({At(kOverA, TouchPhase::Began), At(kOverA, TouchPhase::Ended)});
    t.Frames(1);
    // The second tap at the same place finds no target and adds nothing.
    Touches({At(kOverA, TouchPhase::Began), At(kOverA, TouchPhase::Ended)});
    EXPECT_THAT(journal, ElementsAre("A.Enter", "A.Click"));
}

TEST_F(Pointers, TheFrameLoopRoutesTheFirstFingerOnlyEvenOnceItIsLifted) {
    Target("A", 0).AddComponent<PointerSpy>(journal, "A");
    Target("B", 100).AddComponent<PointerSpy>(journal, "B");
    Input& input = t.world.Service<Input>();
    input.Press(kOverA, 0);
    // Both fingers are down before the first frame, and only the one with index 0 is followed, so
    // B hears no enter.
    input.Press(kOverB, 1);
    t.Frames(1);
    EXPECT_THAT(journal, ElementsAre("A.Enter"));
    input.Release(0);
    t.Frames(1);
    // The second finger is now the first touch, but it went down second.
    input.Move(kOverA, 1);
    t.Frames(1);
    input.Release(1);
    // One frame handles the lift and the next has no touches left; neither may add to the journal.
    t.Frames(2);
    EXPECT_THAT(journal, ElementsAre("A.Enter", "A.Click", "A.Exit"));
}

struct Tap {
    const char* name;
    std::vector<Touch> touches;
    // Clicks expected on A alone; those on B are not counted.
    int clicks;
};

// The fixture already derives from the test base class, so the parameter comes in through the
// interface class rather than through TestWithParam, which would bring in that base a second time.
class ButtonTaps : public Pointers, public ::testing::WithParamInterface<Tap> {};

TEST_P(ButtonTaps, ClickOnlyWhenLiftedOverTheTargetTheyWentDownOn) {
    int clicks = 0;
    Target("A", 0).AddComponent<UiButton>().onClick.AddListener([&clicks] { ++clicks; });
    // A second button makes the neighbour rows lift over or press something clickable, not just an
    // empty target.
    Target("B", 100).AddComponent<UiButton>();
    for (const Touch& touch : GetParam().touches) {
        pointer.Process(touch);
    }
    // Where the finger wanders in between does not matter: dragged out and back in still gives 1,
    // while a move and a lift without a press give 0.
    EXPECT_EQ(clicks, GetParam().clicks);
}

// The counted button is A; B is another button beside it.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonTaps,
    ::testing::Values(
        Tap{"DownAndUpInside", {At(kOverA, TouchPhase::Began), At(kOverA, TouchPhase::Ended)}, 1},
        Tap{"DownInsideUpOutside", {At(kOverA, TouchPhase::Began), At(kOverNothing, TouchPhase::Ended)}, 0},
        Tap{"DownInsideUpOnTheNeighbour", {At(kOverA, TouchPhase::Began), At(kOverB, TouchPhase::Ended)}, 0},
        Tap{"DownOnTheNeighbourUpInside", {At(kOverB, TouchPhase::Began), At(kOverA, TouchPhase::Ended)}, 0},
        Tap{"DraggedOutAndBackIn",
            {At(kOverA, TouchPhase::Began), At(kOverNothing, TouchPhase::Moved),
             At(kOverA, TouchPhase::Moved), At(kOverA, TouchPhase::Ended)},
            1},
        Tap{"CancelledInside", {At(kOverA, TouchPhase::Began), At(kOverA, TouchPhase::Canceled)}, 0},
        Tap{"AnEndWithoutADown", {At(kOverA, TouchPhase::Moved), At(kOverA, TouchPhase::Ended)}, 0},
        Tap{"TwoTaps",
            {At(kOverA, TouchPhase::Began), At(kOverA, TouchPhase::Ended), At(kOverA, TouchPhase::Began),
             At(kOverA, TouchPhase::Ended)},
            2}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace octo
