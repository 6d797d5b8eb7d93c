#include "flow/GameController.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "audio/AudioManager.h"
#include "audio/Sounds.h"
#include "audio/Vibrations.h"
#include "flow/DailyRecord.h"
#include "flow/DailyRequest.h"
#include "flow/InputModule.h"
#include "flow/Player.h"
#include "flow/ReplayShelf.h"
#include "flow/TutorialManager.h"
#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "pieces/Cell.h"
#include "pieces/FXManager.h"
#include "pieces/PreviewBoard.h"
#include "pieces/Theme.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/system/LocalClock.h"
#include "platform/system/StorageWriter.h"
#include "rules/BoardModel.h"
#include "rules/DailyGame.h"
#include "rules/Score.h"

namespace octo {
namespace {

constexpr Color kWhite{1, 1, 1, 1};

}  // namespace

GameController* GameController::controller = nullptr;

void GameController::OnDestroy() {
    if (controller == this) {
        controller = nullptr;
    }
}

int& GameController::Combo() const {
    return Model().combo;
}

BoardModel& GameController::Model() const {
    return BoardController::board->model;
}

void GameController::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        return;
    }
    if (selectedBlock != nullptr) {
        selectedBlock->LetGo();
    }
    SaveInterruptedGame();
}

void GameController::Update() {
    if (turnToSave_ && IsSettled()) {
        turnToSave_ = false;
        SaveGame();
    }
}

void GameController::SaveInterruptedGame() {
    if (Model().score > 0) {
        SaveGame();
    }
}

void GameController::GamePlaySetup() {
    core = std::make_unique<Core>(Model());
    Player::KeepNumbersInRange(GetWorld().Prefs());
    isFirst = Player::isFirst(GetWorld().Prefs());
    GameStart();
}

void GameController::GameStart() {
    PrefsStore& prefs = GetWorld().Prefs();
    isLose = false;
    starting_ = true;
    gameStarting.Invoke();
    InputModule::SetInputReceiver(this);
    Combo() = 1;
    Score = Player::Score(prefs);
    if (std::optional<std::string> asked =
            std::exchange(GetWorld().Service<DailyRequest>().day, std::nullopt)) {
        dailyDue_ = asked->empty() ? Today() : *asked;
    }
    // An interrupted game resumes as the game it was, of its own day whatever the clock says now; the
    // daily game asked for waits for the next start.
    daily = Score > 0 ? DailyRecord::SavedDay(prefs) : dailyDue_;
    dailyStarting.Invoke(daily);
    Model().score = Score;
    SetScore(0, false, kWhite, false);
    spawner->patternSize = 6;
    spawner->DisalbeSelect(false);
    // Ask for a rating only once adverts are known to arrive, while the player has not rated, and
    // after more than five games ended.
    if (isActiveNetwork && isActiveNetwork() && !Player::isRate(prefs) && Player::LoseCount(prefs) > 5) {
        ratingDue.Invoke();
    }
}

void GameController::DailyStart() {
    dailyDue_ = Today();
    GameStart();
}

std::string GameController::Today() const {
    return DailyGame::DateText(GetWorld().Service<LocalClock>().UtcToday());
}

void GameController::StartDrawBlock() {
    PrefsStore& prefs = GetWorld().Prefs();
    starting_ = false;
    // The daily game is the same for every player, a new one too: it has no tutorial, and the
    // tutorial is not offered after it.
    if (isFirst && !daily.empty() && Score == 0) {
        Player::isFirst(prefs, false);
        isFirst = false;
    }
    if (isFirst) {
        tutorial->SetEnabled(true);
        Player::isFirst(prefs, false);
        isFirst = false;
        return;
    }
    if (tutorial != nullptr) {
        tutorial->Destroy();
    }
    const bool resumed = Score > 0;
    if (resumed) {
        Player::LoadBoard(prefs, BoardController::board->BoardSize());
        Player::LoadBlock(prefs, *spawner);
        // The tray's own sound, as for a draw: it is no step of a turn.
        GetWorld().Tweens().DelayedCall(&spawner->Object(), 0.3f,
                                        [] { AudioManager::PlayOneShot(Sounds::kDraw); });
    }
    if (!resumed) {
        BeginRecordedGame();
    }
    const bool trayEmpty = std::all_of(spawner->blockParents.begin(), spawner->blockParents.end(),
                                       [](const Block* block) { return block->cells.empty(); });
    if (trayEmpty) {
        spawner->DrawPatternBlock();
    }
    // The store keeps a resumed game until the game over, so that a crash before its next turn
    // loses nothing; its tray may have been drawn just now.
    if (resumed) {
        SaveGame();
        // A resumed position shows its grey pieces again, and one with no move left ends.
        GameOverCheck();
    } else {
        ClearSavedGame();
    }
}

