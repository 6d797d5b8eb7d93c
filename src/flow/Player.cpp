/*
 * Keeps a player's counters, flags and interrupted game in the preferences store. Counters pass
 * through one pair of helpers that clamp both on reading and on writing. Board and tray are stored
 * as text, and loading rebuilds them through the live board controller and the given spawner, so
 * both must exist first. The tray's draw rate has its own key and is checked against the spawner's
 * shape list before use.
 */
#include "flow/Player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "rules/BoardModel.h"
#include "rules/Patterns.h"
#include "rules/SavedTray.h"
#include "rules/Score.h"

namespace octo {
namespace {

constexpr auto kMaxRate = static_cast<float>(Patterns::WidestPatternCount);
// The stored counters and the highest value each can reach.
struct StoredNumber {
    std::string_view key;
    int max;
};
constexpr StoredNumber kScore{Player::KEY_SCORE, kMaxScore};
constexpr StoredNumber kHighScore{Player::KEY_HIGHTSCORE, kMaxScore};
constexpr StoredNumber kLoseCount{Player::KEY_LOSE_COUNT, Player::kMaxCount};
constexpr StoredNumber kRateCount{Player::KEY_RATECount, Player::kMaxCount};

// A missing key and a stored -5 both read as 0, and anything above the maximum reads as the
// maximum, so callers get a value in range even before KeepNumbersInRange has run.
int ReadNumber(const PrefsStore& store, StoredNumber number) {
    return std::clamp(store.GetInt(number.key, 0), 0, number.max);
}
void WriteNumber(PrefsStore& store, StoredNumber number, int value) {
    store.SetInt(number.key, std::clamp(value, 0, number.max));
}

// For the log only: a stream's default six significant digits turn 5.1234567 into 5.12346.
std::string FloatText(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The largest prefix a tray can draw from: the whole list, at most 12.
float RateLimit(const BlockSpawner& spawner) {
    const auto shapes =
        spawner.patterns == nullptr ? kMaxRate : static_cast<float>(spawner.patterns->patterns.size());
    return std::min(kMaxRate, shapes);
}

}  // namespace

// Compares the raw value with the clamped one and writes back just those that differ, so a counter
// in range, or one never stored, is left untouched.
void Player::KeepNumbersInRange(PrefsStore& store) {
    for (const StoredNumber& number : {kScore, kHighScore, kLoseCount, kRateCount}) {
        const int stored = store.GetInt(number.key, 0);
        const int kept = ReadNumber(store, number);
        if (kept != stored) {
            Log::Error("the stored " + std::string(number.key) + " " + std::to_string(stored) +
                       " is beyond what a game reaches; it reads as " + std::to_string(kept));
            WriteNumber(store, number, kept);
        }
    }
}

int Player::Score(const PrefsStore& store) {
    return ReadNumber(store, kScore);
}
void Player::Score(PrefsStore& store, int value) {
    WriteNumber(store, kScore, value);
}
int Player::HighScore(const PrefsStore& store) {
    return ReadNumber(store, kHighScore);
}
void Player::HighScore(PrefsStore& store, int value) {
    WriteNumber(store, kHighScore, value);
}
int Player::LoseCount(const PrefsStore& store) {
    return ReadNumber(store, kLoseCount);
}
void Player::LoseCount(PrefsStore& store, int value) {
    WriteNumber(store, kLoseCount, value);
}
int Player::RateCount(const PrefsStore& store) {
    return ReadNumber(store, kRateCount);
}
void Player::RateCount(PrefsStore& store, int value) {
    WriteNumber(store, kRateCount, value);
}
// The stored flag has the opposite sense: 0 or no key at all means first, so a fresh store answers
// true.
bool Player::isFirst(const PrefsStore& store) {
    return store.GetInt(KEY_FIRST, 0) == 0;
}
void Player::isFirst(PrefsStore& store, bool value) {
    store.SetInt(KEY_FIRST, value ? 0 : 1);
}
bool Player::isRate(const PrefsStore& store) {
    return store.GetInt(KEY_RATE, 0) != 0;
}
void Player::isRate(PrefsStore& store, bool value) {
    store.SetInt(KEY_RATE, value ? 1 : 0);
}

void Player::SaveBoard(PrefsStore& store, const BoardModel& board) {
    // A board without rows has nothing to save, and writing it would replace the earlier save.
    if (board.Size().y <= 0) {
        return;
    }
    SaveBoard(store, board.Text());
}

void Player::SaveBoard(PrefsStore& store, std::string_view savedata) {
    Log::Info("SaveBoard - " + std::string(savedata));
    store.SetString(KEY_BOARDDATA, savedata);
}

void Player::LoadBoard(const PrefsStore& store, Vector2Int size) {
    const std::string text = store.GetString(KEY_BOARDDATA, "");
    if (text.empty()) {
        return;
    }
    const BoardModel saved = BoardModel::FromText(text, size);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            // Blank squares are skipped, not cleared, so loading expects a live board that is
            // still empty.
            if (!saved.Blank({x, y})) {
                BoardController::board->CreateCellAndShow(x, y, saved.At({x, y}));
            }
        }
    }
    Log::Info("Load Done!");
}

