/*
 * Checks that a game in progress survives being left: the board, tray, draw rate and score are
 * written to the preferences and read back at the next start. Many tests resume a saved game in a
 * GameWorld, play drops, take the focus away so that the game saves, then read the stored keys or
 * start another world from the stored text. Others call Player's static save and load methods
 * directly on a store. Two parameterised suites start from prepared stores: a damaged one must
 * still give a playable game and log an error, while a valid draw rate must come back without one.
 * Clearing the log before a step limits the log checks to what that step wrote.
 */
#include "flow/Player.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "flow/PlayKit.h"
#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "platform/core/Log.h"
#include "platform/input/BoxCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "support/GameWorld.h"

#include <nlohmann/json.hpp>

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::SavedGame;
using test::TrayOf;

// One digit for each square of the 8 by 8 board, with '0' for a free one. Row 0 comes first, so
// square (x, y) is at index x + 8 * y: (7, 0) is 7 and (4, 4) is 36.
const std::string kEmptyBoard(64, '0');
// Row 0 lacks its first three squares; the pink bar completes it.
const std::string kRowNeedsThree = BoardOf({"...11111"});

// The fallback "none" tells a key that was never written from one that holds an empty text;
// loading treats the two differently.
std::string StoredBoard(GameWorld& w) {
    return w.session.world.Prefs().GetString(Player::KEY_BOARDDATA, "none");
}
// Each tray entry ends in '|', so three empty slots are stored as "0|0|0|".
std::string StoredTray(GameWorld& w) {
    return w.session.world.Prefs().GetString(Player::KEY_BLOCKDATA, "none");
}

TEST(SavedProgress, ABoardWithOneRedCubeAtSevenZeroStoresItAsTheEighthCharacter) {
    LogCapture log;
    auto w = test::Resume(kEmptyBoard, TrayOf("0", test::kRedCube, "0"));
    w->Place(1, {7, 0});
    // Long enough for the drop to play out: a drop that clears no line has its check 0.2 s after
    // the release.
    w->Seconds(0.5f);
    log.Clear();
    // Losing the focus is what makes the game save here. The log was cleared just before, so the
    // SaveBoard line found below comes from this save.
    w->session.world.SetFocus(false);
    std::string expected = kEmptyBoard;
    expected[7] = '1';
    EXPECT_EQ(StoredBoard(*w), expected);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SaveBoard - " + expected));
}

TEST(SavedProgress, ATrayWhoseOuterPiecesArePlacedStoresEmptyEntriesAroundTheMiddleOne) {
    LogCapture log;
    auto w = test::Resume(kEmptyBoard, TrayOf(test::kRedCube, test::kPinkBar, test::kBlueCube));
    // The middle piece is left in its slot on purpose. Placing the last piece would draw a new
    // tray, and the outer slots would no longer be empty when the save runs.
    w->Place(0, {0, 7});
    w->Place(2, {7, 7});
    w->Seconds(0.5f);
    log.Clear();
    w->session.world.SetFocus(false);
    const std::string expected = TrayOf("0", test::kPinkBar, "0");
    EXPECT_EQ(StoredTray(*w), expected);
    // The fallback 0 differs from the live rate of 6, so a key that was not written fails the
    // check.
    EXPECT_EQ(w->session.world.Prefs().GetFloat(Player::KEY_BLOCKRATE, 0), w->Tray().patternSize);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SaveBlockRate - 6"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SaveBlock - " + expected));
}

TEST(SavedProgress, ClearingTheBoardLogsTheDashAndLeavesNothingToLoad) {
    LogCapture log;
    auto w = test::Resume(kEmptyBoard, TrayOf("0", test::kRedCube, "0"));
    PrefsStore& prefs = w->session.world.Prefs();
    Player::SaveBoard(prefs, kRowNeedsThree);
    log.Clear();
    // Clearing keeps the key and stores an empty text in it, logged with the same prefix as a
    // normal save but with nothing after the dash.
    Player::ClearSaveBoard(prefs);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "SaveBoard - ");
    EXPECT_EQ(StoredBoard(*w), "");
    log.Clear();
    // An empty stored board means there is nothing to load: the call returns without a log line
    // and leaves the squares as they are.
    Player::LoadBoard(prefs, w->Board().BoardSize());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(test::BoardTextNow(*w), kEmptyBoard);
}

