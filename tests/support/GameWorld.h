#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Session.h"
#include "app/TouchPath.h"
#include "flow/GameController.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "platform/prefs/PrefsStorage.h"
#include "scenes/GameContent.h"

namespace octo::test {

// The real game on the headless back end: the loading scene, then the board scene built from the
// shipped content, with an in-memory store whose text a test can read or hand to the next start.
class GameWorld {
public:
    // The store a player has after the tutorial: the first game is a normal one.
    static constexpr const char* kTutorialDone = R"({"ints":{"1st-":1}})";

    explicit GameWorld(std::uint64_t seed = 1, std::string storedText = kTutorialDone);

    // Runs from the loading scene until the first game can be played.
    void StartGame();
    // Runs until a game can be played, from wherever the session is.
    void WaitForPlay();
    void Frames(int count) { session.backend.RunFrames(count); }
    void Seconds(float seconds) { session.backend.RunSeconds(seconds); }
    // Runs frame by frame until the condition holds or the time is up; whether it holds.
    template <class Condition>
    bool RunUntil(Condition condition, float limitSeconds = 10) {
        for (int frame = 0; frame < static_cast<int>(limitSeconds * 60) && !condition(); ++frame) {
            Frames(1);
        }
        return condition();
    }

    GameController& Game() const { return *GameController::controller; }
    BoardController& Board() const { return *BoardController::board; }
    BlockSpawner& Tray() const { return Game().Spawner(); }
    Block& Slot(int i) const { return *Tray().blockParents[static_cast<std::size_t>(i)]; }
    // The stored text as the store would write it now.
    std::string StoredText();
    // What the storage holds once the writer has put down everything handed to it, as the next start
    // would read it; none when nothing was ever written.
    std::optional<std::string> Written();
    // The integer written under the key; none when there is none.
    std::optional<int> WrittenInt(std::string_view key);
    // Picks a slot, drags its first cube over the square, and lets go.
    void Place(int slot, Vector2Int square);

    GameContent content;
    MemoryPrefsStorage* storage;
    Session session;
    TouchPath touch;
};

}  // namespace octo::test

namespace octo::test {

// A stored interrupted game: the next start resumes it with this board, tray and score.
std::string SavedGame(int score, const std::string& board, const std::string& tray, float rate = 6);

// The board text of a picture, top row first, '.' for an empty square.
std::string BoardOf(const std::vector<std::string>& rowsTopFirst);

}  // namespace octo::test
