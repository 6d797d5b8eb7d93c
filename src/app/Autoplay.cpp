#include "app/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/Session.h"
#include "app/TouchPath.h"
#include "flow/GameController.h"
#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "platform/ads/AdCover.h"
#include "platform/input/BoxCollider.h"
#include "presentation/InputModule.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"
#include "rules/BoardController.h"

namespace octo {
namespace {

constexpr float kTurnLimitSeconds = 120;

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

bool Autoplay::WaitUntil(bool (*ready)(), float limitSeconds) {
    const int frames = static_cast<int>(limitSeconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (ready()) {
            return true;
        }
        session_->frames->RunFrames(1);
    }
    return ready();
}

Autoplay::Move Autoplay::Choose() const {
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
                    best = {slot, x, y, lines};
                }
            }
        }
    }
    return best;
}

bool Autoplay::PlayGame(int number, double& score) {
    TouchPath touch(*session_);
    const std::int64_t startFrame = session_->world.FrameCount();
    int pieces = 0;
    int lines = 0;
    while (true) {
        if (!WaitUntil(&CanPickOrLost, kTurnLimitSeconds)) {
            return false;
        }
        if (Lost()) {
            break;
        }
        const Move move = Choose();
        if (move.slot < 0) {
            // Nothing fits for the bot's rules; the game's own check ends the game.
            session_->frames->RunFrames(1);
            continue;
        }
        touch.Pick(move.slot);
        touch.Drag({move.x, move.y});
        touch.Release();
        ++pieces;
        lines += move.lines;
    }
    score = GameController::controller->Score;
    const double seconds = static_cast<double>(session_->world.FrameCount() - startFrame) / 60.0;
    *out_ << "game " << number << ": score " << GameController::controller->Score << ", pieces " << pieces
          << ", lines " << lines << ", seconds " << static_cast<int>(seconds) << '\n';
    if (!WaitUntil(&PlayButtonShown, kTurnLimitSeconds)) {
        return false;
    }
    return true;
}

// A full-screen ad may cover the panel before or after the play control is tapped: the bot closes an
// interstitial as a player would and sits out a rewarded video, tapping play until a new game begins.
bool Autoplay::StartNextGame(TouchPath& touch) {
    const World& world = session_->world;
    for (int frame = 0; frame < static_cast<int>(kTurnLimitSeconds * 60) && Lost(); ++frame) {
        if (!touch.Tap(AdCover::kCloseName) && world.Find(AdCover::kName) == nullptr && PlayButtonShown()) {
            touch.Tap("play button");
        }
        session_->frames->RunFrames(1);
    }
    return !Lost();
}

bool Autoplay::Play(int games) {
    const auto wallStart = std::chrono::steady_clock::now();
    const std::int64_t frameStart = session_->world.FrameCount();
    double best = 0;
    double total = 0;
    TouchPath touch(*session_);
    for (int game = 1; game <= games; ++game) {
        double score = 0;
        if (!PlayGame(game, score)) {
            *out_ << "autoplay: the game stopped answering in game " << game << '\n';
            return false;
        }
        best = std::max(best, score);
        total += score;
        if (game < games && !StartNextGame(touch)) {
            *out_ << "autoplay: game " << game + 1 << " did not start\n";
            return false;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double simulated = static_cast<double>(session_->world.FrameCount() - frameStart) / 60.0;
    *out_ << "autoplay: " << games << " games, best " << best << ", mean " << total / games << ", simulated "
          << static_cast<long long>(simulated) << " s in " << wall << " s wall\n";
    return true;
}

}  // namespace octo