TEST(SavedProgress, LoadingWithNoStoredTrayRestoresThreeEmptySlotsAtRateSix) {
    LogCapture quiet;
    auto w = test::Resume(kEmptyBoard, TrayOf("0", test::kRedCube, "0"));
    PrefsStore& prefs = w->session.world.Prefs();
    // The keys are deleted, not emptied. A missing tray resets the slots and the rate, while a
    // stored empty one, tested next, leaves both alone.
    prefs.DeleteKey(Player::KEY_BLOCKDATA);
    prefs.DeleteKey(Player::KEY_BLOCKRATE);
    w->Tray().ResetSelectArea();
    // Any value other than 6 would do; it shows that the load itself set the rate back.
    w->Tray().patternSize = 9;
    Player::LoadBlock(prefs, w->Tray());
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        EXPECT_TRUE(w->Slot(slot).cells.empty()) << "slot " << slot;
    }
    EXPECT_EQ(w->Tray().patternSize, 6.0f);
}

TEST(SavedProgress, LoadingAStoredEmptyTrayChangesNothing) {
    LogCapture quiet;
    auto w = test::Resume(kEmptyBoard, TrayOf("0", test::kRedCube, "0"));
    PrefsStore& prefs = w->session.world.Prefs();
    Player::ClearSaveBlock(prefs);
    ASSERT_EQ(StoredTray(*w), "");
    w->Tray().patternSize = 9;
    // The cube pointers are compared, not just their number, so a load that rebuilt the same piece
    // from other cubes would fail.
    const std::vector<Cell*> cells = w->Slot(1).cells;
    Player::LoadBlock(prefs, w->Tray());
    EXPECT_EQ(w->Slot(1).cells, cells);
    EXPECT_EQ(w->Tray().patternSize, 9.0f);
}

TEST(SavedProgress, IsFirstUntilTheFirstGameHasStarted) {
    PrefsStore prefs = PrefsStore::InMemory();
    EXPECT_TRUE(Player::isFirst(prefs));
    Player::isFirst(prefs, false);
    EXPECT_FALSE(Player::isFirst(prefs));
    // The stored flag is the reverse of the method's answer: 1 means a first game has started, 0
    // that none has. The fallback -1 shows that the key was really written.
    EXPECT_EQ(prefs.GetInt(Player::KEY_FIRST, -1), 1);
    Player::isFirst(prefs, true);
    EXPECT_TRUE(Player::isFirst(prefs));
    EXPECT_EQ(prefs.GetInt(Player::KEY_FIRST, -1), 0);
}

TEST(SavedProgress, AGameLeftIsResumedAndKeptUntilItsNextTurn) {
    LogCapture quiet;
    std::string stored;
    std::string board;
    std::string tray;
    int score = 0;
    float rate = 0;
    {
        // The inner block ends this world before the next one starts, so only the copied text and
        // values carry over.
        auto w =
            test::Resume(kRowNeedsThree, TrayOf(test::kRedCube, test::kBlueSquareOf4, test::kYellowDomino));
        w->Place(0, {4, 4});
        w->Seconds(0.5f);
        w->session.world.SetFocus(false);
        board = test::BoardTextNow(*w);
        tray = Player::TrayText(w->Tray().blockParents);
        score = w->Game().Score;
        rate = w->Tray().patternSize;
        stored = w->StoredText();
    }
    // The resumed score of 10 plus 2 points for placing one cube; (4, 4) completes no line, so no
    // clear is added.
    ASSERT_EQ(score, 12);
    // Each start resumes the game and the store keeps it: a crash before the next turn loses nothing.
    for (int start = 0; start < 2; ++start) {
        GameWorld w{1, stored};
        w.StartGame();
        EXPECT_EQ(w.Game().Score, score);
        EXPECT_EQ(test::BoardTextNow(w), board);
        EXPECT_EQ(Player::TrayText(w.Tray().blockParents), tray);
        EXPECT_EQ(w.Tray().patternSize, rate);
        EXPECT_EQ(StoredBoard(w), board);
        EXPECT_EQ(StoredTray(w), tray);
        EXPECT_EQ(Player::Score(w.session.world.Prefs()), score);
        // The second start reads what the first one wrote, so a start that used up the saved game
        // would fail on the second pass.
        stored = w.StoredText();
    }
}

