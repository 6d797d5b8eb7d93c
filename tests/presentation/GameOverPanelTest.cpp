#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "flow/InputModule.h"
#include "flow/PlayKit.h"
#include "flow/Player.h"
#include "pieces/Block.h"
#include "pieces/BoardController.h"
#include "platform/ads/BannerLayout.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Text3D.h"
#include "platform/ui/RectTransform.h"
#include "presentation/GameOver.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"
#include "support/GameWorld.h"
#include "support/ScreenShape.h"

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::SavedGame;
using test::ScreenShape;
using test::UseScreen;

using test::kCheckerboard;
using test::kCubeAndDomino;
// The saved 98 and the dropped cube's 2 points.
constexpr int kFinalScore = 100;
// The count-ups take 1.2 s each.
constexpr int kCountFrames = 72;

UIObject& At(UIController::Place place) {
    return *UIController::ui->UIObjects[place];
}

GameOver& Panel() {
    return *At(UIController::kGameOverPanel).Object().GetComponent<GameOver>();
}

bool PlayButtonShown() {
    return At(UIController::kPlayButton).Object().ActiveInHierarchy();
}

// A resumed game whose one move left ends it: the cube drops into the free corner, and the domino
// left in the tray fits nowhere.
struct LostGame : ::testing::Test {
    GameWorld w{1, SavedGame(kFinalScore - 2, kCheckerboard, kCubeAndDomino)};

    PrefsStore& Prefs() { return w.session.world.Prefs(); }
    int StoredHighScore() { return Player::HighScore(Prefs()); }
    // The high score as the store last wrote it out.
    int WrittenHighScore() {
        const nlohmann::json written = nlohmann::json::parse(w.Written().value_or("{}"));
        if (!written.contains("ints") || !written["ints"].contains("hiscore-")) {
            return -1;
        }
        return written["ints"]["hiscore-"].get<int>();
    }

    // Plays the last move and runs until the panel starts to come in.
    void LoseWith(int storedHighScore) {
        Player::HighScore(Prefs(), storedHighScore);
        w.StartGame();
        ASSERT_EQ(w.Game().Score, kFinalScore - 2);
        ASSERT_EQ(w.Slot(0).cells.size(), 1u);
        ASSERT_EQ(w.Slot(1).cells.size(), 2u);
        w.Place(0, {0, 0});
        ASSERT_TRUE(w.RunUntil([] { return At(UIController::kGameOverPanel).Object().ActiveSelf(); }));
        ASSERT_TRUE(w.Game().isLose);
    }
    // Runs until the panel is in and its count-up has begun.
    void RunToCount() {
        ASSERT_TRUE(w.RunUntil([] { return At(UIController::kGameOverPanel).isReady(); }));
    }
};

struct CountCase {
    const char* name;
    int storedHighScore;
    bool newBest;
    friend void PrintTo(const CountCase& row, std::ostream* out) { *out << row.name; }
};

class GameOverPanelCount : public LostGame, public ::testing::WithParamInterface<CountCase> {};

TEST_P(GameOverPanelCount, CountsTheScoreUpFromZeroThenShowsThePlayButtonOnceAllIsCounted) {
    const CountCase& c = GetParam();
    LoseWith(c.storedHighScore);
    // A new best is in the store already; the panel counts up from the best before it.
    EXPECT_EQ(StoredHighScore(), c.newBest ? kFinalScore : c.storedHighScore);
    // The panel has just begun to come in: its texts are reset and the button waits.
    EXPECT_EQ(Panel().textScore->text, "0");
    EXPECT_EQ(Panel().textHiScore->text, std::to_string(c.storedHighScore));
    EXPECT_FALSE(PlayButtonShown());
    const std::int64_t came = w.session.world.FrameCount();
    RunToCount();
    EXPECT_EQ(w.session.world.FrameCount() - came, 30);

    std::vector<std::string> score;
    int buttonAt = -1;
    for (int frame = 1; frame <= 3 * kCountFrames; ++frame) {
        w.Frames(1);
        score.push_back(Panel().textScore->text);
        if (buttonAt < 0 && PlayButtonShown()) {
            buttonAt = frame;
        }
    }
    // kFinalScore * k / 72 after k frames, truncated.
    EXPECT_EQ(score[0], "1");
    EXPECT_EQ(score[35], "50");
    EXPECT_EQ(score[70], "98");
    EXPECT_EQ(score[71], "100");
    EXPECT_EQ(score.back(), "100");
    if (c.newBest) {
        EXPECT_EQ(Panel().textHiScore->text, std::to_string(kFinalScore));
        EXPECT_EQ(buttonAt, 2 * kCountFrames);
    } else {
        EXPECT_EQ(Panel().textHiScore->text, std::to_string(c.storedHighScore));
        EXPECT_EQ(buttonAt, kCountFrames);
    }
}

