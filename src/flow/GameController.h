#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/GameRecorder.h"
#include "flow/IInput.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/ui/EventList.h"
#include "rules/BlockColor.h"
#include "rules/Core.h"
#include "rules/MatchResult.h"
#include "rules/PatternState.h"

namespace octo {

class Block;
class BlockSpawner;
class BoardModel;
class TutorialManager;

// Drives a game from start to game over: the drag with its line preview and combo, the drop with its
// placement and clear points, the refill of the tray, the game-over check, restart and saving. A drop
// is committed to the board model at the release; what follows plays it out at its own pace.
class GameController : public Component, public IInput {
public:
    static GameController* controller;

    BlockSpawner* spawner = nullptr;
    // None once the tutorial has ended.
    TutorialManager* tutorial = nullptr;
    // The score shown, which the turns' points count up to the committed score.
    int Score = 0;
    Block* selectedBlock = nullptr;
    std::unique_ptr<Core> core;
    bool isFirst = false;
    int restartCount = 3;
    int loseOrRestart = 0;
    bool isLose = false;
    // The best before the last game over stored a new one, for the panel to count up from.
    int highScoreBefore = 0;
    std::vector<MatchResult> cacheMatchResult;
    // The game under way, when it is one a replay can show: begun here, not resumed nor the tutorial's.
    GameRecorder recorder;
    // The replay of the game that ended last; none when that game was not recorded (the tutorial's, one
    // resumed from an earlier run), so that nobody shares another game in its place.
    std::optional<Replay> finishedGame;
    // The tray's range of shapes the run's first game draws from, when it replays a game begun by a
    // restart; otherwise that game draws from the opening shapes, as every game begun from the panel.
    std::optional<float> openingRate;
    // The states the shape list is put into before the run's first game draws, when it replays a game;
    // otherwise the list is as the draws before left it.
    std::optional<std::vector<PatternState>> openingList;
    // The day of the daily game under way, "YYYY-MM-DD"; empty for any other game.
    std::string daily;

    // What the screens and the ads are told, as the scene binds it.
    EventList<> gameStarting;
    EventList<> restarting;
    // The day of the game that starts, empty when it is no daily game.
    EventList<const std::string&> dailyStarting;
    // The shown score: its old value, the points added and whether they count up.
    EventList<int, int, bool> scoreShown;
    EventList<> ratingDue;
    EventList<> fullAdDue;
    EventList<> policyAsked;
    // The games ended since the start, the score and the high score.
    EventList<int, int, int> quitting;
    // Adverts are known to arrive: only then is the player asked for a rating.
    std::function<bool()> isActiveNetwork;

    BlockSpawner& Spawner() const { return *spawner; }
    // The combo, as committed to the board model and moved by the drag.
    int& Combo() const;
    // The board model with the committed score.
    BoardModel& Model() const;

    void Awake() override { controller = this; }
    // Stores the game after each turn once it has played out.
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    void GamePlaySetup();
    void GameStart();
    // Starts today's daily game, as the panel's Daily control does.
    void DailyStart();
    void StartDrawBlock();
    void Restart();
    // The end of the restart's screen routine: play goes on.
    void RestartDone();
    void GameOver();
    void GameOverCheck();
    void DrawNewBlockAndCheck();
    bool BlockMoveableCheck();
    void ClearSpawner();
    // Waits for the writer to hold the game stored last.
    void KeepTheLastGameStored();
    // Stores the interrupted game, board, tray, rate and score, which the frame's save writes at once.
    void SaveGame();
    // Opens the privacy-policy page.
    void Policy();
    // Writes the tray's fit to the log: whether anything fits, then each placement found.
    void TestMoveableCheck();

    void OnMouseDown(Vector3 position) override;
    void OnMouse(Vector3 position, Vector2 delta, float dttime) override;
    void OnMouseUp(Vector3 position, MouseState mousestate) override;
    void BackPress() override;

    void SetSelected(Block* block);
    // A piece of the tray's random draw.
    void RecordDraw(const Replay::Draw& draw);
    // Ends a hold without a drop: the selection, the preview and the line tint.
    void ReleaseSelection();
    void SetBlockToBoardDone(int cellcount, BlockColor color);
    void SetScore(int value, bool isRaise, Color color, bool isToast);
    bool TutAreaCheck(Vector2Int cell) const;
    // Every turn has played out and no start or restart is under way.
    bool IsSettled() const;

private:
    // Gives the game that begins a seed of its own and records it.
    void BeginRecordedGame();
    // Starts the daily game of `daily` as every player's starts, and records it.
    void BeginDailyGame();
    // The day on the world's clock, "YYYY-MM-DD".
    std::string Today() const;
    // Keeps the score of a daily game that has ended as its day's best when it beats it.
    void KeepDailyBest();
    // Keeps the recorded game that ends here with its score.
    void KeepRecordedGame();
    // Saves on leaving: a game with points is one to resume.
    void SaveInterruptedGame();
    // The game has ended: nothing is left to resume.
    void ClearSavedGame();
    void ProcessResult(const DropResult& drop, BlockColor color);
    void UpdateMatchColor(BlockColor color);
    void CancelUpdateMatchColor();
    void CheckSameResultToCancel();
    void ReleaseHighlights();
    // The squares under the held piece's cells, in cell order.
    const std::vector<Vector2Int>& HeldSquares();

    std::vector<Vector2Int> heldSquares_;
    int gamesBegun_ = 0;
    // The day of the daily game the coming start begins; empty for a game of its own seed.
    std::string dailyDue_;
    bool starting_ = false;
    bool restarting_ = false;
    // A drop whose turn is not stored yet.
    bool turnToSave_ = false;
};

}  // namespace octo
