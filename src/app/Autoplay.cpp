#include "app/Autoplay.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Session.h"
#include "flow/GameController.h"
#include "flow/InputModule.h"
#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "platform/ads/AdCover.h"
#include "platform/input/BoxCollider.h"
#include "platform/system/HeapInUse.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"

namespace octo {
namespace {

// Two minutes of the game's clock: counted in frames rather than wall time, so that a slow machine or
// a throttled browser tab gives the game as long as a fast one.
constexpr int kTurnLimitFrames = 120 * 60;
// A minute of the game's clock without a drop: far beyond any pause of a game that can be played (the
// tutorial's waits between its steps, a rewarded video of 10 s, the screens' slides), so that a game
// that cannot be, whose touches land nowhere, is given up instead of played for ever.
constexpr int kNoProgressFrames = 60 * 60;

// The board as the rules hold it: every drop changes it (a clear takes more than the drop put down),
// so while it stands still nothing is placed. The score would not do: at its highest it stops.
std::string BoardNow() {
    return BoardController::board != nullptr ? BoardController::board->model.Text() : std::string();
}

bool CanPick() {
    const GameController* game = GameController::controller;
    if (game == nullptr || game->isLose || game->selectedBlock != nullptr ||
        InputModule::instance == nullptr ||
        InputModule::instance->inputreceived != static_cast<const IInput*>(game) || !game->IsSettled()) {
        return false;
    }
    const std::vector<Block*>& slots = game->Spawner().blockParents;
    return std::any_of(slots.begin(), slots.end(),
                       [](const Block* b) { return !b->cells.empty() && b->PickBox->Enabled(); });
}

bool Lost() {
    return GameController::controller != nullptr && GameController::controller->isLose;
}

bool PlayButtonShown() {
    const UIController* ui = UIController::ui;
    if (ui == nullptr || !Lost()) {
        return false;
    }
    const UIObject& button = *ui->UIObjects[UIController::kPlayButton];
    return button.Object().ActiveInHierarchy() && button.isReady();
}

// The card takes every touch while it is up, from its slide in to the end of its slide out.
bool RateCardUp() {
    return UIController::ui != nullptr &&
           UIController::ui->UIObjects[UIController::kRatePopup]->Object().ActiveInHierarchy();
}

bool CanPickOrLost() {
    return CanPick() || Lost();
}

// The lines a piece would complete with its first cube on (x, y), or -1 when it does not fit there.
int LinesIfPlaced(const Block& block, int x, int y) {
    const BoardController& board = *BoardController::board;
    const GameController& game = *GameController::controller;
    const Vector2Int size = board.BoardSize();
    const Vector2Int offset = Vector2Int{x, y} - block.pattern.coordinates[0];
    std::vector<int> rows(static_cast<std::size_t>(size.y), 0);
    std::vector<int> columns(static_cast<std::size_t>(size.x), 0);
    for (Vector2Int c : block.pattern.coordinates) {
        const Vector2Int at = c + offset;
        if (!board.BlankCellCheck(at) || !game.TutAreaCheck(at)) {
            return -1;
        }
        ++rows[static_cast<std::size_t>(at.y)];
        ++columns[static_cast<std::size_t>(at.x)];
    }
    int lines = 0;
    for (int i = 0; i < size.y; ++i) {
        int filled = rows[static_cast<std::size_t>(i)];
        for (int j = 0; j < size.x && filled > 0; ++j) {
            filled += board.BlankCellCheck(j, i) ? 0 : 1;
        }
        lines += filled == size.x ? 1 : 0;
    }
    for (int j = 0; j < size.x; ++j) {
        int filled = columns[static_cast<std::size_t>(j)];
        for (int i = 0; i < size.y && filled > 0; ++i) {
            filled += board.BlankCellCheck(j, i) ? 0 : 1;
        }
        lines += filled == size.y ? 1 : 0;
    }
    return lines;
}

}  // namespace

Autoplay::Move Autoplay::Choose() {
    Move best;
    const std::vector<Block*>& slots = GameController::controller->Spawner().blockParents;
    const Vector2Int size = BoardController::board->BoardSize();
    for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot) {
        const Block& block = *slots[static_cast<std::size_t>(slot)];
        if (block.cells.empty() || !block.PickBox->Enabled()) {
            continue;
        }
        for (int x = 0; x < size.x; ++x) {
            for (int y = 0; y < size.y; ++y) {
                const int lines = LinesIfPlaced(block, x, y);
                if (lines > best.lines) {
                    best = {slot, {x, y}, lines};
                }
            }
        }
    }
    return best;
}

bool Autoplay::Play(int games) {
    Begin(games);
    Status status = StepFrame();
    for (; status == Status::Playing; status = StepFrame()) {
        session_->frames->RunFrames(1);
    }
    return status == Status::Finished;
}

void Autoplay::Begin(int games) {
    assert(games >= 1 && "the bot plays at least one game");
    wallStart_ = std::chrono::steady_clock::now();
    firstFrame_ = session_->world.FrameCount();
    games_ = games;
    game_ = 0;
    finished_ = 0;
    best_ = 0;
    total_ = 0;
    BeginGame();
}

Autoplay::Status Autoplay::StepFrame() {
    // Steps that neither touch nor wait lead straight to the next one, so that deciding costs no frame
    // and the bot touches on the same frames whoever runs them.
    while (step_ != Step::Done) {
        if (Advance()) {
            return Status::Playing;
        }
    }
    return status_;
}

