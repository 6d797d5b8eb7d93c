#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/ReplayPlayer.h"
#include "flow/DailyRecord.h"
#include "flow/DailyRequest.h"
#include "flow/PlayKit.h"
#include "flow/Player.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Text3D.h"
#include "platform/system/LocalClock.h"
#include "presentation/GameOver.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"
#include "rules/DailyGame.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using namespace std::chrono;
using test::GameWorld;

constexpr const char* kDay = "2027-01-01";
// As `octoblock --headless --daily 2027-01-01` shows it on a fresh install, and the page's test expects.
constexpr const char* kFirstTray = "3,1,0,0,0,1,1,2,2,6|3,0,0,0,1,0,2,1,3,5|3,1,0,0,0,1,1,2,2,6|";

LocalDateTime At(const char* day, hours hour) {
    return LocalDateTime{local_days{DailyGame::ParseDate(day)->time_since_epoch()}} + hour;
}

// The bot plays one whole game of the run.
void BotGame(GameWorld& w) {
    std::ostringstream out;
    std::ostringstream err;
    Autoplay bot(w.session, out, err);
    ASSERT_TRUE(bot.Play(1)) << err.str();
}

// The daily game of kDay, played by the bot to its end in a run of its own.
Replay DailyOnAFreshInstall(std::uint64_t runSeed) {
    GameWorld w(runSeed, "{}");
    w.session.world.Service<DailyRequest>().day = kDay;
    w.session.Start();
    w.Seconds(5);
    BotGame(w);
    return w.Game().recorder.Game();
}

TEST(DailyGame, TwoFreshInstallsPlayTheSameGamePieceForPieceWithoutTheTutorial) {
    const Replay first = DailyOnAFreshInstall(1);
    const Replay second = DailyOnAFreshInstall(987654321);
    EXPECT_EQ(first.daily, kDay);
    EXPECT_EQ(first.seed, DailyGame::Seed(*DailyGame::ParseDate(kDay)));
    EXPECT_EQ(first.rate, 6);
    ASSERT_GT(first.draws.size(), 3u);
    EXPECT_EQ(first.draws, second.draws);
    EXPECT_EQ(first.score, second.score);
}

// The games before it flip, turn and colour the shapes and widen the tray's range; the panel's Daily
// still starts the day's game as a fresh install has it.
TEST(DailyGame, TheDailyControlAfterOtherGamesStartsTheSameGameAsAFreshInstall) {
    GameWorld w(5, "{}");
    w.session.world.Service<LocalClock>().StartAt(At(kDay, hours{9}));
    w.session.Start();
    w.Seconds(5);
    BotGame(w);
    BotGame(w);
    ASSERT_TRUE(w.RunUntil(
        [] { return UIController::ui->UIObjects[UIController::kPlayButton]->Object().ActiveInHierarchy(); }));
    w.Seconds(1);
    ASSERT_TRUE(w.touch.Tap("daily button"));
    w.WaitForPlay();
    EXPECT_EQ(w.Game().daily, kDay);
    EXPECT_TRUE(UIController::ui->dailyTitle->ActiveInHierarchy());
    EXPECT_EQ(UIController::ui->dailyDate->text, kDay);
    EXPECT_EQ(w.Game().recorder.Game().rate, 6);
    const Replay game = w.Game().recorder.Game();
    ASSERT_EQ(game.draws.size(), 3u);
    // The pieces as they lie, flipped and turned: the first tray a fresh install shows for the day.
    EXPECT_EQ(Player::TrayText(w.Tray().blockParents), kFirstTray);
    // Made after this run's look: the game controller is the newest world's.
    const Replay fresh = DailyOnAFreshInstall(1);
    EXPECT_EQ(std::vector<Replay::Draw>(fresh.draws.begin(), fresh.draws.begin() + 3), game.draws);
    EXPECT_EQ(game.list, fresh.list);
}

