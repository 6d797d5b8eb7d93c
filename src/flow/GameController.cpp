#include "flow/GameController.h"

#include <algorithm>
#include <string>

#include "ads/GAdsManager.h"
#include "audio/AudioManager.h"
#include "flow/Player.h"
#include "flow/TutorialManager.h"
#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "pieces/PreviewBoard.h"
#include "pieces/Theme.h"
#include "platform/core/World.h"
#include "presentation/FXManager.h"
#include "presentation/InputModule.h"
#include "presentation/UIController.h"
#include "rules/BoardController.h"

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

void GameController::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        return;
    }
    if (selectedBlock != nullptr) {
        selectedBlock->LetGo();
    }
    if (Score + PendingPoints() > 0) {
        SaveGame();
    }
}

void GameController::GamePlaySetup() {
    core = std::make_unique<Core>(*BoardController::board);
    isFirst = Player::isFirst(GetWorld().Prefs());
    GameStart();
}

void GameController::GameStart() {
    PrefsStore& prefs = GetWorld().Prefs();
    EndTurns();
    isLose = false;
    starting_ = true;
    UIController::ui->UIGameStart();
    InputModule::SetInputReceiver(this);
    Combo = 1;
    Score = Player::Score(prefs);
    Player::Score(prefs, 0);
    SetScore(0, false, kWhite, false);
    spawner->patternSize = 6;
    spawner->DisalbeSelect(false);
    // Ask for a rating only once adverts are known to arrive, while the player has not rated, and
    // after more than five games ended.
    if (GAdsManager::isActiveNetwork && !Player::isRate(prefs) && Player::LoseCount(prefs) > 5) {
        UIController::ui->ShowRatePopup(false);
    }
}

void GameController::StartDrawBlock() {
    PrefsStore& prefs = GetWorld().Prefs();
    starting_ = false;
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
        GetWorld().Tweens().DelayedCall(&Object(), 0.3f, [] { AudioManager::PlayOneShot(8); });
    }
    const bool trayEmpty = std::all_of(spawner->blockParents.begin(), spawner->blockParents.end(),
                                       [](const Block* block) { return block->cells.empty(); });
    if (trayEmpty) {
        spawner->DrawPatternBlock();
    }
    Player::ClearSaveBlock(prefs);
    Player::ClearSaveBoard(prefs);
    // A resumed position shows its grey pieces again, and one with no move left ends.
    if (resumed) {
        GameOverCheck();
    }
}

