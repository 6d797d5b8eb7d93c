#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "presentation/IInput.h"
#include "rules/BlockColor.h"
#include "rules/Core.h"
#include "rules/MatchResult.h"

namespace octo {

class Block;
class BlockSpawner;
class TutorialManager;

// Drives a game from start to game over: the drag with its line preview and combo, the drop with its
// placement and clear points, the refill of the tray, the game-over check, restart and saving.
class GameController : public Component, public IInput {
public:
    static GameController* controller;

    BlockSpawner* spawner = nullptr;
    // None once the tutorial has ended.
    TutorialManager* tutorial = nullptr;
    int Score = 0;
    int Combo = 1;
    Block* selectedBlock = nullptr;
    std::unique_ptr<Core> core;
    bool isFirst = false;
    int restartCount = 3;
    int loseOrRestart = 0;
    bool isLose = false;
    std::vector<MatchResult> cacheMatchResult;

    BlockSpawner& Spawner() const { return *spawner; }

    void Awake() override { controller = this; }
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    void GamePlaySetup();
    void GameStart();
    void StartDrawBlock();
    void Restart();
    // The end of the restart's screen routine: play goes on.
    void RestartDone();
    void GameOver();
    void GameOverCheck();
    void DrawNewBlockAndCheck();
    bool BlockMoveableCheck();
    void ClearSpawner();
    void SaveGame();
    // Opens the privacy-policy page.
    void Policy();

    void OnMouseDown(Vector3 position) override;
    void OnMouse(Vector3 position, Vector2 delta, float dttime) override;
    void OnMouseUp(Vector3 position, MouseState mousestate) override;
    void BackPress() override;

    void SetSelected(Block* block);
    // Ends a hold without a drop: the selection, the preview and the line tint.
    void ReleaseSelection();
    void SetBlockToBoardDone(int cellcount, BlockColor color);
    void SetScore(int value, bool isRaise, Color color, bool isToast);
    bool TutAreaCheck(Vector2Int cell) const;
    // No drop is waiting for its points and no start or restart is under way.
    bool IsSettled() const { return turns_.empty() && !starting_ && !restarting_; }
    // The game in progress; a step scheduled in an earlier game does nothing.
    std::uint64_t CurrentGame() const { return game_; }

private:
    // A drop whose points and clear are still to come. A save in that time stores the game as it
    // will be once they have come.
    struct PendingTurn {
        std::uint64_t id;
        std::vector<MatchResult> results;
        int placementPoints;
        bool placementCounted = false;
        // Known once the clear starts; until then the clear is worth what the combo would give now.
        int clearPoints = -1;
    };

    void ProcessResult(std::uint64_t turn, BlockColor color);
    void UpdateMatchColor(BlockColor color);
    void CancelUpdateMatchColor();
    void CheckSameResultToCancel();
    void ReleaseHighlights();
    // An interstitial, if the ads manager lets one through now.
    void ShowFullAds();
    void EndTurns();
    PendingTurn* FindTurn(std::uint64_t id);
    std::vector<MatchResult> TakeResultList();
    template <class Done>
    void ForgetTurns(Done done);
    void FinishTurn(std::uint64_t id);
    int PendingPoints() const;
    std::string BoardTextAfterPendingClears() const;

    // Counts games, so that the steps a turn scheduled do nothing once its game has ended.
    std::uint64_t game_ = 0;
    std::uint64_t nextTurn_ = 1;
    std::vector<PendingTurn> turns_;
    std::vector<std::vector<MatchResult>> spareResults_;
    bool starting_ = false;
    bool restarting_ = false;
};

}  // namespace octo