bool Autoplay::Advance() {
    switch (step_) {
        case Step::WaitForTurn:
            if (Stalled()) {
                return GiveUp("game " + std::to_string(game_) + " made no progress in " +
                              std::to_string(kNoProgressFrames / 60) + " s of game time; giving up");
            }
            if (RateCardUp()) {
                return DeclineRating();
            }
            if (!CanPickOrLost()) {
                return KeepWaiting();
            }
            if (Lost()) {
                waited_ = 0;
                EndGame();
                step_ = Step::WaitForPanel;
                return false;
            }
            move_ = Choose();
            if (move_.slot < 0) {
                // Nothing fits for the bot's rules; the game's own check ends the game, and a game
                // that never does has stopped answering.
                return KeepWaiting();
            }
            waited_ = 0;
            step_ = Step::Drag;
            return touch_.Pick(move_.slot);
        case Step::Drag:
            step_ = Step::Release;
            return touch_.Drag(move_.square);
        case Step::Release:
            touch_.Release();
            ++pieces_;
            lines_ += move_.lines;
            step_ = Step::WaitForTurn;
            return true;
        case Step::WaitForPanel:
            if (!PlayButtonShown()) {
                return KeepWaiting();
            }
            waited_ = 0;
            PrintHeap();
            if (game_ == games_) {
                PrintSummary();
                return Stop(Status::Finished);
            }
            step_ = Step::StartNextGame;
            return false;
        case Step::StartNextGame:
            return TapToStart();
        case Step::ReleaseClose:
            touch_.Release();
            step_ = Step::WaitForTurn;
            return true;
        case Step::ReleaseTap:
            touch_.Release();
            step_ = Step::AfterTap;
            return true;
        case Step::AfterTap:
            // A round of tapping ends with a frame of its own, whether or not it tapped.
            ++waited_;
            step_ = Step::StartNextGame;
            return true;
        case Step::Done:
            break;
    }
    return false;
}

bool Autoplay::KeepWaiting() {
    if (waited_ >= kTurnLimitFrames) {
        return GiveUp("the game stopped answering in game " + std::to_string(game_));
    }
    ++waited_;
    return true;
}

bool Autoplay::Stalled() {
    const std::int64_t frame = session_->world.FrameCount();
    std::string board = BoardNow();
    if (board != progressBoard_) {
        progressBoard_ = std::move(board);
        progressFrame_ = frame;
    }
    return frame - progressFrame_ >= kNoProgressFrames;
}

bool Autoplay::Stop(Status status) {
    status_ = status;
    step_ = Step::Done;
    return false;
}

bool Autoplay::GiveUp(const std::string& problem) {
    *err_ << "autoplay: " << problem << '\n';
    PrintSummary(problem);
    return Stop(Status::Failed);
}

void Autoplay::BeginGame() {
    ++game_;
    gameFirstFrame_ = session_->world.FrameCount();
    progressBoard_ = BoardNow();
    progressFrame_ = gameFirstFrame_;
    pieces_ = 0;
    lines_ = 0;
    waited_ = 0;
    step_ = Step::WaitForTurn;
}

void Autoplay::EndGame() {
    const double score = GameController::controller->Score;
    ++finished_;
    best_ = std::max(best_, score);
    total_ += score;
    const double seconds = static_cast<double>(session_->world.FrameCount() - gameFirstFrame_) / 60.0;
    *out_ << "game " << game_ << ": score " << GameController::controller->Score << ", pieces " << pieces_
          << ", lines " << lines_ << ", seconds " << static_cast<int>(seconds) << '\n';
}

// The rate card asks at the start of some games: the bot closes it once it is in, as a player in a
// hurry would, and waits while it slides.
bool Autoplay::DeclineRating() {
    const std::optional<Vector2> close = touch_.TapPixel("rate close");
    if (!close || !UIController::ui->UIObjects[UIController::kRatePopup]->isReady()) {
        return KeepWaiting();
    }
    touch_.Press(*close);
    step_ = Step::ReleaseClose;
    return true;
}

// A full-screen ad may cover the panel before or after the play control is tapped: the bot closes an
// interstitial as a player would and sits out a rewarded video, tapping play until a new game begins.
bool Autoplay::TapToStart() {
    if (!Lost()) {
        BeginGame();
        return false;
    }
    if (waited_ >= kTurnLimitFrames) {
        return GiveUp("game " + std::to_string(game_ + 1) + " did not start");
    }
    std::optional<Vector2> pixel = touch_.TapPixel(AdCover::kCloseName);
    if (!pixel && session_->world.Find(AdCover::kName) == nullptr && PlayButtonShown()) {
        pixel = touch_.TapPixel("play button");
    }
    if (pixel) {
        touch_.Press(*pixel);
        step_ = Step::ReleaseTap;
    } else {
        ++waited_;
    }
    return true;
}

// Taken once the panel is up, when every game stands at the same point (over, its panel in, the next
// not begun), so that the figures of different games compare.
void Autoplay::PrintHeap() const {
    if (reportHeap_) {
        *out_ << "heap after game " << game_ << ": " << HeapBytesInUse() << " bytes\n";
    }
}

void Autoplay::PrintSummary(const std::string& problem) const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    const double simulated = static_cast<double>(session_->world.FrameCount() - firstFrame_) / 60.0;
    *out_ << "autoplay: ";
    if (finished_ != games_) {
        *out_ << finished_ << " of ";
    }
    *out_ << games_ << " games, best " << best_ << ", mean " << (finished_ > 0 ? total_ / finished_ : 0)
          << ", simulated " << static_cast<long long>(simulated) << " s in " << wall << " s wall";
    if (!problem.empty()) {
        *out_ << "; " << problem;
    }
    *out_ << '\n';
}

}  // namespace octo