INSTANTIATE_TEST_SUITE_P(GameOverPanel, GameOverPanelCount,
                         ::testing::Values(CountCase{"BelowTheBest", 150, false},
                                           CountCase{"EqualToTheBest", kFinalScore, false},
                                           CountCase{"AboveTheBest", 60, true}),
                         [](const ::testing::TestParamInfo<CountCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(LostGame, ANewBestCountsTheHighScoreUpFromZeroAfterTheScore) {
    LoseWith(60);
    RunToCount();
    std::vector<std::string> best;
    for (int frame = 1; frame <= 2 * kCountFrames + 10; ++frame) {
        w.Frames(1);
        best.push_back(Panel().textHiScore->text);
    }
    // The old best stays while the score counts; then the new one counts from 0, not from the old.
    EXPECT_EQ(best[kCountFrames - 2], "60");
    EXPECT_EQ(best[kCountFrames - 1], "0");
    EXPECT_EQ(best[kCountFrames - 1 + 36], "50");
    EXPECT_EQ(best[2 * kCountFrames - 2], "98");
    EXPECT_EQ(best[2 * kCountFrames - 1], "100");
    EXPECT_EQ(best.back(), "100");
}

TEST_F(LostGame, ThePlayButtonStartsANewGame) {
    LoseWith(150);
    RunToCount();
    ASSERT_TRUE(w.RunUntil(PlayButtonShown));
    ASSERT_TRUE(w.touch.Tap("play button"));
    UIController& ui = *UIController::ui;
    EXPECT_FALSE(w.Game().isLose);
    EXPECT_EQ(w.Game().Score, 0);
    EXPECT_EQ(ui.scoreText->text, "0");
    EXPECT_EQ(InputModule::instance->inputreceived, &w.Game());

    // The panel leaves first; only then does the play screen come back.
    const std::int64_t tap = w.session.world.FrameCount();
    std::int64_t panelGone = -1, play = -1, drawn = -1;
    for (int frame = 1; frame <= 150; ++frame) {
        w.Frames(1);
        const std::int64_t at = w.session.world.FrameCount() - tap;
        if (panelGone < 0 && !At(UIController::kGameOverPanel).Object().ActiveSelf()) {
            panelGone = at;
        }
        if (play < 0 && ui.uIScene == UIController::UIScene::Gameplay) {
            play = at;
            EXPECT_TRUE(At(UIController::kGameplayPanel).Object().ActiveSelf());
        }
        if (drawn < 0 && !w.Slot(0).cells.empty() && !w.Slot(1).cells.empty() && !w.Slot(2).cells.empty()) {
            drawn = at;
        }
    }
    EXPECT_EQ(panelGone, 30);
    EXPECT_EQ(play, 30);
    // 0.5 s, then the 1.14 s of every game start.
    EXPECT_EQ(drawn, 99);
    EXPECT_FALSE(PlayButtonShown());
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            EXPECT_EQ(w.Board().Cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)], nullptr);
        }
    }
    // Not only on screen: the lost game's squares are free for the new one.
    EXPECT_EQ(test::BoardTextNow(w), std::string(64, '0'));
    w.touch.Pick(0);
    EXPECT_EQ(w.Game().selectedBlock, &w.Slot(0));
}

class ThePlayButtonOnAScreen : public LostGame, public ::testing::WithParamInterface<ScreenShape> {};