// ---------------------------------------------------------------------------------------------
// Saved progress is never lost or stale.

TEST(SavedProgress, ABoardEmptiedSinceAnEarlierSaveIsStoredEmpty) {
    LogCapture log;
    std::string stored;
    {
        auto w = test::Resume(kRowNeedsThree, TrayOf("0", test::kPinkBar, "0"));
        w->session.world.SetFocus(false);
        // This earlier save is the text that must not outlive the clear: if an empty board were
        // skipped when saving, the five cubes of row 0 would come back at the next start.
        ASSERT_EQ(StoredBoard(*w), kRowNeedsThree);
        w->session.world.SetFocus(true);
        // The bar fills (0, 0) to (2, 0) and completes row 0, which held the only cubes, so the
        // clear empties the whole board.
        w->Place(1, {0, 0});
        w->Seconds(1);
        ASSERT_EQ(test::BoardTextNow(*w), kEmptyBoard);
        log.Clear();
        w->session.world.SetFocus(false);
        // An emptied board is stored as 64 zeros, not as the empty text that stands for no saved
        // board.
        EXPECT_EQ(StoredBoard(*w), kEmptyBoard);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "SaveBoard - " + kEmptyBoard));
        stored = w->StoredText();
    }
    GameWorld next{1, stored};
    next.StartGame();
    EXPECT_EQ(test::BoardTextNow(next), kEmptyBoard);
}

TEST(SavedProgress, LeavingWhileAResumedGameStartsKeepsItsBoardAndTray) {
    LogCapture quiet;
    const std::string tray = TrayOf("0", test::kPinkBar, "0");
    std::string stored;
    {
        GameWorld w{1, SavedGame(10, kRowNeedsThree, tray)};
        // The session is started directly and run only until the controller has its core but has
        // not settled, so that the focus is lost in the middle of the start. A save at that moment
        // must write the resumed game, not a half-built one.
        w.session.Start();
        ASSERT_TRUE(w.RunUntil([] {
            const GameController* game = GameController::controller;
            return game != nullptr && game->core != nullptr && !game->IsSettled();
        }));
        w.session.world.SetFocus(false);
        EXPECT_EQ(StoredBoard(w), kRowNeedsThree);
        EXPECT_EQ(StoredTray(w), tray);
        EXPECT_EQ(Player::Score(w.session.world.Prefs()), 10);
        stored = w.StoredText();
    }
    GameWorld next{1, stored};
    next.StartGame();
    EXPECT_EQ(next.Game().Score, 10);
    EXPECT_EQ(test::BoardTextNow(next), kRowNeedsThree);
    EXPECT_EQ(Player::TrayText(next.Tray().blockParents), tray);
}

// One damaged save and what the start must make of it. The name also becomes the test's name, so
// it may hold only letters, digits and underscores.
struct DamagedStore {
    const char* name;
    std::string board;
    std::string tray;
    // The rate as the stored JSON value.
    nlohmann::json rate;
    // Part of an error line that must be logged, enough to tell which value was refused.
    const char* errorFragment;
    std::string boardAfter;
    // Cubes per slot after the start; -1 for a slot that must hold a newly drawn piece.
    std::vector<int> cubes;
    // The rate expected after the start, or 0 to leave it unchecked, as when a new tray is drawn.
    float rateAfter;
};