void GameController::Restart() {
    if (tutorial != nullptr || restarting_ || starting_ || isLose) {
        return;
    }
    PrefsStore& prefs = GetWorld().Prefs();
    // A piece the keys hold goes back to the tray first, and the game that ends records it so.
    if (selectedBlock != nullptr) {
        selectedBlock->LetGo();
    }
    // The points and checks still to come belong to the game that ends here.
    GetWorld().Tweens().CancelAll(Object());
    KeepRecordedGame();
    // A daily game restarts as the same day's game, from its start.
    dailyDue_ = daily;
    BeginRecordedGame();
    Player::LoseCount(prefs, Player::LoseCount(prefs) + 1);
    restartCount -= 1;
    loseOrRestart += 1;
    Score = 0;
    Combo() = 1;
    Model().score = 0;
    ClearSavedGame();
    SetScore(0, false, kWhite, false);
    InputModule::SetInputReceiver(nullptr);
    restarting_ = true;
    spawner->RestartBlock();
    restarting.Invoke();
    BoardController::board->ResetBoard();
    if (restartCount == 0) {
        restartCount = 3;
        fullAdDue.Invoke();
    }
}

void GameController::RestartDone() {
    restarting_ = false;
    InputModule::SetInputReceiver(this);
    spawner->DisalbeSelect(false);
}

void GameController::GameOver() {
    PrefsStore& prefs = GetWorld().Prefs();
    if (selectedBlock != nullptr) {
        selectedBlock->LetGo();
    }
    isLose = true;
    KeepRecordedGame();
    // A new best is kept at once: the panel that shows it may come only after an ad, or never.
    highScoreBefore = Player::HighScore(prefs);
    if (Model().score > highScoreBefore) {
        Player::HighScore(prefs, Model().score);
    }
    KeepDailyBest();
    ClearSavedGame();
    Player::LoseCount(prefs, Player::LoseCount(prefs) + 1);
    loseOrRestart += 1;
    InputModule::SetInputReceiver(nullptr);
    spawner->DisalbeSelect(true);
    AudioManager::PlayOneShot(Sounds::kLose);
    AudioManager::Vibrate(Vibrations::kLose);
    GetWorld().Tweens().DelayedCall(&Object(), 0.4f, [] { BoardController::board->AnimateGameOver(); });
    fullAdDue.Invoke();
}

// The run's first game draws from the run's seed, so that `--seed N` plays the game a replay of seed N
// shows; each later one from a seed of its own, so that a game replays without the games before it. A
// restart draws on from the range of shapes the game before it reached, and every game from the shapes
// as the draws before it flipped, turned and coloured them, so the replay keeps both too.
void GameController::BeginRecordedGame() {
    Random& random = GetWorld().GetRandom();
    const bool first = gamesBegun_++ == 0;
    daily = std::exchange(dailyDue_, std::string());
    if (!daily.empty()) {
        BeginDailyGame();
        return;
    }
    const std::uint64_t seed = first ? random.SeedInUse() : random.NextSeed();
    random.Seed(seed);
    if (first && openingRate) {
        spawner->patternSize = *openingRate;
    }
    if (first && openingList) {
        spawner->SetListState(*openingList);
    }
    recorder.Arm(seed, spawner->patternSize, spawner->ListState());
}

// Whatever came before in the run, the day's game draws from the day's seed, the opening range of
// shapes and every shape as authored, as on a fresh install.
void GameController::BeginDailyGame() {
    const std::uint64_t seed = DailyGame::Seed(*DailyGame::ParseDate(daily));
    GetWorld().GetRandom().Seed(seed);
    spawner->patternSize = Player::kDefaultRate;
    spawner->SetListState(std::vector<PatternState>(spawner->ListState().size()));
    recorder.Arm(seed, spawner->patternSize, spawner->ListState(), daily);
}

void GameController::KeepDailyBest() {
    if (!daily.empty()) {
        DailyRecord::Keep(GetWorld().Prefs(), daily, Model().score,
                          GetWorld().Service<LocalClock>().UtcToday());
    }
}

void GameController::KeepRecordedGame() {
    finishedGame = recorder.Finish(Model().score);
    if (finishedGame) {
        GetWorld().Service<ReplayShelf>().Keep(*finishedGame);
    }
}

void GameController::RecordDraw(const Replay::Draw& draw) {
    recorder.Draw(draw, GetWorld().Now());
}

void GameController::OnApplicationQuit() {
    SaveInterruptedGame();
    quitting.Invoke(loseOrRestart, Model().score, Player::HighScore(GetWorld().Prefs()));
}

