#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/Autoplay.h"
#include "flow/DailyRequest.h"
#include "flow/GameController.h"
#include "flow/PlayKit.h"
#include "platform/core/SceneObject.h"
#include "platform/system/ShareSheet.h"
#include "platform/ui/UiText.h"
#include "presentation/GameOver.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

bool PlayButtonShown() {
    return UIController::ui->UIObjects[UIController::kPlayButton]->Object().ActiveInHierarchy();
}

GameOver& Panel() {
    return *UIController::ui->UIObjects[UIController::kGameOverPanel]->Object().GetComponent<GameOver>();
}

// Plays the bot's moves until no piece fits, then waits for the panel's play button.
void PlayToTheEnd(test::GameWorld& w) {
    while (!w.Game().isLose) {
        w.WaitForPlay();
        const Autoplay::Move best = Autoplay::Choose();
        if (best.slot < 0) {
            w.Seconds(2);
            continue;
        }
        w.Place(best.slot, best.square);
    }
    ASSERT_TRUE(w.RunUntil(PlayButtonShown, 20));
}

TEST(ShareButton, SharesTheFinishedGamesReplayWithItsScore) {
    test::GameWorld w(11);
    w.StartGame();
    PlayToTheEnd(w);
    const int score = w.Board().model.score;
    ASSERT_GT(score, 0);
    ASSERT_TRUE(Panel().shareButton->ActiveInHierarchy());
    ASSERT_TRUE(w.touch.Tap("share button"));
    const std::vector<ShareSheet::Shared>& shared = w.session.world.Service<ShareSheet>().Recorded();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].message, GameOver::ShareText(score, ""));
    std::string error;
    const std::optional<Replay> replay = Replay::Parse(shared[0].record, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->score, score);
    EXPECT_EQ(replay->seed, 11u);
    EXPECT_EQ(*replay, *w.Game().finishedGame);
}

// A daily game's line names its day, as the players who share that day's game compare it.
TEST(ShareButton, NamesTheDayOfADailyGame) {
    test::GameWorld w(11);
    w.session.world.Service<DailyRequest>().day = "2027-01-01";
    w.StartGame();
    PlayToTheEnd(w);
    ASSERT_TRUE(w.touch.Tap("share button"));
    const std::vector<ShareSheet::Shared>& shared = w.session.world.Service<ShareSheet>().Recorded();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].message, GameOver::ShareText(w.Board().model.score, "2027-01-01"));
}

// Where the platform does not tell the player itself (the window copies the line), the control's label
// says what came of it for a moment, then reads Share again; a second tap starts the moment afresh.
TEST(ShareButton, SaysWhatCameOfTheShareOnItsLabelForAMoment) {
    test::GameWorld w(11);
    w.session.world.Service<ShareSheet>().SetWay(
        [](const ShareSheet::Shared&) { return std::string("Copied"); });
    w.StartGame();
    PlayToTheEnd(w);
    const UiText& label = *Panel().shareButton->GetComponent<UiText>();
    ASSERT_EQ(label.text, "Share");
    ASSERT_TRUE(w.touch.Tap("share button"));
    w.Frames(1);
    EXPECT_EQ(label.text, "Copied");
    w.Seconds(1.5f);
    ASSERT_TRUE(w.touch.Tap("share button"));
    w.Seconds(1.5f);
    EXPECT_EQ(label.text, "Copied");
    w.Seconds(1);
    EXPECT_EQ(label.text, "Share");
}

// A resumed game has no replay: the panel offers nothing to share rather than another game's.
TEST(ShareButton, IsNotOfferedAfterAResumedGame) {
    test::GameWorld w(1, test::SavedGame(98, test::kCheckerboard, test::kCubeAndDomino));
    w.StartGame();
    w.Place(0, {0, 0});
    ASSERT_TRUE(w.RunUntil(PlayButtonShown, 20));
    EXPECT_FALSE(Panel().shareButton->ActiveInHierarchy());
    w.touch.Tap("share button");
    EXPECT_TRUE(w.session.world.Service<ShareSheet>().Recorded().empty());
}

struct Text {
    int score;
    const char* daily;
    const char* shared;
    friend void PrintTo(const Text& row, std::ostream* out) { *out << row.shared; }
};

class ShareText : public ::testing::TestWithParam<Text> {};

TEST_P(ShareText, GroupsTheScoresThousandsAndNamesADailyGamesDate) {
    EXPECT_EQ(GameOver::ShareText(GetParam().score, GetParam().daily), GetParam().shared);
}

INSTANTIATE_TEST_SUITE_P(GameOver, ShareText,
                         ::testing::Values(Text{0, "", "octoblock: 0"}, Text{999, "", "octoblock: 999"},
                                           Text{1000, "", "octoblock: 1,000"},
                                           Text{3420, "", "octoblock: 3,420"},
                                           Text{123456, "", "octoblock: 123,456"},
                                           Text{1234567, "", "octoblock: 1,234,567"},
                                           Text{3420, "2027-01-01", "octoblock daily 2027-01-01: 3,420"}));

}  // namespace
}  // namespace octo
