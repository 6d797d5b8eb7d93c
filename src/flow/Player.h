#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"

namespace octo {

class BlockSpawner;
class Block;
class BoardModel;
class PrefsStore;

// The game's persistent state in the preferences store: counters, flags, the tray's draw rate, and
// the board and tray texts of an interrupted game. Nothing is cached: every read goes to the store.
// A damaged stored text never crashes the game or loses the rest: what cannot be read counts as
// empty (or, for the rate, as 6), with an error line in the log.
class Player {
public:
    static constexpr std::string_view KEY_SCORE = "score-";
    static constexpr std::string_view KEY_HIGHTSCORE = "hiscore-";
    static constexpr std::string_view KEY_BOARDDATA = "save-board1-";
    static constexpr std::string_view KEY_BLOCKDATA = "save-block1-";
    static constexpr std::string_view KEY_BLOCKRATE = "save-rate-";
    static constexpr std::string_view KEY_FIRST = "1st-";
    static constexpr std::string_view KEY_LOSE_COUNT = "lose-count-";
    static constexpr std::string_view KEY_RATE = "rate-";
    static constexpr std::string_view KEY_RATECount = "rate-count-";
    static constexpr std::string_view kEmptyTray = "0|0|0|";
    static constexpr float kDefaultRate = 6;
    // The most games counted, lost or restarted: more than anyone plays.
    static constexpr int kMaxCount = 1'000'000'000;

    // Counters read and written within what a game can reach: below none, above the highest score or
    // count none (a count that has reached its top stays there).
    static int Score(const PrefsStore& store);
    static void Score(PrefsStore& store, int value);
    static int HighScore(const PrefsStore& store);
    static void HighScore(PrefsStore& store, int value);
    static int LoseCount(const PrefsStore& store);
    static void LoseCount(PrefsStore& store, int value);
    static int RateCount(const PrefsStore& store);
    static void RateCount(PrefsStore& store, int value);
    // Writes back every stored counter that lies beyond that range, with an error line.
    static void KeepNumbersInRange(PrefsStore& store);
    static bool isFirst(const PrefsStore& store);
    static void isFirst(PrefsStore& store, bool value);
    static bool isRate(const PrefsStore& store);
    static void isRate(PrefsStore& store, bool value);

    // The board text: one digit per square, rows by increasing y. An empty board stores the empty
    // board text, so that a resumed game never shows cubes that were gone.
    static void SaveBoard(PrefsStore& store, const BoardModel& board);
    static void SaveBoard(PrefsStore& store, std::string_view savedata);
    static void LoadBoard(const PrefsStore& store, Vector2Int size);
    static void SaveBlockRate(PrefsStore& store, float savedata);
    static void SaveBlock(PrefsStore& store, std::string_view savedata);
    static void SaveBlock(PrefsStore& store, const std::vector<Block*>& blocks, float rate);
    static void LoadBlock(const PrefsStore& store, BlockSpawner& spawner);
    static void ClearSaveBlock(PrefsStore& store);
    static void ClearSaveBoard(PrefsStore& store);

    // The tray text of the slots, as SaveBlock stores it.
    static std::string TrayText(const std::vector<Block*>& blocks);
};

}  // namespace octo