void GameController::Policy() {
    policyAsked.Invoke();
}

// Each turn runs its own check; the model makes every one of them right whenever it runs, and the
// first that finds no move ends the game.
void GameController::GameOverCheck() {
    if (isLose) {
        return;
    }
    if (BlockMoveableCheck()) {
        DrawNewBlockAndCheck();
    } else {
        GameOver();
    }
}

void GameController::DrawNewBlockAndCheck() {
    if (tutorial != nullptr) {
        return;
    }
    if (!spawner->DrawNewBlockAndCheck() || BlockMoveableCheck()) {
        return;
    }
    // An earlier drop's check, still waiting for its clear, may end the game before this.
    GetWorld().Tweens().DelayedCall(&Object(), 0.4f, [this] {
        if (!isLose) {
            GameOver();
        }
    });
}

bool GameController::BlockMoveableCheck() {
    core->moveables.clear();
    bool allEmpty = true;
    for (Block* block : spawner->blockParents) {
        if (block->cells.empty()) {
            continue;
        }
        if (core->MoveableScan(block->pattern, block)) {
            block->SetColorBack();
        } else {
            block->SetGray();
        }
        allEmpty = false;
    }
    return !core->moveables.empty() || allEmpty;
}

void GameController::TestMoveableCheck() {
    Log::Info(BlockMoveableCheck() ? "True" : "False");
    for (const MoveableBlock& placement : core->moveables) {
        Log::Info(std::to_string(placement.block->cells.size()) + " - (" +
                  std::to_string(placement.coordinate.x) + ", " + std::to_string(placement.coordinate.y) +
                  ")");
    }
}

void GameController::ClearSpawner() {
    spawner->ResetSelectArea();
}

// The game stored before is on the disk before another is stored, so that a kill loses at most the turn
// under way. The writer has had a whole turn for it: only a run faster than the disk, as the bot's, waits.
void GameController::KeepTheLastGameStored() {
    GetWorld().Service<StorageWriter>().Wait();
}

void GameController::ClearSavedGame() {
    turnToSave_ = false;
    KeepTheLastGameStored();
    PrefsStore& prefs = GetWorld().Prefs();
    Player::ClearSaveBlock(prefs);
    Player::ClearSaveBoard(prefs);
    DailyRecord::SaveDay(prefs, "");
    Player::Score(prefs, 0);
}

void GameController::SaveGame() {
    if (isLose) {
        return;
    }
    KeepTheLastGameStored();
    PrefsStore& prefs = GetWorld().Prefs();
    // While a game starts, the stored board and tray are still the ones it is about to restore.
    if (!starting_) {
        Player::SaveBoard(prefs, Model());
        Player::SaveBlock(prefs, spawner->blockParents, spawner->patternSize);
    }
    DailyRecord::SaveDay(prefs, daily);
    Player::Score(prefs, Model().score);
}

void GameController::OnMouseDown(Vector3 /*position*/) {}

void GameController::OnMouse(Vector3 /*position*/, Vector2 delta, float /*dttime*/) {
    if (selectedBlock == nullptr) {
        return;
    }
    bool moved = false;
    selectedBlock->SelectedUpdate(delta, moved);
    if (!moved) {
        return;
    }
    const Vector2Int first = selectedBlock->cells[0]->coordinate;
    recorder.Square(Model().OnBoard(first) ? std::optional(first) : std::nullopt, GetWorld().Now());
    cacheMatchResult.insert(cacheMatchResult.end(), core->matchResults.begin(), core->matchResults.end());
    if (selectedBlock->isMatchCheck || !selectedBlock->isOnboard()) {
        CancelUpdateMatchColor();
        core->matchResults.clear();
        return;
    }
    selectedBlock->isMatchCheck = true;
    core->MatchCheck(HeldSquares());
    if (core->matchResults.empty()) {
        selectedBlock->isMatch = false;
        CancelUpdateMatchColor();
        Combo() = 1;
        return;
    }
    Combo() = NextCombo(Combo());
    selectedBlock->isMatch = true;
    CheckSameResultToCancel();
    UpdateMatchColor(selectedBlock->GetBlockColor());
}

const std::vector<Vector2Int>& GameController::HeldSquares() {
    heldSquares_.clear();
    for (const Cell* cell : selectedBlock->cells) {
        heldSquares_.push_back(cell->coordinate);
    }
    return heldSquares_;
}
void GameController::OnMouseUp(Vector3 /*position*/, MouseState /*mousestate*/) {
    if (selectedBlock != nullptr) {
        recorder.Release(GetWorld().Now());
    }
    cacheMatchResult.insert(cacheMatchResult.end(), core->matchResults.begin(), core->matchResults.end());
    ReleaseHighlights();
    selectedBlock = nullptr;
    PreviewBoard::preview->EndPreview();
}