TEST(DailyGame, ARecordedDailyGamePlaysBackAndChecks) {
    const Replay recorded = DailyOnAFreshInstall(3);
    const std::string text = recorded.Write();
    ASSERT_NE(text.find("\ndaily 2027-01-01\n"), std::string::npos);
    std::string error;
    const Replay read = *Replay::Parse(text, error);
    GameWorld w(read.seed);
    w.session.Start();
    ReplayPlayer player(w.session, read);
    ReplayPlayer::Status status = player.StepFrame();
    for (int frame = 0; frame < 60 * 60 * 10 && status == ReplayPlayer::Status::Playing; ++frame) {
        w.Frames(1);
        status = player.StepFrame();
    }
    EXPECT_EQ(status, ReplayPlayer::Status::Matched) << player.Difference();
    EXPECT_EQ(player.Score(), recorded.score);
    EXPECT_EQ(w.Game().daily, kDay);
}

// An interrupted daily game is stored with its day, and comes back as that day's the morning after.
TEST(DailyGame, AnInterruptedDailyGameResumesAfterMidnightAsThatDaysGame) {
    GameWorld before(1);
    before.session.world.Service<LocalClock>().StartAt(At(kDay, hours{23}) + minutes{59});
    before.session.world.Service<DailyRequest>().day = "";
    before.StartGame();
    ASSERT_EQ(before.Game().daily, kDay);
    before.Place(1, {3, 3});
    // Past midnight while it is played.
    before.Seconds(60);
    ASSERT_GT(before.Game().Score, 0);
    EXPECT_EQ(before.session.world.Service<LocalClock>().UtcToday(), *DailyGame::ParseDate("2027-01-02"));
    before.session.world.SetFocus(false);
    before.Frames(1);
    const std::string stored = before.Written().value();

    GameWorld after(2, stored);
    after.session.world.Service<LocalClock>().StartAt(At("2027-01-02", hours{8}));
    after.StartGame();
    EXPECT_EQ(after.Game().daily, kDay);
    EXPECT_EQ(after.Game().Score, before.Game().Score);
    EXPECT_EQ(UIController::ui->dailyDate->text, kDay);
    EXPECT_TRUE(UIController::ui->dailyTitle->ActiveInHierarchy());
}

// The resumed daily game's last move ends it: the day's best is its score, shown beside the best.
TEST(DailyGame, TheGameOverKeepsTheDaysBestAndThePanelShowsItBesideTheBest) {
    nlohmann::json stored =
        nlohmann::json::parse(test::SavedGame(98, test::kCheckerboard, test::kCubeAndDomino));
    stored["strings"]["save-daily-"] = kDay;
    stored["ints"]["hiscore-"] = 500;
    stored["daily"] = {{kDay, 40}, {"2026-12-31", 70}};
    GameWorld w(1, stored.dump());
    w.session.world.Service<LocalClock>().StartAt(At("2027-01-02", hours{8}));
    w.StartGame();
    ASSERT_EQ(w.Game().daily, kDay);
    w.Place(0, {0, 0});
    ASSERT_TRUE(w.RunUntil(
        [] { return UIController::ui->UIObjects[UIController::kPlayButton]->Object().ActiveInHierarchy(); }));
    const GameOver& panel =
        *UIController::ui->UIObjects[UIController::kGameOverPanel]->Object().GetComponent<GameOver>();
    EXPECT_TRUE(panel.dailyBest->ActiveInHierarchy());
    EXPECT_EQ(panel.textDailyBest->text, "100");
    EXPECT_EQ(panel.textHiScore->text, "500");
    EXPECT_LT(panel.textHiScore->Object().Position().x, panel.textDailyBest->Object().Position().x);
    const nlohmann::json written = nlohmann::json::parse(w.Written().value());
    EXPECT_EQ(written["daily"], nlohmann::json({{kDay, 100}, {"2026-12-31", 70}}));
    EXPECT_FALSE(written["strings"].contains("save-daily-"));
}

