#include "app/ReplayPlayer.h"

#include <algorithm>
#include <utility>

#include "app/Session.h"
#include "flow/DailyRequest.h"
#include "flow/GameController.h"
#include "flow/Player.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "platform/core/RegularFile.h"
#include "platform/prefs/PrefsStore.h"

namespace octo {
namespace {

// The game begins a few seconds after the start (the loading scene, the board's slide in): a minute is
// far beyond it.
constexpr int kMostFramesToStart = 60 * 60;
// After the last release the game's own checks end it within a second or two.
constexpr int kMostFramesToSettle = 60 * 60;
// Where the first cube goes for a piece off the board: well below it, over the tray.
constexpr Vector2Int kOffBoard{0, -3};

std::string Line(std::size_t index) {
    return "draw " + std::to_string(index + 1);
}

}  // namespace

std::optional<Replay> ReplayPlayer::Read(const std::filesystem::path& file, std::string& error,
                                         std::string_view option) {
    const std::string source = std::string(option) + " " + file.string();
    const RegularFile read = ReadRegularFile(file, kTextFileLimit);
    if (!read) {
        error = source + ": " + read.problem;
        return std::nullopt;
    }
    return ReadText(source, read.content, error);
}

std::optional<Replay> ReplayPlayer::ReadText(std::string_view source, std::string_view text,
                                             std::string& error) {
    std::string problem;
    std::optional<Replay> replay = Replay::Parse(text, problem);
    if (!replay) {
        error = std::string(source) + ", " + problem;
    }
    return replay;
}

std::unique_ptr<PrefsStore> ReplayPlayer::FreshStore() {
    auto store = std::make_unique<PrefsStore>(PrefsStore::InMemory());
    Player::isFirst(*store, false);
    return store;
}

// A daily replay is played as the daily game of its day, which starts as every player's does.
ReplayPlayer::ReplayPlayer(Session& session, Replay replay)
    : session_(&session), replay_(std::move(replay)), touch_(session) {
    if (!replay_.daily.empty()) {
        session.world.Service<DailyRequest>().day = replay_.daily;
    }
}

ReplayPlayer::Status ReplayPlayer::StepFrame() {
    const GameController* game = GameController::controller;
    switch (phase_) {
        case Phase::WaitForStart:
            if (GameController::controller != nullptr) {
                Prepare(*GameController::controller);
            }
            if (game != nullptr && game->recorder.Recording()) {
                if (std::string difference = DailyDifference(); !difference.empty()) {
                    Finish(std::move(difference));
                    break;
                }
                // The frame just run drew the first tray: it is the game's frame 0.
                next_ = 1;
                phase_ = Phase::Steps;
                return StepFrame();
            }
            if (++waited_ > kMostFramesToStart) {
                Finish("the game did not begin");
            }
            break;
        case Phase::Steps:
            if (step_ == replay_.steps.size()) {
                waited_ = 0;
                phase_ = Phase::Settle;
            } else if (replay_.steps[step_].frame <= next_) {
                if (!TakeStep(replay_.steps[step_])) {
                    break;
                }
                ++step_;
            }
            ++next_;
            break;
        case Phase::Settle:
            if (Ended()) {
                Finish(DrawDifference(true));
            } else if (++waited_ > kMostFramesToSettle) {
                Finish("the game did not settle after its last move");
            }
            break;
        case Phase::Done:
            break;
    }
    return status_;
}

// The first replays drew each piece from a copy of its shape as authored; the later ones from the
// shapes as they were at the game's start.
void ReplayPlayer::Prepare(GameController& game) const {
    game.openingRate = replay_.rate;
    BlockSpawner& tray = game.Spawner();
    tray.drawsCopies = replay_.version == Replay::kCopyDrawVersion;
    game.openingList = tray.drawsCopies ? std::vector<PatternState>(tray.ListState().size()) : replay_.list;
}

// A step the game cannot take (no held piece to drag) means the game went otherwise: by a draw that
// differs, when there is one, since that is the cause.
bool ReplayPlayer::TakeStep(const Replay::Step& step) {
    using Kind = Replay::Step::Kind;
    bool taken = true;
    switch (step.kind) {
        case Kind::Pick:
            taken = touch_.Pick(step.slot);
            break;
        case Kind::Square:
            taken = touch_.Drag(step.square);
            break;
        case Kind::Off:
            taken = touch_.Drag(kOffBoard);
            break;
        case Kind::Release:
            touch_.Release();
            break;
        case Kind::Cancel:
            touch_.Cancel();
            break;
    }
    if (!taken) {
        std::string difference = DrawDifference(false);
        Finish(difference.empty() ? "at frame " + std::to_string(step.frame) + " no piece was held to move"
                                  : std::move(difference));
    }
    return taken;
}

std::string ReplayPlayer::DailyDifference() const {
    const Replay& game = GameController::controller->recorder.Game();
    if (replay_.daily.empty() || (replay_.rate == game.rate && replay_.list == game.list)) {
        return {};
    }
    return "the daily game of " + replay_.daily +
           " starts from the opening range of shapes, each as authored, and the replay does not";
}

bool ReplayPlayer::Ended() const {
    const GameController* game = GameController::controller;
    return game != nullptr && (game->isLose || (game->IsSettled() && game->selectedBlock == nullptr));
}

std::string ReplayPlayer::DrawDifference(bool whole) const {
    const Replay& game = GameController::controller->recorder.Game();
    // A list of another length is another game's content: its draws cannot be the recorded ones.
    if (replay_.version != Replay::kCopyDrawVersion && game.list != replay_.list) {
        return "the replay lists " + std::to_string(replay_.list.size()) + " shapes, and the game has " +
               std::to_string(game.list.size());
    }
    const std::vector<Replay::Draw>& played = game.draws;
    const std::vector<Replay::Draw>& recorded = replay_.draws;
    const std::size_t common = std::min(played.size(), recorded.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (played[i] != recorded[i]) {
            return Line(i) + " differs: recorded " + Replay::Describe(recorded[i]) + ", drawn " +
                   Replay::Describe(played[i]);
        }
    }
    if (played.size() > recorded.size()) {
        return Line(common) + " was drawn (" + Replay::Describe(played[common]) + ") but not recorded";
    }
    if (whole && recorded.size() > played.size()) {
        return Line(common) + " was recorded (" + Replay::Describe(recorded[common]) + ") but not drawn";
    }
    return {};
}

std::string ReplayPlayer::Verdict() const {
    return difference_.empty() ? "checked: score " + std::to_string(score_)
                               : "this replay does not check: " + difference_;
}

void ReplayPlayer::Finish(std::string difference) {
    score_ = BoardController::board != nullptr ? BoardController::board->model.score : 0;
    if (difference.empty() && score_ != replay_.score) {
        difference = "the game scored " + std::to_string(score_) + ", and the replay says " +
                     std::to_string(replay_.score);
    }
    difference_ = std::move(difference);
    status_ = difference_.empty() ? Status::Matched : Status::Differed;
    phase_ = Phase::Done;
}

}  // namespace octo