void Player::SaveBlockRate(PrefsStore& store, float savedata) {
    Log::Info("SaveBlockRate - " + FloatText(savedata));
    store.SetFloat(KEY_BLOCKRATE, savedata);
}

void Player::SaveBlock(PrefsStore& store, std::string_view savedata) {
    Log::Info("SaveBlock - " + std::string(savedata));
    store.SetString(KEY_BLOCKDATA, savedata);
}

// Each slot gives one entry and a bar, with 0 for a block without cells, so that slots keep their
// positions: three slots with the middle one empty give first|0|third|. The pointers must not be
// null.
std::string Player::TrayText(const std::vector<Block*>& blocks) {
    std::string text;
    for (const Block* block : blocks) {
        text += block->cells.empty() ? std::string("0") : block->pattern.ToString();
        text += '|';
    }
    return text;
}

void Player::SaveBlock(PrefsStore& store, const std::vector<Block*>& blocks, float rate) {
    SaveBlockRate(store, rate);
    SaveBlock(store, TrayText(blocks));
}

void Player::LoadBlock(const PrefsStore& store, BlockSpawner& spawner) {
    const std::string text = store.GetString(KEY_BLOCKDATA, kEmptyTray);
    // An empty text ends the load before the rate is read, so the spawner keeps its patternSize.
    if (text.empty()) {
        return;
    }
    const std::vector<std::string> parts = SavedTray::Split(text);
    // The bar after the last slot makes one part too many: three bars split into four parts, of
    // which three are entries.
    const int entries = static_cast<int>(parts.size()) - 1;
    if (entries != BlockSpawner::Amount) {
        Log::Error("the saved tray has " + std::to_string(entries) + " entries for " +
                   std::to_string(BlockSpawner::Amount) + " slots; a slot without one stays empty");
    }
    spawner.DrawPatternBlock(parts, entries);
    // A rate stored as anything but a number reads as not a number, so that it is reported too.
    const float rate =
        store.HasKey(KEY_BLOCKRATE) ? store.GetFloat(KEY_BLOCKRATE, std::nanf("")) : kDefaultRate;
    // Every ordered comparison with not a number is false, so the bounds alone would let it
    // through. With a list of 8 shapes, a rate of 8 passes and 9 falls back to the default.
    if (!std::isfinite(rate) || rate < 1 || rate > RateLimit(spawner)) {
        Log::Error("the saved draw rate " + FloatText(rate) + " is out of range; the tray draws at 6");
        spawner.patternSize = kDefaultRate;
        return;
    }
    spawner.patternSize = rate;
}

void Player::ClearSaveBlock(PrefsStore& store) {
    // The rate is reset along with the tray, so that the ended game's rate is not left behind for
    // a later one.
    store.SetFloat(KEY_BLOCKRATE, kDefaultRate);
    store.SetString(KEY_BLOCKDATA, "");
}

void Player::ClearSaveBoard(PrefsStore& store) {
    SaveBoard(store, "");
}

}  // namespace octo