PrefsStore StoreOf(const std::string& text, MemoryPrefsStorage*& storage) {
    auto memory = std::make_unique<MemoryPrefsStorage>(text);
    storage = memory.get();
    return PrefsStore(std::move(memory));
}

// Each day keeps its own best; a value the group cannot hold, a key given twice or a key that is no
// day costs only itself, and the rest of the file is read as ever.
TEST(DailyRecord, KeepsEachDaysBestAndDamageCostsOnlyItsEntry) {
    MemoryPrefsStorage* storage = nullptr;
    PrefsStore store = StoreOf(R"({"ints":{"hiscore-":7},"daily":{"2027-01-01":500,"2027-01-02":"x",)"
                               R"("2026-12-31":1e400,"2026-12-30":-4,"2026-12-29":1.5,"soon":3,)"
                               R"("2026-12-28":20,"2026-12-28":30,"2026-12-27":80}})",
                               storage);
    EXPECT_EQ(store.GetInt("hiscore-"), 7);
    EXPECT_EQ(DailyRecord::Best(store, "2027-01-01"), 500);
    EXPECT_EQ(DailyRecord::Best(store, "2026-12-27"), 80);
    for (const char* damaged : {"2027-01-02", "2026-12-31", "2026-12-30", "2026-12-29", "2026-12-28"}) {
        EXPECT_EQ(DailyRecord::Best(store, damaged), 0) << damaged;
    }
    EXPECT_FALSE(storage->AsideTexts().empty());
    const sys_days today = *DailyGame::ParseDate("2027-01-02");
    DailyRecord::Keep(store, "2027-01-02", 300, today);
    DailyRecord::Keep(store, "2027-01-01", 200, today);
    DailyRecord::Keep(store, "2027-01-02", 250, today);
    EXPECT_EQ(DailyRecord::Best(store, "2027-01-02"), 300);
    EXPECT_EQ(DailyRecord::Best(store, "2027-01-01"), 500);
    const nlohmann::json saved = nlohmann::json::parse(store.Serialize());
    EXPECT_EQ(saved["daily"], nlohmann::json({{"2027-01-01", 500}, {"2027-01-02", 300}, {"2026-12-27", 80}}));
    EXPECT_EQ(saved["ints"]["hiscore-"], 7);
}

struct Span {
    const char* name;
    const char* today;
    const char* played;
    const char* oldestKept;
    const char* newestKept;
};

class DailyRecordSpan : public testing::TestWithParam<Span> {};

// Days from 2026-11-20 to 2027-01-20 are stored; a game's best keeps the 30 days up to the later of
// the clock's day and its own.
TEST_P(DailyRecordSpan, KeepsOnlyTheLastThirtyDays) {
    PrefsStore store = PrefsStore::InMemory();
    PrefsStore::IntGroup stored;
    for (sys_days day = *DailyGame::ParseDate("2026-11-20"); day <= *DailyGame::ParseDate("2027-01-20");
         day += days{1}) {
        stored.emplace(DailyGame::DateText(day), 10);
    }
    store.SetGroup(DailyRecord::kGroup, stored);
    DailyRecord::Keep(store, GetParam().played, 50, *DailyGame::ParseDate(GetParam().today));
    const PrefsStore::IntGroup& kept = store.Group(DailyRecord::kGroup);
    ASSERT_EQ(kept.size(), 30u);
    EXPECT_EQ(kept.begin()->first, GetParam().oldestKept);
    EXPECT_EQ(kept.rbegin()->first, GetParam().newestKept);
    EXPECT_EQ(kept.at(GetParam().played), 50);
}

INSTANTIATE_TEST_SUITE_P(
    Days, DailyRecordSpan,
    testing::Values(Span{"Today", "2027-01-10", "2027-01-10", "2026-12-12", "2027-01-10"},
                    Span{"ResumedAfterMidnight", "2027-01-11", "2027-01-10", "2026-12-13", "2027-01-11"},
                    Span{"ClockSetBack", "2027-01-01", "2027-01-10", "2026-12-12", "2027-01-10"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace octo
