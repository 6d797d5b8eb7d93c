#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/SceneManager.h"
#include "platform/ui/UiText.h"
#include "presentation/Loading.h"
#include "support/TestWorld.h"

namespace octo {
namespace {

using ::testing::ElementsAre;

struct Shown {
    std::int64_t frame;
    std::string text;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend void PrintTo(const Shown& shown, std::ostream* out) { *out << shown.frame << ": " << shown.text; }
};

// The loading scene as the game builds it: a text for the percentage and the Loading that writes it.
SceneManager::Builder LoadingSceneShowingIn(UiText*& percent) {
    return [&percent](World& world) {
        SceneObject& canvas = world.CreateObject("canvas");
        percent = &canvas.AddComponent<UiText>();
        canvas.AddComponent<Loading>().percentTxt = percent;
    };
}

struct LoadingScene : ::testing::Test {
    test::TestWorld t;
    SceneManager& scenes = t.world.Service<SceneManager>();
    UiText* percent = nullptr;
    SceneObject* board = nullptr;

    void SetUp() override {
        scenes.RegisterScene("Loading", LoadingSceneShowingIn(percent));
        scenes.RegisterScene("Main", [this](World& world) { board = &world.CreateObject("board"); });
        scenes.LoadScene("Loading");
        t.Frames(1);
    }

    // Every change of the percentage text, frame by frame, until the board scene has taken over.
    std::vector<Shown> ShownUntilTheBoardComesUp() {
        std::vector<Shown> shown;
        for (int frame = 0; frame < 600 && board == nullptr; ++frame) {
            t.Frames(1);
            // The text's object is destroyed with its scene but is removed only a frame later.
            if (shown.empty() || shown.back().text != percent->text) {
                shown.push_back({t.world.FrameCount(), percent->text});
            }
        }
        return shown;
    }
};

TEST_F(LoadingScene, CountsFromZeroToNinetyPercentThenHandsOverToTheBoardScene) {
    const std::vector<Shown> shown = ShownUntilTheBoardComesUp();
    // "0 %" from the first frame for two seconds; then one tenth of the load a frame.
    EXPECT_THAT(shown,
                ElementsAre(Shown{2, "0 %"}, Shown{122, "00 %"}, Shown{123, "10 %"}, Shown{124, "20 %"},
                            Shown{125, "30 %"}, Shown{126, "40 %"}, Shown{127, "50 %"}, Shown{128, "60 %"},
                            Shown{129, "70 %"}, Shown{130, "80 %"}, Shown{131, "90 %"}));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(t.world.FrameCount(), 131);
    EXPECT_EQ(scenes.ActiveSceneName(), "Main");
    EXPECT_TRUE(percent->Object().IsDestroyed());
}

TEST(Loading, WithoutABoardSceneItReportsAndStaysOnItsFirstText) {
    test::TestWorld t;
    SceneManager& scenes = t.world.Service<SceneManager>();
    UiText* percent = nullptr;
    scenes.RegisterScene("Loading", LoadingSceneShowingIn(percent));
    LogCapture log;
    scenes.LoadScene("Loading");
    t.Seconds(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Main"));
    EXPECT_EQ(percent->text, "0 %");
    EXPECT_EQ(scenes.ActiveSceneName(), "Loading");
}

}  // namespace
}  // namespace octo