// The button's rectangle is laid out in interface units, the board's frame through the camera that
// fits the scene to the screen's shape: on every shape the button stands below the frame, whole on the
// screen and above the banner.
TEST_P(ThePlayButtonOnAScreen, StandsClearOfTheBoardsFrameOnTheScreenAndAboveTheBanner) {
    UseScreen(w, GetParam());
    const Screen& screen = w.session.world.Service<Screen>();
    LoseWith(150);
    RunToCount();
    ASSERT_TRUE(w.RunUntil(PlayButtonShown));
    w.Frames(1);

    const Camera& camera = *Camera::Main(w.session.world);
    const Renderer& frame = *w.Board().Root->GetComponent<Renderer>();
    const Matrix4x4 m = frame.Object().LocalToWorld();
    const Vector3 lowLeft =
        camera.WorldToScreenPoint(m.MultiplyPoint({-frame.size.x / 2, -frame.size.y / 2, 0}));
    const Vector3 highRight =
        camera.WorldToScreenPoint(m.MultiplyPoint({frame.size.x / 2, frame.size.y / 2, 0}));
    const Rect button = At(UIController::kPlayButton).Object().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LT(button.max.y, lowLeft.y) << "the button's top over the frame's bottom edge";
    EXPECT_GT(button.min.x, lowLeft.x) << "inside the frame's sides";
    EXPECT_LT(button.max.x, highRight.x);
    float bannerTop = 0;
    w.session.world.Service<LocalAdNetwork>().ForEachBanner([&](const LocalBanner& banner) {
        if (banner.Visible()) {
            bannerTop = std::max(bannerTop, BannerRect(banner.size, banner.position, screen).max.y);
        }
    });
    EXPECT_GT(bannerTop, 0) << "a banner shows at the bottom";
    EXPECT_GT(button.min.y, bannerTop) << "the button's bottom under the banner";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThePlayButtonOnAScreen,
    ::testing::Values(ScreenShape{"Reference", 480, 854}, ScreenShape{"TallPhone", 1082, 2402},
                      ScreenShape{"FullHd", 1080, 1920}, ScreenShape{"Iphone", 1170, 2532},
                      ScreenShape{"Tablet", 1536, 2048}, ScreenShape{"Landscape", 1920, 1080}),
    [](const ::testing::TestParamInfo<ScreenShape>& row) { return std::string(row.param.name); });

// Leaving the game while the panel counts must not lose a new best: the phone may end the game then.
struct LeaveCase {
    const char* name;
    int storedHighScore;
    // Frames after the panel began to come in; its count-up begins at 30.
    int leaveAt;
    bool quit;
    int expectedBest;
    friend void PrintTo(const LeaveCase& row, std::ostream* out) { *out << row.name; }
};

class GameOverPanelLeave : public LostGame, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(GameOverPanelLeave, StoresANewBestAtOnceAndCountsOnAsBefore) {
    const LeaveCase& c = GetParam();
    LoseWith(c.storedHighScore);
    w.Frames(c.leaveAt);
    ASSERT_EQ(Panel().textHiScore->text, std::to_string(c.storedHighScore));
    if (c.quit) {
        w.session.world.Quit();
    } else {
        w.session.world.SetFocus(false);
    }
    EXPECT_EQ(StoredHighScore(), c.expectedBest);
    EXPECT_EQ(WrittenHighScore(), c.expectedBest);

    if (!c.quit) {
        w.session.world.SetFocus(true);
    }
    ASSERT_TRUE(w.RunUntil(PlayButtonShown));
    EXPECT_EQ(StoredHighScore(), std::max(c.storedHighScore, kFinalScore));
    EXPECT_EQ(Panel().textScore->text, "100");
    EXPECT_EQ(Panel().textHiScore->text, std::to_string(std::max(c.storedHighScore, kFinalScore)));
}

INSTANTIATE_TEST_SUITE_P(
    GameOverPanel, GameOverPanelLeave,
    ::testing::Values(LeaveCase{"FocusLostDuringTheCount", 60, 30 + 36, false, kFinalScore},
                      LeaveCase{"QuitDuringTheCount", 60, 30 + 36, true, kFinalScore},
                      LeaveCase{"FocusLostWhileThePanelComesIn", 60, 10, false, kFinalScore},
                      LeaveCase{"QuitWhileThePanelComesIn", 60, 10, true, kFinalScore},
                      LeaveCase{"FocusLostWithoutANewBest", 150, 30 + 36, false, 150},
                      LeaveCase{"QuitWithoutANewBest", 150, 30 + 36, true, 150}),
    [](const ::testing::TestParamInfo<LeaveCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace octo

namespace octo {
namespace {

// A game killed between its game over and its panel keeps its new best: the panel may come late,
// after an ad, or never.
TEST_F(LostGame, ANewBestIsWrittenAtTheGameOverBeforeThePanelComes) {
    Player::HighScore(Prefs(), 60);
    w.StartGame();
    w.Place(0, {0, 0});
    ASSERT_TRUE(w.RunUntil([this] { return w.Game().isLose; }));
    EXPECT_FALSE(At(UIController::kGameOverPanel).Object().ActiveSelf());
    EXPECT_EQ(WrittenHighScore(), kFinalScore);
}

}  // namespace
}  // namespace octo
