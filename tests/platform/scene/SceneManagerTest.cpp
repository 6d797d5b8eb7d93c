/*
 * Drives scene changes through a simulated world and checks when the old objects go and the new
 * ones appear. Builders registered by name fill the fixture's pointers only when the manager runs
 * them, so a pointer that is still null shows that its scene has not been built. Requests take
 * effect while frames run, so the tests ask for a load, step the world and then look at the active
 * name, the operation's state and the objects.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

// Reads, as it wakes, a value that its scene sets on another object after this one was made.
class Reader : public Component {
public:
    // Awake follows this without a null check, so the component must not wake before its scene has
    // set it.
    const int* source = nullptr;
    // Differs from both 0, the holder's first value, and 7, its final one, so a failure tells a
    // missed wake from an early one.
    int seenAtAwake = -1;
    void Awake() override { seenAtAwake = *source; }
};

class Holder : public Component {
public:
    int value = 0;
};

struct Scenes : ::testing::Test {
    // Declared first because the members below are initialised from it, in order of declaration.
    test::TestWorld t;
    SceneManager& scenes = t.world.Service<SceneManager>();
    SceneObject* oldRoot = nullptr;
    SceneObject* oldChild = nullptr;
    SceneObject* newRoot = nullptr;

    void SetUp() override {
        scenes.RegisterScene("Old", [this](World& world) {
            oldRoot = &world.CreateObject("old root");
            oldChild = &world.CreateObject("old child", oldRoot);
        });
        scenes.RegisterScene("New", [this](World& world) { newRoot = &world.CreateObject("new root"); });
        scenes.LoadScene("Old");
        // The load is carried out during a frame; without this step oldRoot and oldChild would
        // still be null in every test.
        t.Frames(1);
    }
};

TEST_F(Scenes, ABackgroundLoadClimbsToNinetyPercentAndHoldsThereUntilAllowed) {
    AsyncOperation& operation = scenes.LoadSceneAsync("New");
    operation.allowSceneActivation = false;
    // Holds the value before any frame, then one per frame: 0, nine steps of 0.1 up to 0.9, and
    // three more frames held there.
    std::vector<float> progress{operation.progress};
    for (int frame = 0; frame < 12; ++frame) {
        t.Frames(1);
        progress.push_back(operation.progress);
    }
    EXPECT_THAT(progress, ElementsAre(FloatEq(0), FloatEq(0.1f), FloatEq(0.2f), FloatEq(0.3f), FloatEq(0.4f),
                                      FloatEq(0.5f), FloatEq(0.6f), FloatEq(0.7f), FloatEq(0.8f),
                                      FloatEq(0.9f), FloatEq(0.9f), FloatEq(0.9f), FloatEq(0.9f)));
    // FloatEq would accept a value a few roundings below 0.9f, but a caller that polls with >=
    // 0.9f would then wait forever.
    EXPECT_GE(operation.progress, 0.9f);
    EXPECT_FALSE(operation.isDone);
    EXPECT_EQ(scenes.ActiveSceneName(), "Old");
    EXPECT_EQ(newRoot, nullptr);

    operation.allowSceneActivation = true;
    t.Frames(1);
    EXPECT_TRUE(operation.isDone);
    EXPECT_FLOAT_EQ(operation.progress, 1);
    EXPECT_EQ(scenes.ActiveSceneName(), "New");
    ASSERT_NE(newRoot, nullptr);
    EXPECT_TRUE(oldRoot->IsDestroyed());
}

TEST_F(Scenes, AnAllowedLoadTakesOverOnceLoaded) {
    AsyncOperation& operation = scenes.LoadSceneAsync("New");
    // Nine frames bring the load to 0.9 and the tenth swaps the scenes, so permission given from
    // the start costs no extra frame.
    t.Frames(9);
    EXPECT_FALSE(operation.isDone);
    t.Frames(1);
    EXPECT_TRUE(operation.isDone);
    EXPECT_EQ(scenes.ActiveSceneName(), "New");
}

TEST_F(Scenes, LoadingNowReplacesTheSceneAtTheEndOfTheFrame) {
    scenes.LoadScene("New");
    EXPECT_FALSE(oldRoot->IsDestroyed());
    EXPECT_EQ(newRoot, nullptr);
    t.Frames(1);
    EXPECT_TRUE(oldRoot->IsDestroyed());
    EXPECT_TRUE(oldChild->IsDestroyed());
    ASSERT_NE(newRoot, nullptr);
    EXPECT_FALSE(newRoot->IsDestroyed());
    EXPECT_EQ(scenes.ActiveSceneName(), "New");
}

TEST_F(Scenes, KeptObjectsAndTheirChildrenSurviveEveryLoad) {
    SceneObject& kept = t.world.CreateObject("ads");
    SceneObject& keptChild = t.world.CreateObject("banner", &kept);
    scenes.DontDestroyOnLoad(kept);
    scenes.LoadScene("New");
    t.Frames(1);
    scenes.LoadScene("Old");
    // By now both scenes have been swapped in after the object was marked, so the mark has to
    // outlast more than one load.
    t.Frames(2);
    EXPECT_FALSE(kept.IsDestroyed());
    EXPECT_FALSE(keptChild.IsDestroyed());
    EXPECT_EQ(keptChild.Parent(), &kept);
}

TEST_F(Scenes, OnlyARootCanBeKept) {
    LogCapture log;
    // The refusal must leave the child unmarked as well as log its name, so it still goes with its
    // scene.
    scenes.DontDestroyOnLoad(*oldChild);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "old child"));
    scenes.LoadScene("New");
    t.Frames(1);
    EXPECT_TRUE(oldChild->IsDestroyed());
}

TEST_F(Scenes, TheNewScenesComponentsWakeOnlyOnceTheWholeSceneIsBuilt) {
    Reader* reader = nullptr;
    scenes.RegisterScene("Wired", [&reader](World& world) {
        reader = &world.CreateObject("reader").AddComponent<Reader>();
        Holder& holder = world.CreateObject("holder").AddComponent<Holder>();
        // Set after AddComponent has returned, and the value after that: waking inside
        // AddComponent would read through a null pointer.
        reader->source = &holder.value;
        holder.value = 7;
    });
    scenes.LoadScene("Wired");
    t.Frames(1);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->seenAtAwake, 7);
}

TEST_F(Scenes, AnUnknownSceneIsReportedAndChangesNothing) {
    LogCapture log;
    scenes.LoadScene("Nowhere");
    AsyncOperation& operation = scenes.LoadSceneAsync("Nowhere");
    // Done at once, so a caller waiting on the operation is not left hanging.
    EXPECT_TRUE(operation.isDone);
    // Longer than the ten frames a background load takes, so a late swap would show.
    t.Frames(12);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
    EXPECT_EQ(scenes.ActiveSceneName(), "Old");
    EXPECT_FALSE(oldRoot->IsDestroyed());
}

TEST_F(Scenes, BackgroundLoadsRunOneAfterAnother) {
    AsyncOperation& first = scenes.LoadSceneAsync("New");
    AsyncOperation& second = scenes.LoadSceneAsync("Old");
    t.Frames(10);
    EXPECT_TRUE(first.isDone);
    // The queued load makes no progress while the first runs; it then needs its own ten frames.
    EXPECT_FLOAT_EQ(second.progress, 0);
    EXPECT_EQ(scenes.ActiveSceneName(), "New");
    t.Frames(10);
    EXPECT_EQ(scenes.ActiveSceneName(), "Old");
}

}  // namespace
}  // namespace octo
