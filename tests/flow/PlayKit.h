#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "flow/Player.h"
#include "pieces/Block.h"
#include "pieces/Cell.h"
#include "pieces/FXManager.h"
#include "pieces/PreviewBoard.h"
#include "pieces/Theme.h"
#include "platform/audio/AudioMixer.h"
#include "platform/input/Input.h"
#include "platform/render/Text3D.h"
#include "presentation/UIController.h"
#include "rules/SavedTray.h"
#include "support/GameWorld.h"

// What the flow and piece tests share: pieces in their saved text form, and what a player would see
// of the board, the tray, the score and the sounds.
namespace octo::test {

// Pieces in the tray text form; cube 0 comes first, so a drag brings it over the named square.
inline constexpr const char* kRedCube = "1,0,0,1,1,1";
inline constexpr const char* kBlueCube = "1,0,0,1,1,3";
inline constexpr const char* kPinkBar = "3,0,0,1,0,2,0,3,1,7";
inline constexpr const char* kRedColumnOf3 = "3,0,0,0,1,0,2,1,3,1";
inline constexpr const char* kGreenColumnOf2 = "2,0,0,0,1,1,2,4";
inline constexpr const char* kYellowDomino = "2,0,0,1,0,2,1,2";
inline constexpr const char* kBlueSquareOf4 = "4,0,0,1,0,0,1,1,1,2,2,3";
inline constexpr const char* kPurpleSquareOf9 = "9,0,0,1,0,2,0,0,1,1,1,2,1,0,2,1,2,2,2,3,3,5";
inline constexpr const char* kBlueLineOf5 = "5,0,0,1,0,2,0,3,0,4,0,5,1,3";
inline constexpr const char* kGreenColumnOf5 = "5,0,0,0,1,0,2,0,3,0,4,1,5,4";

inline std::string TrayOf(const std::string& left, const std::string& middle, const std::string& right) {
    return left + "|" + middle + "|" + right + "|";
}

inline std::vector<std::string> Entries(const std::string& tray) {
    return SavedTray::Split(tray);
}

// A board with no room for a 3 by 3 square: every third column is full but for one square, so that
// no line is complete and single cubes still fit.
inline std::string NoRoomForASquareOf9() {
    return BoardOf({
        "1..1..1.",
        "1..1..1.",
        "...1..1.",
        "1..1..1.",
        "1..1..1.",
        "1..1...1",
        "1.....11",
        "1..1..1.",
    });
}

// The only room for a 3 by 3 square is the top-left corner; a cube at (1, 6) takes it.
inline const std::string kOneRoomForASquareOf9 = BoardOf({
    "...1..1.",
    "...1..1.",
    "...1..1.",
    "1..1..1.",
    "1..1..1.",
    "1..1...1",
    "1.....11",
    "1..1..1.",
});
inline constexpr Vector2Int kIntoTheRoom{1, 6};

// Every other square holds a cube, so no two free squares touch: a single cube fits, a domino fits
// nowhere. Square (0, 0) is free. With this tray the one drop left ends the game.
inline const std::string kCheckerboard =
    BoardOf({"1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1"});
inline constexpr const char* kCubeAndDomino = "1,0,0,1,1,1|2,0,0,1,0,2,1,3|0|";

// Every shape the tray can draw is a 3 by 3 square.
inline void OnlySquaresOf9(GameWorld& w) {
    w.content.patterns.patterns.assign(6, *BlockPattern::Parse(kPurpleSquareOf9));
}

// An interrupted game, resumed and ready to play.
inline std::unique_ptr<GameWorld> Resume(const std::string& board, const std::string& tray, int score = 10) {
    auto w = std::make_unique<GameWorld>(1, SavedGame(score, board, tray));
    w->StartGame();
    return w;
}

inline std::string BoardTextNow(const GameWorld& w) {
    return w.Board().model.Text();
}

inline int ShownScore() {
    return std::stoi(UIController::ui->scoreText->text);
}

inline bool ShowsMaterialOf(const Cell& cell, BlockColor color) {
    return cell.renderer->GetMaterial() == Theme::theme->GetCellMaterial(color);
}

// Every cube of the piece is shown grey, whatever its own colour.
inline bool LooksGrey(const Block& block) {
    return !block.cells.empty() && std::all_of(block.cells.begin(), block.cells.end(), [](const Cell* cell) {
        return ShowsMaterialOf(*cell, BlockColor::Gray) && cell->_CellColor() != BlockColor::Gray;
    });
}

inline bool AllCubesShown(const Block& block) {
    return std::all_of(block.cells.begin(), block.cells.end(),
                       [](const Cell* cell) { return cell->renderer->Enabled(); });
}

inline int VisibleGhosts() {
    const auto& ghosts = PreviewBoard::preview->cells;
    return static_cast<int>(std::count_if(ghosts.begin(), ghosts.end(),
                                          [](const Cell* ghost) { return ghost->renderer->Enabled(); }));
}

// Toasts on screen or waiting for their turn.
inline int ToastsInSight(GameWorld& w) {
    int shown = 0;
    for (const SceneObject* object : w.session.world.RootObjects()) {
        shown += object->Name() == "toast" && object->ActiveSelf() ? 1 : 0;
    }
    return shown + static_cast<int>(FXManager::manager->PushList.size());
}

// Cubes shown in a tray slot, whether or not the slot counts them as its piece.
inline int ActiveCubesIn(const Block& slot) {
    int active = 0;
    for (const SceneObject* child : slot.Object().Children()) {
        active += child->ActiveSelf() && child->GetComponent<Cell>() != nullptr ? 1 : 0;
    }
    return active;
}

// The platform takes touch 0 away, as a phone does for an incoming call.
inline void CancelTouch(GameWorld& w) {
    w.session.world.Service<Input>().Cancel();
    w.Frames(1);
}

inline AudioMixer& Mixer(GameWorld& w) {
    return w.session.world.Service<AudioMixer>();
}

inline int TimesHeard(GameWorld& w, const std::string& clip) {
    const auto& started = Mixer(w).Started();
    return static_cast<int>(std::count_if(started.begin(), started.end(),
                                          [&clip](const SoundStart& sound) { return sound.clip == clip; }));
}

// The scoring rules as a player learns them: 2 points a placed cube; a clear is worth
// combo x lines x 20 + 25; the combo grows with every completing position entered during a drag,
// falls back to 1 on a free position that completes nothing, and grows again after a clearing drop.
struct ScoreRules {
    int score = 0;
    int combo = 1;

    void EnterCompleting() { combo += 1; }
    void EnterNothing() { combo = 1; }
    void Drop(int cubes, int lines) {
        score += 2 * cubes;
        if (lines > 0) {
            score += combo * lines * 20 + 25;
            combo += 1;
        }
    }
};

}  // namespace octo::test