// Builds the preferences text by hand, because the game's own save could not produce these values.
std::string StoreText(const DamagedStore& c) {
    nlohmann::json saved;
    saved["ints"] = {{"1st-", 1}, {"score-", 25}};
    saved["strings"] = {{"save-board1-", c.board}, {"save-block1-", c.tray}};
    // A number goes under "floats" and anything else under "strings" with the same key, which
    // gives the case of a rate stored with the wrong type.
    if (c.rate.is_number()) {
        saved["floats"] = {{"save-rate-", c.rate}};
    } else {
        saved["strings"]["save-rate-"] = c.rate;
    }
    return saved.dump();
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const DamagedStore& c, std::ostream* out) {
    *out << c.name;
}

class ADamagedStore : public testing::TestWithParam<DamagedStore> {};

TEST_P(ADamagedStore, StartsTheGameWithWhatCanBeReadAndSaysWhatCannot) {
    const DamagedStore& c = GetParam();
    LogCapture log;
    GameWorld w{1, StoreText(c)};
    w.StartGame();
    ASSERT_NE(GameController::controller, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.errorFragment));
    // The score is sound in every case, so damage to the board, tray or rate must not cost the
    // player any points.
    EXPECT_EQ(w.Game().Score, 25);
    EXPECT_EQ(test::BoardTextNow(w), c.boardAfter);
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        const int cubes = static_cast<int>(w.Slot(slot).cells.size());
        if (c.cubes[static_cast<std::size_t>(slot)] < 0) {
            EXPECT_GT(cubes, 0) << "slot " << slot;
        } else {
            EXPECT_EQ(cubes, c.cubes[static_cast<std::size_t>(slot)]) << "slot " << slot;
        }
    }
    if (c.rateAfter > 0) {
        EXPECT_EQ(w.Tray().patternSize, c.rateAfter);
    }
    // The game goes on: the tray's pieces can be played.
    EXPECT_FALSE(w.Game().isLose);
}

const std::string kTray = TrayOf(test::kRedCube, test::kPinkBar, "0");
// Cubes per slot of kTray, in slot order: the single cube, the bar of three and the empty slot.
// Keep the two in step.
const std::vector<int> kTrayCubes = {1, 3, 0};

// Takes the board by value, so the shared constant stays intact. The index must be below the
// board's length, as it is not checked.
std::string WithSquare(std::string board, std::size_t at, char value) {
    board[at] = value;
    return board;
}

