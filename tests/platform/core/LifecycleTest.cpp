/*
 * Checks when and in which order a World calls the lifecycle methods of its components. The
 * components write a line per call into a journal, and a test builds objects, steps a known number
 * of frames and compares the journal with the lines it expects. Clearing the journal between steps
 * narrows a comparison to the calls under test. The spies hold the journal by address, so it has
 * to be made before the world and destroyed after it. The last test switches the pause on and off
 * and compares game time with run time.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/ObjectTemplate.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records every lifecycle call it receives, in order, into a shared journal.
class Spy : public Component {
public:
    // Keeps the journal's address, so the journal must outlive the spy. The tag tells several
    // spies in one journal apart.
    Spy(std::vector<std::string>& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // The line is noted before the callback runs, so whatever the callback sets off is journalled
    // after this spy's own Update.
    void Update() override {
        Note("Update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool hasFocus) override { Note(hasFocus ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }

    // Lets a test act in the middle of a frame; while it is empty, Update just takes its note.
    std::function<void()> onUpdate;

private:
    void Note(const char* what) { journal_->push_back(tag_ + "." + what); }
    std::vector<std::string>* journal_;
    std::string tag_;
};

// Without an Update of its own: it must never join the per-frame list.
class Quiet : public Component {
public:
    int value = 0;
    // Starts at -1, unlike the 0 of value, so that "Awake has not run" and "Awake ran before value
    // was set" can be told apart.
    int valueSeenAtAwake = -1;
    void Awake() override { valueSeenAtAwake = value; }
};

struct Lifecycle : ::testing::Test {
    // Outlives the world, which reports to it as it ends.
    std::vector<std::string> journal;
    // Members are destroyed in reverse order of declaration, so this must stay below the journal:
    // the last OnDisable and OnDestroy are written while the world ends.
    test::TestWorld t;
};

TEST_F(Lifecycle, CallsArriveInOrderAndStartPrecedesTheFirstUpdate) {
    SceneObject& object = t.world.CreateObject("a");
    object.AddComponent<Spy>(journal, "a");
    // No frame has run yet: AddComponent itself calls Awake and OnEnable, while Start waits for a
    // frame.
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
    t.Frames(2);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"));
}

TEST_F(Lifecycle, UpdatesRunInCreationOrderAndNewcomersWaitForTheNextFrame) {
    SceneObject& object = t.world.CreateObject("a");
    Spy& first = object.AddComponent<Spy>(journal, "a");
    t.world.CreateObject("b").AddComponent<Spy>(journal, "b");
    first.onUpdate = [&] {
        first.onUpdate = nullptr;
        t.world.CreateObject("c").AddComponent<Spy>(journal, "c");
    };
    t.Frames(1);
    journal.clear();
    t.Frames(1);
    // Had "c" joined the frame it was made in, its Start would have gone with the cleared lines.
    // Start comes ahead of the updates of older components too.
    EXPECT_THAT(journal, ElementsAre("c.Start", "a.Update", "b.Update", "c.Update"));
}

TEST_F(Lifecycle, DeactivatingAParentSwitchesOffItsChildren) {
    SceneObject& parent = t.world.CreateObject("parent");
    SceneObject& child = t.world.CreateObject("child", &parent);
    SceneObject& hiddenChild = t.world.CreateObject("hidden", &parent);
    // Switched off before its spy is added, so that spy stays silent throughout the test.
    hiddenChild.SetActive(false);
    child.AddComponent<Spy>(journal, "child");
    hiddenChild.AddComponent<Spy>(journal, "hidden");
    t.Frames(1);
    journal.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag is untouched; only the answer that counts its ancestors has changed.
    EXPECT_TRUE(child.ActiveSelf());
    t.Frames(1);
    EXPECT_THAT(journal, ElementsAre("child.OnDisable"));

    journal.clear();
    parent.SetActive(true);
    EXPECT_FALSE(hiddenChild.ActiveInHierarchy());
    t.Frames(1);
    // Awake and Start do not come a second time, and "hidden" stays off by its own flag though its
    // parent is on again.
    EXPECT_THAT(journal, ElementsAre("child.OnEnable", "child.Update"));
}

TEST_F(Lifecycle, AnObjectMadeInactiveWakesWhenFirstActivated) {
    SceneObject& object = t.world.CreateObject("a");
    object.SetActive(false);
    object.AddComponent<Spy>(journal, "a");
    t.Frames(1);
    EXPECT_THAT(journal, IsEmpty());
    object.SetActive(true);
    t.Frames(1);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update"));
}

TEST_F(Lifecycle, DisablingAComponentStopsItsUpdates) {
    Spy& spy = t.world.CreateObject("a").AddComponent<Spy>(journal, "a");
    t.Frames(1);
    journal.clear();
    spy.SetEnabled(false);
    t.Frames(1);
    spy.SetEnabled(true);
    // A frame ran between the two calls and left no Update; OnEnable came without waiting for
    // another frame.
    EXPECT_THAT(journal, ElementsAre("a.OnDisable", "a.OnEnable"));
}

TEST_F(Lifecycle, ATemplateWakesItsComponentsOnlyOnceTheyAreAllSet) {
    // A plain AddComponent calls Awake at once, which would show Quiet a value of 0. The template
    // holds Awake back until this function has set the 7.
    ObjectTemplate cube("cube", [](SceneObject& object) {
        Quiet& quiet = object.AddComponent<Quiet>();
        quiet.value = 7;
    });
    SceneObject& parent = t.world.CreateObject("parent");
    SceneObject& made = cube.Instantiate(t.world, &parent);
    EXPECT_EQ(made.Name(), "cube");
    EXPECT_EQ(made.Parent(), &parent);
    ASSERT_NE(made.GetComponent<Quiet>(), nullptr);
    EXPECT_EQ(made.GetComponent<Quiet>()->valueSeenAtAwake, 7);
}

TEST_F(Lifecycle, ADestroyedObjectReadsAsGoneAtOnceAndIsRemovedAfterTheFrame) {
    SceneObject& parent = t.world.CreateObject("parent");
    SceneObject& child = t.world.CreateObject("child", &parent);
    Spy& spy = child.AddComponent<Spy>(journal, "child");
    t.Frames(1);
    journal.clear();
    spy.onUpdate = [&] { t.world.Destroy(child); };
    t.Frames(1);
    // The Update that asked for the destruction is noted first, and the farewell calls follow
    // within the same frame.
    EXPECT_THAT(journal, ElementsAre("child.Update", "child.OnDisable", "child.OnDestroy"));
    EXPECT_TRUE(parent.Children().empty());

    journal.clear();
    t.Frames(1);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildren) {
    SceneObject& parent = t.world.CreateObject("parent");
    SceneObject& child = t.world.CreateObject("child", &parent);
    child.AddComponent<Spy>(journal, "child");
    t.world.Destroy(parent);
    // The mark reaches the child at once; the frame below carries the removal out. Neither Start
    // nor Update shows up, as the child had no frame before.
    EXPECT_TRUE(child.IsDestroyed());
    t.Frames(1);
    EXPECT_THAT(journal, ElementsAre("child.Awake", "child.OnEnable", "child.OnDisable", "child.OnDestroy"));
}

TEST_F(Lifecycle, FocusAndQuitReachActiveComponentsAndWriteTheStore) {
    t.world.CreateObject("a").AddComponent<Spy>(journal, "a");
    SceneObject& off = t.world.CreateObject("off");
    off.AddComponent<Spy>(journal, "off");
    off.SetActive(false);
    journal.clear();
    // Makes the store dirty without stepping a frame, so that the clean state seen below must come
    // from the loss of focus.
    t.world.Prefs().SetInt("score-", 12);

    t.world.SetFocus(false);
    EXPECT_FALSE(t.world.Prefs().IsDirty());
    t.world.SetFocus(true);
    t.world.Quit();
    EXPECT_THAT(journal, ElementsAre("a.Blur", "a.Focus", "a.Quit"));
}

TEST_F(Lifecycle, TheStoreIsWrittenOnceAtTheEndOfAFrameThatChangedIt) {
    auto storage = std::make_unique<MemoryPrefsStorage>();
    // The store takes ownership of the storage, so the pointer is taken before the move and is
    // good while the world lives.
    MemoryPrefsStorage* memory = storage.get();
    World world(std::make_unique<PrefsStore>(std::move(storage)));
    Spy& spy = world.CreateObject("a").AddComponent<Spy>(journal, "a");
    spy.onUpdate = [&] {
        world.Prefs().SetInt("score-", 1);
        world.Prefs().SetInt("hiscore-", 2);
    };
    StorageWriter& writer = world.Service<StorageWriter>();
    world.Step();
    // The write goes through the StorageWriter service, so the count is read only once Wait has
    // returned.
    ASSERT_TRUE(writer.Wait());
    EXPECT_EQ(memory->WriteCount(), 1);
    spy.onUpdate = nullptr;
    world.Step();
    ASSERT_TRUE(writer.Wait());
    // Still 1: the second frame changed nothing, so it wrote nothing.
    EXPECT_EQ(memory->WriteCount(), 1);
}

TEST_F(Lifecycle, EndingTheWorldTellsEveryComponent) {
    {
        // Ends with the inner block while the fixture's journal lives on to be read.
        test::TestWorld local;
        local.world.CreateObject("a").AddComponent<Spy>(journal, "a");
        journal.clear();
    }
    EXPECT_THAT(journal, ElementsAre("a.OnDisable", "a.OnDestroy"));
}

}  // namespace
}  // namespace octo

namespace octo {
namespace {

// A paused world holds its game still (updates, routines, tweens and delayed calls, and the time they
// read) while the time that runs on through pauses still moves; going on picks up where it stopped.
TEST(PausedWorld, HoldsTheGameStillWhileItsRunTimeGoesOn) {
    std::vector<std::string> journal;
    test::TestWorld t;
    t.world.CreateObject("a").AddComponent<Spy>(journal, "a");
    int delayedCalls = 0;
    // Due after two frames. One runs before the pause, so one is left; the five paused frames
    // would overrun it if they counted.
    t.world.Tweens().DelayedCall(nullptr, 2 * TicksToSeconds(kTicksPerFrame),
                                 [&delayedCalls] { ++delayedCalls; });
    t.Frames(1);
    journal.clear();
    const Ticks gameTime = t.world.Now();
    const Ticks runTime = t.world.RunTime();

    t.world.SetPaused(true);
    t.Frames(5);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(delayedCalls, 0);
    EXPECT_EQ(t.world.Now(), gameTime);
    EXPECT_EQ(t.world.DeltaTime(), 0);
    EXPECT_EQ(t.world.RunTime(), runTime + 5 * kTicksPerFrame);

    t.world.SetPaused(false);
    t.Frames(1);
    EXPECT_THAT(journal, ElementsAre("a.Update"));
    EXPECT_EQ(delayedCalls, 1);
    EXPECT_EQ(t.world.Now(), gameTime + kTicksPerFrame);
    // Five paused frames and one running frame make six, while game time moved by that one alone.
    EXPECT_EQ(t.world.RunTime(), runTime + 6 * kTicksPerFrame);
}

}  // namespace
}  // namespace octo