void GameController::BackPress() {}

void GameController::SetSelected(Block* block) {
    const std::vector<Block*>& slots = spawner->blockParents;
    recorder.Pick(static_cast<int>(std::find(slots.begin(), slots.end(), block) - slots.begin()),
                  GetWorld().Now());
    selectedBlock = block;
    PreviewBoard::preview->SetPreview(*block);
}

void GameController::ReleaseSelection() {
    if (selectedBlock != nullptr) {
        recorder.Cancel(GetWorld().Now());
    }
    cacheMatchResult.insert(cacheMatchResult.end(), core->matchResults.begin(), core->matchResults.end());
    core->matchResults.clear();
    CancelUpdateMatchColor();
    selectedBlock = nullptr;
    PreviewBoard::preview->EndPreview();
}

void GameController::UpdateMatchColor(BlockColor color) {
    BoardController& board = *BoardController::board;
    for (MatchResult& result : core->matchResults) {
        if (result.result == Result::Row) {
            FXManager::manager->MatchHighlight(result, result.coordinate.y);
            board.UpdateMatchRowColor(result.coordinate.y, color);
        } else {
            FXManager::manager->MatchHighlight(result, result.coordinate.x);
            board.UpdateMatchColumnColor(result.coordinate.x, color);
        }
    }
}

void GameController::CheckSameResultToCancel() {
    for (const MatchResult& predicted : core->matchResults) {
        for (std::size_t j = cacheMatchResult.size(); j-- > 0;) {
            const MatchResult& shown = cacheMatchResult[j];
            if (shown.coordinate == predicted.coordinate && shown.result == predicted.result) {
                FXManager::manager->RoundFxGC(shown.fx);
                cacheMatchResult.erase(cacheMatchResult.begin() + static_cast<std::ptrdiff_t>(j));
            }
        }
    }
    CancelUpdateMatchColor();
}

void GameController::CancelUpdateMatchColor() {
    BoardController& board = *BoardController::board;
    for (const MatchResult& shown : cacheMatchResult) {
        FXManager::manager->RoundFxGC(shown.fx);
        if (shown.result == Result::Row) {
            board.CancelUpdateMatchRowColor(shown.coordinate.y);
        } else {
            board.CancelUpdateMatchColumnColor(shown.coordinate.x);
        }
    }
    cacheMatchResult.clear();
}

void GameController::ReleaseHighlights() {
    for (const MatchResult& shown : cacheMatchResult) {
        FXManager::manager->RoundFxGC(shown.fx);
    }
}

// The drop is the model's at once; its points, clear and check follow at the Parts' pace: the points
// and the check 0.2 s on, as the cubes finish sliding, and after a clear the check 0.3 s later.
void GameController::SetBlockToBoardDone([[maybe_unused]] int cellcount, BlockColor color) {
    BoardController& board = *BoardController::board;
    assert(static_cast<int>(board.landing.size()) == cellcount);
    const DropResult& drop = core->Drop(board.landing, color);
    board.landing.clear();
    turnToSave_ = true;
    ProcessResult(drop, color);
    const int points = drop.placementPoints;
    const Color display = Theme::theme->GetCellColor(color).ToColor();
    GetWorld().Tweens().DelayedCall(&Object(), 0.2f,
                                    [this, points, display] { SetScore(points, true, display, false); });
}

void GameController::ProcessResult(const DropResult& drop, BlockColor color) {
    TweenService& tweens = GetWorld().Tweens();
    // The cubes land as the check runs; a drop that clears lines is felt as its clear instead, which
    // comes at the same moment and would cut the landing short.
    if (drop.lines.empty()) {
        tweens.DelayedCall(&Object(), 0.2f, [this] {
            AudioManager::Vibrate(Vibrations::kLand);
            GameOverCheck();
        });
        return;
    }
    BoardController::board->ProcessResult(drop.lines, drop.combo, color, 0.2f);
    tweens.DelayedCall(&Object(), 0.5f, [this] { GameOverCheck(); });
}

bool GameController::IsSettled() const {
    return !starting_ && !restarting_ && Score == Model().score &&
           GetWorld().Tweens().RunningCount(Object()) == 0;
}

void GameController::SetScore(int value, bool isRaise, Color color, bool isToast) {
    const int old = Score;
    Score = AddPoints(old, value);
    scoreShown.Invoke(old, value, isRaise);
    if (isToast) {
        FXManager::manager->PushScoreToast(std::to_string(value), color);
    }
}

bool GameController::TutAreaCheck(Vector2Int cell) const {
    return tutorial == nullptr || tutorial->BlockMatchArea(cell);
}

}  // namespace octo