// Damage costs only the part it touches. A short board is filled with free squares ("111" and 61
// zeros make 64), a long one is cut to 64, and an unknown character becomes a free square. An
// unreadable or absent tray entry leaves its slot empty; only when no entry can be read are new
// pieces drawn. The rate of 7.2 differs from the fallback of 6, so these cases also show that a
// good rate is kept. A rate below 1, above 12 or not a number becomes 6.
INSTANTIATE_TEST_SUITE_P(
    SavedProgress, ADamagedStore,
    testing::Values(DamagedStore{"AShortBoard", "111", kTray, 7.2f, "squares instead of",
                                 "111" + std::string(61, '0'), kTrayCubes, 7.2f},
                    DamagedStore{"ALongBoard", kRowNeedsThree + "11", kTray, 7.2f, "squares instead of",
                                 kRowNeedsThree, kTrayCubes, 7.2f},
                    DamagedStore{"ALetterOnTheBoard", WithSquare(kRowNeedsThree, 4, 'x'), kTray, 7.2f, "'x'",
                                 WithSquare(kRowNeedsThree, 4, '0'), kTrayCubes, 7.2f},
                    DamagedStore{"ANineOnTheBoard", WithSquare(kRowNeedsThree, 7, '9'), kTray, 7.2f, "'9'",
                                 WithSquare(kRowNeedsThree, 7, '0'), kTrayCubes, 7.2f},
                    DamagedStore{"AnUnreadableTrayEntry",
                                 kRowNeedsThree,
                                 TrayOf("3,0,0,x", test::kPinkBar, test::kRedCube),
                                 7.2f,
                                 "BlockPattern.Parse",
                                 kRowNeedsThree,
                                 {0, 3, 1},
                                 7.2f},
                    DamagedStore{"TooFewTrayEntries",
                                 kRowNeedsThree,
                                 std::string(test::kPinkBar) + "|",
                                 7.2f,
                                 "1 entries for 3 slots",
                                 kRowNeedsThree,
                                 {3, 0, 0},
                                 7.2f},
                    DamagedStore{"ATrayWithNothingReadable",
                                 kRowNeedsThree,
                                 "a|b,c|d,e,f|",
                                 7.2f,
                                 "BlockPattern.Parse",
                                 kRowNeedsThree,
                                 {-1, -1, -1},
                                 0},
                    DamagedStore{"ARateBelowOne", kRowNeedsThree, kTray, 0.5f, "draw rate", kRowNeedsThree,
                                 kTrayCubes, 6},
                    DamagedStore{"ANegativeRate", kRowNeedsThree, kTray, -3, "draw rate", kRowNeedsThree,
                                 kTrayCubes, 6},
                    DamagedStore{"ARateAboveTwelve", kRowNeedsThree, kTray, 13, "draw rate", kRowNeedsThree,
                                 kTrayCubes, 6},
                    DamagedStore{"ARateThatIsNotANumber", kRowNeedsThree, kTray, "fast", "draw rate",
                                 kRowNeedsThree, kTrayCubes, 6}),
    [](const testing::TestParamInfo<DamagedStore>& param) { return param.param.name; });

TEST(SavedProgress, ARateAboveTheNumberOfShapesIsReadAsSix) {
    LogCapture log;
    GameWorld w{1, SavedGame(25, kRowNeedsThree, kTray, 9)};
    // The list is cut before the start because the stored rate is checked while the game loads. A
    // rate of 9 lies within 1 to 12 but exceeds the 8 shapes left, so it falls back to 6.
    w.content.patterns.patterns.resize(8);
    w.StartGame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "draw rate"));
    EXPECT_EQ(w.Tray().patternSize, 6.0f);
}

// A rate that must come back unchanged, with the length of the shape list it is checked against.
// Six with a list of six shows that the upper limit itself is allowed.
struct ReadableRate {
    const char* name;
    float rate;
    // How many shapes the list is cut to, or 0 for the shipped list.
    std::size_t shapes;
};

void PrintTo(const ReadableRate& c, std::ostream* out) {
    *out << c.name;
}

class AReadableRate : public testing::TestWithParam<ReadableRate> {};

TEST_P(AReadableRate, IsRestoredWithoutComplaint) {
    const ReadableRate& c = GetParam();
    LogCapture log;
    GameWorld w{1, SavedGame(25, kRowNeedsThree, kTray, c.rate)};
    // The list must be cut before StartGame, or the rate would be checked against the full list.
    if (c.shapes > 0) {
        w.content.patterns.patterns.resize(c.shapes);
    }
    w.StartGame();
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    EXPECT_EQ(w.Tray().patternSize, c.rate);
}

// The rate reads from 1 up to the whole list, at most 12.
INSTANTIATE_TEST_SUITE_P(SavedProgress, AReadableRate,
                         testing::Values(ReadableRate{"BetweenTheLimits", 9.2f, 0}, ReadableRate{"One", 1, 0},
                                         ReadableRate{"TwelveWithTheShippedList", 12, 0},
                                         ReadableRate{"SixWithAListOfSix", 6, 6}),
                         [](const testing::TestParamInfo<ReadableRate>& param) { return param.param.name; });

}  // namespace
}  // namespace octo