void GameController::Restart() {
    if (tutorial != nullptr || restarting_ || starting_ || isLose) {
        return;
    }
    PrefsStore& prefs = GetWorld().Prefs();
    EndTurns();
    Player::LoseCount(prefs, Player::LoseCount(prefs) + 1);
    restartCount -= 1;
    loseOrRestart += 1;
    Score = 0;
    Combo = 1;
    Player::Score(prefs, 0);
    SetScore(0, false, kWhite, false);
    InputModule::SetInputReceiver(nullptr);
    restarting_ = true;
    spawner->RestartBlock();
    UIController::ui->UIRestart();
    BoardController::board->ResetBoard();
    if (restartCount == 0) {
        restartCount = 3;
        ShowFullAds();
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
    Player::ClearSaveBlock(prefs);
    Player::ClearSaveBoard(prefs);
    Player::Score(prefs, 0);
    Player::LoseCount(prefs, Player::LoseCount(prefs) + 1);
    loseOrRestart += 1;
    InputModule::SetInputReceiver(nullptr);
    spawner->DisalbeSelect(true);
    AudioManager::PlayOneShot(3);
    const std::uint64_t game = game_;
    GetWorld().Tweens().DelayedCall(&Object(), 0.4f, [this, game] {
        if (game == game_) {
            BoardController::board->AnimateGameOver();
        }
    });
    ShowFullAds();
}

void GameController::ShowFullAds() {
    if (GAdsManager::Ads != nullptr) {
        GAdsManager::Ads->ShowFullAds();
    }
}

void GameController::OnApplicationQuit() {
    if (GAdsManager::Ads != nullptr) {
        GAdsManager::Ads->LogQuit(loseOrRestart, Score, Player::HighScore(GetWorld().Prefs()));
    }
}

void GameController::Policy() {
    if (GAdsManager::Ads != nullptr) {
        GAdsManager::Ads->Policy();
    }
}

void GameController::GameOverCheck() {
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
    // Checked again at the end: a clear still to come may have made room.
    const std::uint64_t game = game_;
    GetWorld().Tweens().DelayedCall(&Object(), 0.4f, [this, game] {
        if (game == game_ && !isLose && turns_.empty() && !BlockMoveableCheck()) {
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
        if (core->MoveableScan(*block)) {
            block->SetColorBack();
        } else {
            block->SetGray();
        }
        allEmpty = false;
    }
    return !core->moveables.empty() || allEmpty;
}

void GameController::ClearSpawner() {
    spawner->ResetSelectArea();
}

void GameController::SaveGame() {
    if (isLose) {
        return;
    }
    PrefsStore& prefs = GetWorld().Prefs();
    // While a game starts, the stored board and tray are still the ones it is about to restore.
    if (!starting_) {
        Player::SaveBoard(prefs, BoardTextAfterPendingClears());
        Player::SaveBlock(prefs, spawner->blockParents, spawner->patternSize);
    }
    Player::Score(prefs, Score + PendingPoints());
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
    cacheMatchResult.insert(cacheMatchResult.end(), core->matchResults.begin(), core->matchResults.end());
    if (selectedBlock->isMatchCheck || !selectedBlock->isOnboard()) {
        CancelUpdateMatchColor();
        core->matchResults.clear();
        return;
    }
    selectedBlock->isMatchCheck = true;
    core->MatchCheck(selectedBlock->cells);
    if (core->matchResults.empty()) {
        selectedBlock->isMatch = false;
        CancelUpdateMatchColor();
        Combo = 1;
        return;
    }
    Combo += 1;
    selectedBlock->isMatch = true;
    CheckSameResultToCancel();
    UpdateMatchColor(selectedBlock->GetBlockColor());
}

void GameController::OnMouseUp(Vector3 /*position*/, MouseState /*mousestate*/) {
    cacheMatchResult.insert(cacheMatchResult.end(), core->matchResults.begin(), core->matchResults.end());
    ReleaseHighlights();
    selectedBlock = nullptr;
    PreviewBoard::preview->EndPreview();
}

void GameController::BackPress() {}

void GameController::SetSelected(Block* block) {
    selectedBlock = block;
    PreviewBoard::preview->SetPreview(*block);
}

void GameController::ReleaseSelection() {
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

void GameController::SetBlockToBoardDone(int cellcount, BlockColor color) {
    const int points = 2 * cellcount;
    const Color display = Theme::theme->GetCellColor(color).ToColor();
    const std::uint64_t id = nextTurn_++;
    // The drop keeps its own results: another piece may be picked and moved before they clear.
    turns_.push_back({id, TakeResultList(), points});
    turns_.back().results.assign(core->matchResults.begin(), core->matchResults.end());
    TweenService& tweens = GetWorld().Tweens();
    tweens.DelayedCall(&Object(), 0.2f, [this, id, color] { ProcessResult(id, color); });
    const std::uint64_t game = game_;
    tweens.DelayedCall(&Object(), 0.2f, [this, id, game, points, display] {
        if (game != game_) {
            return;
        }
        if (PendingTurn* turn = FindTurn(id)) {
            turn->placementCounted = true;
        }
        SetScore(points, true, display, false);
    });
}

void GameController::ProcessResult(std::uint64_t id, BlockColor color) {
    PendingTurn* turn = FindTurn(id);
    if (turn == nullptr) {
        return;
    }
    if (turn->results.empty()) {
        FinishTurn(id);
        return;
    }
    turn->clearPoints = BoardController::ClearScore(Combo, static_cast<int>(turn->results.size()));
    BoardController::board->ProcessResult(turn->results, Combo, color);
    Combo += 1;
    GetWorld().Tweens().DelayedCall(&Object(), 0.3f, [this, id] {
        if (FindTurn(id) != nullptr) {
            FinishTurn(id);
        }
    });
}

GameController::PendingTurn* GameController::FindTurn(std::uint64_t id) {
    auto found =
        std::find_if(turns_.begin(), turns_.end(), [id](const PendingTurn& t) { return t.id == id; });
    return found == turns_.end() ? nullptr : &*found;
}

// The turn's game-over check; a later drop still waiting for its clear runs its own instead.
void GameController::FinishTurn(std::uint64_t id) {
    ForgetTurns([id](const PendingTurn& t) { return t.id == id; });
    if (turns_.empty()) {
        GameOverCheck();
    }
}

void GameController::EndTurns() {
    game_ += 1;
    ForgetTurns([](const PendingTurn&) { return true; });
}

// Finished turns hand their result lists back, so that a drop allocates nothing once play has warmed up.
std::vector<MatchResult> GameController::TakeResultList() {
    if (spareResults_.empty()) {
        return {};
    }
    std::vector<MatchResult> list = std::move(spareResults_.back());
    spareResults_.pop_back();
    list.clear();
    return list;
}

template <class Done>
void GameController::ForgetTurns(Done done) {
    for (PendingTurn& turn : turns_) {
        if (done(turn)) {
            spareResults_.push_back(std::move(turn.results));
        }
    }
    std::erase_if(turns_, [&done](const PendingTurn& t) { return done(t); });
}

int GameController::PendingPoints() const {
    int points = 0;
    for (const PendingTurn& turn : turns_) {
        points += turn.placementCounted ? 0 : turn.placementPoints;
        if (!turn.results.empty()) {
            points += turn.clearPoints >= 0
                          ? turn.clearPoints
                          : BoardController::ClearScore(Combo, static_cast<int>(turn.results.size()));
        }
    }
    return points;
}

std::string GameController::BoardTextAfterPendingClears() const {
    const BoardController& board = *BoardController::board;
    const Vector2Int size = board.BoardSize();
    std::string text = Player::BoardText(board.Cells, size);
    for (const PendingTurn& turn : turns_) {
        if (turn.clearPoints >= 0) {
            continue;  // Its lines have already left the board.
        }
        for (const MatchResult& line : turn.results) {
            for (int i = 0; i < (line.result == Result::Row ? size.x : size.y); ++i) {
                const int x = line.result == Result::Row ? i : line.coordinate.x;
                const int y = line.result == Result::Row ? line.coordinate.y : i;
                text[static_cast<std::size_t>(x + y * size.x)] = '0';
            }
        }
    }
    return text;
}

void GameController::SetScore(int value, bool isRaise, Color color, bool isToast) {
    const int old = Score;
    Score = old + value;
    UIController::ui->SetScoreText(old, value, isRaise);
    if (isToast) {
        FXManager::manager->PushScoreToast(std::to_string(value), color);
    }
}

bool GameController::TutAreaCheck(Vector2Int cell) const {
    return tutorial == nullptr || tutorial->BlockMatchArea(cell);
}

}  // namespace octo
