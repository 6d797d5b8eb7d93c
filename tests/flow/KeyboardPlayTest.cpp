#include "flow/KeyboardPlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "flow/GameController.h"
#include "flow/PlayKit.h"
#include "flow/Player.h"
#include "flow/PointerTarget.h"
#include "flow/TutorialManager.h"
#include "pieces/Block.h"
#include "pieces/BoardController.h"
#include "pieces/Cell.h"
#include "pieces/PreviewBoard.h"
#include "pieces/Theme.h"
#include "platform/audio/AudioTestKit.h"
#include "platform/core/Log.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/system/AddressOpener.h"
#include "presentation/LightController.h"
#include "presentation/UIController.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::TrayOf;

// Enough frames for any run of keys to play out: a pick takes a frame more than the other keys, a
// swap two more, and a piece flying back to its slot takes 0.15 s.
constexpr int kPlayOutFrames = 20;

KeyboardPlay& Keys(GameWorld& w) {
    return *w.session.world.Find("Keyboard")->GetComponent<KeyboardPlay>();
}

// Presses the keys a frame apart, as a quick hand would, and lets them play out.
void Press(GameWorld& w, const std::vector<Key>& keys) {
    for (const Key key : keys) {
        w.session.world.Service<Input>().PressKey(key);
        w.Frames(1);
    }
    w.Frames(kPlayOutFrames);
}

int HeldSlot(const GameWorld& w) {
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        if (w.Game().selectedBlock == &w.Slot(slot)) {
            return slot;
        }
    }
    return -1;
}

Vector2Int FirstCubeSquare(const GameWorld& w) {
    return w.Game().selectedBlock->cells[0]->coordinate;
}

std::vector<std::string> HeardClips(GameWorld& w) {
    std::vector<std::string> clips;
    for (const SoundStart& sound : test::Mixer(w).Started()) {
        clips.push_back(sound.clip);
    }
    return clips;
}

// The three puzzles, as the tutorial test lists them, each played with keys alone: the square its
// piece solves it from, and the keys that take the piece there from where it first shows (the middle
// of the board) and drop it. Each path enters one completing position, as a straight drag does.
struct KeyedPuzzle {
    std::vector<Key> hold;
    Key drop;
    Vector2Int square;
    int cubes;
    int lines;
};

const std::vector<KeyedPuzzle> kKeyedTutorial = {
    {{Key::Digit2, Key::Up}, Key::Enter, {4, 4}, 3, 3},
    {{Key::Tab, Key::Up}, Key::Space, {3, 5}, 3, 3},
    {{Key::Digit2}, Key::Enter, {3, 3}, 4, 4},
};

struct KeyedTutorial : testing::Test {
    LogCapture quiet;
    std::unique_ptr<GameWorld> w = std::make_unique<GameWorld>(1, "{}");

    void SetUp() override {
        w->StartGame();
        test::Mixer(*w).SetRecording(true);
    }
    static TutorialManager* Tutorial() { return GameController::controller->tutorial; }
    bool ReachStep(int step) {
        return w->RunUntil([this, step] {
            return Tutorial() != nullptr && Tutorial()->cacheStep == step && !w->Slot(1).cells.empty() &&
                   w->Slot(1).PickBox->Enabled();
        });
    }
    bool HandShown() const { return Tutorial()->hand->ActiveSelf(); }
};

TEST_F(KeyedTutorial, ThreePuzzlesPlayedWithKeysEndTheTutorialWithAFingersScoreAndSounds) {
    test::ScoreRules rules;
    for (std::size_t step = 0; step < kKeyedTutorial.size(); ++step) {
        const KeyedPuzzle& puzzle = kKeyedTutorial[step];
        ASSERT_TRUE(ReachStep(static_cast<int>(step) + 1)) << "step " << step + 1;
        Press(*w, puzzle.hold);
        ASSERT_EQ(HeldSlot(*w), 1) << "step " << step + 1;
        EXPECT_EQ(FirstCubeSquare(*w), puzzle.square) << "step " << step + 1;
        EXPECT_EQ(Keys(*w).HeldSquare(), puzzle.square) << "step " << step + 1;
        rules.EnterCompleting();
        EXPECT_EQ(w->Game().core->matchResults.size(), static_cast<std::size_t>(puzzle.lines))
            << "step " << step + 1;
        EXPECT_EQ(w->Game().Combo(), rules.combo) << "step " << step + 1;
        Press(*w, {puzzle.drop});
        rules.Drop(puzzle.cubes, puzzle.lines);
        ASSERT_TRUE(w->Slot(1).cells.empty()) << "step " << step + 1;
        EXPECT_EQ(Keys(*w).HeldSquare(), std::nullopt);
    }
    ASSERT_TRUE(w->RunUntil([] { return GameController::controller->tutorial == nullptr; }, 2));
    ASSERT_TRUE(w->RunUntil([this] {
        return !w->Slot(0).cells.empty() && !w->Slot(1).cells.empty() && !w->Slot(2).cells.empty();
    }));
    w->Seconds(1);
    EXPECT_EQ(w->Game().Score, rules.score);
    EXPECT_EQ(test::ShownScore(), rules.score);
    EXPECT_EQ(test::BoardTextNow(*w), std::string(64, '0'));
    const std::vector<std::string> keyed = HeardClips(*w);

    // The same tutorial by finger, from a fresh install: the same score and the same sounds in order.
    w.reset();
    w = std::make_unique<GameWorld>(1, "{}");
    SetUp();
    for (std::size_t step = 0; step < kKeyedTutorial.size(); ++step) {
        ASSERT_TRUE(ReachStep(static_cast<int>(step) + 1)) << "step " << step + 1;
        w->Place(1, kKeyedTutorial[step].square);
    }
    ASSERT_TRUE(w->RunUntil([] { return GameController::controller->tutorial == nullptr; }, 2));
    ASSERT_TRUE(w->RunUntil([this] {
        return !w->Slot(0).cells.empty() && !w->Slot(1).cells.empty() && !w->Slot(2).cells.empty();
    }));
    w->Seconds(1);
    EXPECT_EQ(w->Game().Score, rules.score);
    EXPECT_EQ(HeardClips(*w), keyed);
}

TEST_F(KeyedTutorial, AKeyPickHidesTheHandAndAPutBackDoesNotBringItBack) {
    ASSERT_TRUE(ReachStep(1));
    w->Seconds(0.5f);
    ASSERT_TRUE(HandShown());
    // Slot 0 is empty: nothing is taken, nothing is pressed, the hand stays.
    Press(*w, {Key::Digit1});
    EXPECT_EQ(HeldSlot(*w), -1);
    EXPECT_TRUE(HandShown());
    Press(*w, {Key::Digit2});
    ASSERT_EQ(HeldSlot(*w), 1);
    EXPECT_FALSE(HandShown());
    Press(*w, {Key::Backspace});
    EXPECT_EQ(HeldSlot(*w), -1);
    w->Seconds(1);
    EXPECT_FALSE(HandShown());
}

struct RefusedKeys {
    const char* name;
    std::vector<Key> keys;
    // Where the piece's first cube is when it is let go.
    Vector2Int square;
};

class KeyedFirstPuzzleDrop : public KeyedTutorial, public testing::WithParamInterface<RefusedKeys> {};

// The bar shows first with its cubes on (2, 3) to (4, 3), which are taken. Row 4 is free, but only
// (2, 4) to (4, 4) are the puzzle's.
TEST_P(KeyedFirstPuzzleDrop, IsRefusedAndThePieceGoesBackAsAFingersDoes) {
    ASSERT_TRUE(ReachStep(1));
    std::vector<Key> keys = GetParam().keys;
    keys.insert(keys.begin(), Key::Digit2);
    Press(*w, keys);
    ASSERT_EQ(HeldSlot(*w), 1);
    EXPECT_EQ(FirstCubeSquare(*w), GetParam().square);
    Press(*w, {Key::Enter});
    EXPECT_EQ(HeldSlot(*w), -1);
    EXPECT_EQ(w->Slot(1).cells.size(), 3u);
    EXPECT_EQ(test::TimesHeard(*w, "return"), 1);
    w->Seconds(0.5f);
    EXPECT_EQ(test::BoardTextNow(*w), "0022200000222000002220000033300000000000002220000022200000222000");
    EXPECT_EQ(w->Game().Score, 0);
    EXPECT_EQ(Tutorial()->tutStep, 1);
    EXPECT_TRUE(w->Slot(1).PickBox->Enabled());
    EXPECT_EQ(w->Slot(1).Object().LocalPosition(), w->Slot(1).cachePosition);
    // Nothing is stuck: the keys take it again and solve the puzzle.
    Press(*w, {Key::Digit2, Key::Up, Key::Enter});
    EXPECT_TRUE(w->Slot(1).cells.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyedFirstPuzzleDrop,
    testing::Values(RefusedKeys{"WhereItDoesNotFit", {}, {4, 3}},
                    RefusedKeys{
                        "FreeSquaresOutsideThePuzzle", {Key::Up, Key::Right, Key::Right, Key::Right}, {7, 4}},
                    RefusedKeys{"OneCubeOutsideThePuzzle", {Key::Up, Key::Left}, {3, 4}}),
    test::CaseName());

// An interrupted game on an empty board or on one whose bottom row lacks its first three squares.
struct KeyedGame : testing::Test {
    LogCapture quiet;
    std::unique_ptr<GameWorld> w;

    void Start(const std::string& board, const std::string& tray) {
        w = test::Resume(board, tray);
        test::Mixer(*w).SetRecording(true);
    }
};

// What the player sees of a held piece: the squares under its cubes, where its ghosts stand, and the
// colour of every cube on the board (a line about to clear takes the piece's).
struct HeldView {
    std::vector<Vector2Int> squares;
    std::vector<Vector3> ghosts;
    std::vector<const Material*> board;
    std::size_t lines = 0;

    bool operator==(const HeldView&) const = default;
};

HeldView ViewOfTheHeldPiece(const GameWorld& w) {
    HeldView view;
    for (const Cell* cell : w.Game().selectedBlock->cells) {
        view.squares.push_back(cell->coordinate);
    }
    for (const Cell* ghost : PreviewBoard::preview->cells) {
        if (ghost->renderer->Enabled()) {
            view.ghosts.push_back(ghost->Object().Position());
        }
    }
    for (const auto& column : w.Board().Cells) {
        for (const Cell* cube : column) {
            view.board.push_back(cube != nullptr ? cube->renderer->GetMaterial() : nullptr);
        }
    }
    view.lines = w.Game().core->matchResults.size();
    return view;
}

struct KeyedSquare {
    const char* name;
    std::vector<Key> arrows;
    Vector2Int square;
    int ghosts;
    std::size_t lines;
};

class AKeyedPiece : public KeyedGame, public testing::WithParamInterface<KeyedSquare> {};

// The pink bar, first cube at its left end, shows first on (2, 3) to (4, 3).
TEST_P(AKeyedPiece, ShowsTheGhostsAndTintAFingerShowsOverTheSameSquare) {
    Start(BoardOf({"...11111"}), TrayOf("0", test::kPinkBar, "0"));
    w->touch.Pick(1);
    w->touch.Drag(GetParam().square);
    w->Frames(1);
    const HeldView byFinger = ViewOfTheHeldPiece(*w);
    ASSERT_EQ(static_cast<int>(byFinger.ghosts.size()), GetParam().ghosts);
    ASSERT_EQ(byFinger.lines, GetParam().lines);
    // Let go over the tray, and wait for the piece to be back in its slot.
    w->touch.Drag({1, -3});
    w->touch.Release();
    ASSERT_TRUE(w->RunUntil([this] { return w->Slot(1).PickBox->Enabled(); }));

    std::vector<Key> keys = GetParam().arrows;
    keys.insert(keys.begin(), Key::Digit2);
    Press(*w, keys);
    ASSERT_EQ(HeldSlot(*w), 1);
    EXPECT_EQ(Keys(*w).HeldSquare(), GetParam().square);
    EXPECT_EQ(ViewOfTheHeldPiece(*w), byFinger);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AKeyedPiece,
    testing::Values(
        KeyedSquare{"FirstShownInTheMiddle", {}, {2, 3}, 3, 0},
        KeyedSquare{
            "OverTheRowItCompletes", {Key::Left, Key::Left, Key::Down, Key::Down, Key::Down}, {0, 0}, 3, 1},
        KeyedSquare{"PartlyOverTakenSquares", {Key::Down, Key::Down, Key::Down}, {2, 0}, 1, 0}),
    test::CaseName());

TEST_F(KeyedGame, ADropScoresAndLandsAsAFingersDropAndAPutBackKeyReturnsThePiece) {
    Start(BoardOf({"...11111"}), TrayOf("0", test::kPinkBar, "0"));
    Press(*w, {Key::Digit2, Key::Left, Key::Left, Key::Down});
    ASSERT_EQ(HeldSlot(*w), 1);
    Press(*w, {Key::Backspace});
    EXPECT_EQ(HeldSlot(*w), -1);
    EXPECT_EQ(PreviewBoard::preview->previewBlock, nullptr);
    EXPECT_EQ(test::VisibleGhosts(), 0);
    EXPECT_EQ(w->Slot(1).cells.size(), 3u);
    EXPECT_TRUE(test::AllCubesShown(w->Slot(1)));
    EXPECT_EQ(test::TimesHeard(*w, "return"), 1);
    EXPECT_TRUE(w->Slot(1).PickBox->Enabled());
    EXPECT_EQ(w->Slot(1).Object().LocalPosition(), w->Slot(1).cachePosition);
    EXPECT_EQ(w->Slot(1).Object().LocalScale(), Vector3::One());
    EXPECT_EQ(test::BoardTextNow(*w), BoardOf({"...11111"}));
    // Taken again, it shows in the middle once more; down to the gap it completes the row.
    Press(*w, {Key::Digit2, Key::Left, Key::Left, Key::Down, Key::Down, Key::Down, Key::Space});
    EXPECT_TRUE(w->Slot(1).cells.empty());
    EXPECT_EQ(test::TimesHeard(*w, "pick"), 2);
    ASSERT_TRUE(w->RunUntil([this] { return w->Game().IsSettled(); }));
    // 10 before, 2 a cube, and the clear at combo 2: 2 x 1 x 20 + 25.
    EXPECT_EQ(w->Game().Score, 10 + 6 + 65);
}

struct TrayKeys {
    const char* name;
    std::string tray;
    std::vector<Key> keys;
    // The slot held afterwards, -1 for none, and how many pieces went back meanwhile.
    int held;
    int returns;
};

class TrayKeysTable : public KeyedGame, public testing::WithParamInterface<TrayKeys> {};

TEST_P(TrayKeysTable, TakeTheSlotAPlayerExpects) {
    Start(BoardOf({}), GetParam().tray);
    std::vector<Vector3> resting;
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        resting.push_back(w->Slot(slot).Object().LocalPosition());
    }
    Press(*w, GetParam().keys);
    EXPECT_EQ(HeldSlot(*w), GetParam().held);
    EXPECT_EQ(Keys(*w).HeldSquare().has_value(), GetParam().held >= 0);
    EXPECT_EQ(test::TimesHeard(*w, "return"), GetParam().returns);
    // Every piece not held is back in its slot.
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        if (slot != GetParam().held) {
            EXPECT_EQ(w->Slot(slot).Object().LocalPosition(), resting[static_cast<std::size_t>(slot)])
                << slot;
        }
    }
}

const std::string kFullTray = TrayOf(test::kRedCube, test::kYellowDomino, test::kBlueCube);
const std::string kNoMiddle = TrayOf(test::kRedCube, "0", test::kBlueCube);
const std::string kOnlyMiddle = TrayOf("0", test::kYellowDomino, "0");

INSTANTIATE_TEST_SUITE_P(
    Keys, TrayKeysTable,
    testing::Values(
        TrayKeys{"TabTakesTheFirstPiece", kFullTray, {Key::Tab}, 0, 0},
        TrayKeys{"TabPutsBackAndTakesTheNext", kFullTray, {Key::Tab, Key::Tab}, 1, 1},
        TrayKeys{"TabGoesRound", kFullTray, {Key::Tab, Key::Tab, Key::Tab, Key::Tab}, 0, 3},
        TrayKeys{"TabSkipsAnEmptySlot", kNoMiddle, {Key::Tab, Key::Tab}, 2, 1},
        TrayKeys{"TabKeepsTheOnlyPiece", kOnlyMiddle, {Key::Tab, Key::Tab}, 1, 0},
        TrayKeys{"TabAfterAPutBackTakesTheNext", kFullTray, {Key::Digit2, Key::Backspace, Key::Tab}, 2, 1},
        TrayKeys{"ADigitTakesItsSlot", kFullTray, {Key::Digit3}, 2, 0},
        TrayKeys{"ADigitWhileHoldingSwaps", kFullTray, {Key::Digit1, Key::Digit2}, 1, 1},
        TrayKeys{"TheHeldPiecesDigitKeepsIt", kFullTray, {Key::Digit1, Key::Digit1}, 0, 0},
        TrayKeys{"AnEmptySlotsDigitTakesNothing", kNoMiddle, {Key::Digit2}, -1, 0},
        TrayKeys{"AnEmptySlotsDigitWhileHoldingKeepsThePiece", kNoMiddle, {Key::Digit1, Key::Digit2}, 0, 0},
        TrayKeys{"ArrowsAndDropsHoldingNothingDoNothing",
                 kFullTray,
                 {Key::Left, Key::Up, Key::Enter, Key::Space, Key::Backspace},
                 -1,
                 0},
        TrayKeys{"AQuickSwapBackWaitsForThePieceInItsSlot",
                 kFullTray,
                 {Key::Digit1, Key::Digit2, Key::Digit1},
                 0,
                 2}),
    test::CaseName());

struct Edge {
    const char* name;
    const char* piece;
    std::vector<Key> arrows;
    Vector2Int square;
};

class ArrowsAtTheEdge : public KeyedGame, public testing::WithParamInterface<Edge> {};

TEST_P(ArrowsAtTheEdge, KeepTheWholePieceOnTheBoard) {
    Start(BoardOf({}), TrayOf(GetParam().piece, "0", "0"));
    std::vector<Key> keys = GetParam().arrows;
    keys.insert(keys.begin(), Key::Digit1);
    Press(*w, keys);
    ASSERT_EQ(HeldSlot(*w), 0);
    EXPECT_EQ(Keys(*w).HeldSquare(), GetParam().square);
    EXPECT_EQ(FirstCubeSquare(*w), GetParam().square);
    EXPECT_TRUE(w->Game().selectedBlock->isOnboard());
    EXPECT_EQ(static_cast<std::size_t>(test::VisibleGhosts()), w->Game().selectedBlock->cells.size());
}

std::vector<Key> Times(int count, Key key) {
    return std::vector<Key>(static_cast<std::size_t>(count), key);
}

// The pink bar's first cube is its left end, the tutorial's bar's its right end, the red column's its
// bottom; the purple square of nine starts at its bottom-left corner.
constexpr const char* kBarFromTheRight = "3,2,0,1,0,0,0,3,1,7";

INSTANTIATE_TEST_SUITE_P(
    Keys, ArrowsAtTheEdge,
    testing::Values(Edge{"TheMiddle", test::kPinkBar, {}, {2, 3}},
                    Edge{"LeftEdge", test::kPinkBar, Times(8, Key::Left), {0, 3}},
                    Edge{"RightEdge", test::kPinkBar, Times(8, Key::Right), {5, 3}},
                    Edge{"TopEdge", test::kPinkBar, Times(8, Key::Up), {2, 7}},
                    Edge{"BottomEdge", test::kPinkBar, Times(8, Key::Down), {2, 0}},
                    Edge{"LeftEdgeFromTheRightEnd", kBarFromTheRight, Times(8, Key::Left), {2, 3}},
                    Edge{"RightEdgeFromTheRightEnd", kBarFromTheRight, Times(8, Key::Right), {7, 3}},
                    Edge{"ColumnTop", test::kRedColumnOf3, Times(8, Key::Up), {3, 5}},
                    Edge{"SquareOfNineInTheMiddle", test::kPurpleSquareOf9, {}, {2, 2}},
                    Edge{"SquareOfNineTopRight",
                         test::kPurpleSquareOf9,
                         {Key::Up, Key::Up, Key::Up, Key::Up, Key::Right, Key::Right, Key::Right, Key::Right},
                         {5, 5}}),
    test::CaseName());

TEST_F(KeyedGame, EscapeStaysTheBackKeyAndDoesNothingDuringPlay) {
    Start(BoardOf({}), kFullTray);
    Press(*w, {Key::Digit2, Key::Right});
    ASSERT_EQ(HeldSlot(*w), 1);
    const std::string storedBefore = w->StoredText();
    w->session.world.Service<Input>().PressBackKey();
    w->Frames(kPlayOutFrames);
    EXPECT_EQ(HeldSlot(*w), 1);
    EXPECT_EQ(Keys(*w).HeldSquare(), (Vector2Int{4, 3}));
    EXPECT_EQ(UIController::ui->uIScene, UIController::UIScene::Gameplay);
    EXPECT_EQ(w->StoredText(), storedBefore);
    Press(*w, {Key::Enter});
    EXPECT_TRUE(w->Slot(1).cells.empty());
}

struct FingerFirst {
    const char* name;
    int slot;
};

class AKeyPickWhileAFingerHoldsAPiece : public KeyedGame, public testing::WithParamInterface<FingerFirst> {};

TEST_P(AKeyPickWhileAFingerHoldsAPiece, IsIgnored) {
    Start(BoardOf({}), kFullTray);
    const int held = GetParam().slot;
    w->touch.Pick(held);
    ASSERT_EQ(HeldSlot(*w), held);
    Press(*w, {Key::Digit2});
    EXPECT_EQ(Keys(*w).HeldSquare(), std::nullopt);
    Press(*w, {Key::Left, Key::Enter});
    EXPECT_EQ(HeldSlot(*w), held);
    EXPECT_EQ(test::TimesHeard(*w, "pick"), 1);
    w->touch.Drag({6, 6});
    w->touch.Release();
    EXPECT_TRUE(w->Slot(held).cells.empty());
    EXPECT_EQ(w->Board().model.Text()[6 + 6 * 8], held == 0 ? '1' : '2');
    // Once the finger is up, the keys play again.
    Press(*w, {Key::Digit3, Key::Enter});
    EXPECT_TRUE(w->Slot(2).cells.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, AKeyPickWhileAFingerHoldsAPiece,
                         testing::Values(FingerFirst{"AnotherPiece", 0}, FingerFirst{"ThatVeryPiece", 1}),
                         test::CaseName());

TEST_F(KeyedGame, AFingerWhileTheKeysHoldAPiecePressesNothing) {
    Start(BoardOf({}), kFullTray);
    Press(*w, {Key::Digit1});
    ASSERT_EQ(HeldSlot(*w), 0);
    const std::optional<Vector2> slot = PointerTarget(w->session.world).PickPixel(1);
    ASSERT_TRUE(slot);
    w->touch.Press(*slot);
    w->touch.Move(*slot + Vector2{0, 40});
    EXPECT_EQ(HeldSlot(*w), 0);
    EXPECT_EQ(test::TimesHeard(*w, "pick"), 1);
    w->touch.Release();
    Press(*w, {Key::Left, Key::Enter});
    EXPECT_TRUE(w->Slot(0).cells.empty());
    EXPECT_EQ(w->Board().model.Text()[2 + 3 * 8], '1');
    EXPECT_EQ(w->Slot(1).cells.size(), 2u);
}

// While the keys hold a piece the controls take the mouse or a finger as ever; the held piece stays
// where the keys put it.
struct HeldToggle {
    const char* name;
    const char* control;
    bool (*setting)(GameWorld&);
    // Whether the toggle changes the cubes' colours.
    bool recolours;
};

bool LightOn(GameWorld& w) {
    return LightController::Enable(w.session.world.Prefs());
}

bool SoundOn(GameWorld& /*w*/) {
    return AudioManager::EnableSound();
}

bool ColourBlind(GameWorld& w) {
    return Theme::ColorBlind(w.session.world.Prefs());
}

// The colour each shown ghost is drawn in.
std::vector<Color> GhostColours() {
    std::vector<Color> colours;
    for (const Cell* ghost : PreviewBoard::preview->cells) {
        if (ghost->renderer->Enabled()) {
            colours.push_back(ghost->renderer->GetMaterial()->color);
        }
    }
    return colours;
}

class AToggleWhileTheKeysHoldAPiece : public KeyedGame, public testing::WithParamInterface<HeldToggle> {};

TEST_P(AToggleWhileTheKeysHoldAPiece, TakesATapAtOnce) {
    Start(BoardOf({}), kFullTray);
    Press(*w, {Key::Digit2, Key::Down});
    ASSERT_EQ(HeldSlot(*w), 1);
    const std::optional<Vector2Int> square = Keys(*w).HeldSquare();
    ASSERT_EQ(test::VisibleGhosts(), 2);
    const bool before = GetParam().setting(*w);
    const std::vector<Color> ghostsBefore = GhostColours();
    ASSERT_TRUE(w->touch.Tap(GetParam().control));
    EXPECT_NE(GetParam().setting(*w), before);
    EXPECT_EQ(GhostColours() != ghostsBefore, GetParam().recolours);
    EXPECT_EQ(HeldSlot(*w), 1);
    EXPECT_EQ(Keys(*w).HeldSquare(), square);
    // The ghost of the held yellow domino shows the palette in use now.
    const Color yellow = Theme::theme->GetCellColor(BlockColor::Yellow).ToColor();
    EXPECT_EQ(GhostColours(), std::vector<Color>(2, yellow));
    // And the keys go on with the piece.
    Press(*w, {Key::Enter});
    EXPECT_TRUE(w->Slot(1).cells.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, AToggleWhileTheKeysHoldAPiece,
                         testing::Values(HeldToggle{"Light", "light button", LightOn, false},
                                         HeldToggle{"Sound", "sound button", SoundOn, false},
                                         HeldToggle{"Colours", "palette button", ColourBlind, true}),
                         test::CaseName());

TEST_F(KeyedGame, PrivacyWhileTheKeysHoldAPieceOpensItsPage) {
    Start(BoardOf({}), kFullTray);
    Press(*w, {Key::Digit1});
    ASSERT_EQ(HeldSlot(*w), 0);
    ASSERT_TRUE(w->touch.Tap("policy button"));
    EXPECT_EQ(w->session.world.Service<AddressOpener>().Recorded().size(), 1u);
}

TEST_F(KeyedGame, RestartWhileTheKeysHoldAPiecePutsItBackAndRestarts) {
    Start(BoardOf({"...11111"}), kFullTray);
    Press(*w, {Key::Digit2, Key::Left});
    ASSERT_EQ(HeldSlot(*w), 1);
    ASSERT_TRUE(w->touch.Tap("restart button"));
    EXPECT_EQ(HeldSlot(*w), -1);
    EXPECT_EQ(PreviewBoard::preview->previewBlock, nullptr);
    EXPECT_EQ(test::VisibleGhosts(), 0);
    EXPECT_EQ(test::TimesHeard(*w, "return"), 1);
    EXPECT_EQ(Player::LoseCount(w->session.world.Prefs()), 1);
    EXPECT_EQ(test::BoardTextNow(*w), std::string(64, '0'));
    ASSERT_TRUE(w->RunUntil([this] { return w->Game().IsSettled() && w->Slot(1).PickBox->Enabled(); }));
    EXPECT_EQ(Keys(*w).HeldSquare(), std::nullopt);
    // The new tray plays by keys as the old one did.
    Press(*w, {Key::Digit1, Key::Enter});
    EXPECT_TRUE(w->Slot(0).cells.empty());
    EXPECT_NE(test::BoardTextNow(*w), std::string(64, '0'));
}

struct HeldTouch {
    const char* name;
    std::optional<Vector2> (*pixel)(GameWorld&);
};

class ATouchWhileTheKeysHoldAPiece : public KeyedGame, public testing::WithParamInterface<HeldTouch> {};

TEST_P(ATouchWhileTheKeysHoldAPiece, TakesNothingOfTheTrayOrTheBoard) {
    Start(BoardOf({}), kFullTray);
    Press(*w, {Key::Digit1});
    ASSERT_EQ(HeldSlot(*w), 0);
    const std::optional<Vector2Int> square = Keys(*w).HeldSquare();
    const std::optional<Vector2> pixel = GetParam().pixel(*w);
    ASSERT_TRUE(pixel);
    w->touch.Press(*pixel);
    w->touch.Move(*pixel + Vector2{60, 60});
    w->touch.Release();
    w->Frames(kPlayOutFrames);
    EXPECT_EQ(HeldSlot(*w), 0);
    EXPECT_EQ(Keys(*w).HeldSquare(), square);
    EXPECT_EQ(test::TimesHeard(*w, "pick"), 1);
    EXPECT_EQ(test::BoardTextNow(*w), std::string(64, '0'));
    Press(*w, {Key::Enter});
    EXPECT_TRUE(w->Slot(0).cells.empty());
    EXPECT_EQ(w->Board().model.Text()[static_cast<std::size_t>(square->x + square->y * 8)], '1');
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ATouchWhileTheKeysHoldAPiece,
    testing::Values(HeldTouch{"OnAnotherPiece",
                              [](GameWorld& w) { return PointerTarget(w.session.world).PickPixel(1); }},
                    HeldTouch{"OnTheBoard",
                              [](GameWorld& w) {
                                  return PointerTarget(w.session.world).SquarePixel({6, 6});
                              }},
                    HeldTouch{"OnTheHeldPiece",
                              [](GameWorld& w) {
                                  return PointerTarget(w.session.world).SquarePixel({3, 3});
                              }}),
    test::CaseName());

struct FocusLoss {
    const char* name;
    // Frames from the pick key to the focus loss: 1 leaves the press on its way to the piece.
    int frames;
};

class TheFocusGoing : public KeyedGame, public testing::WithParamInterface<FocusLoss> {};

TEST_P(TheFocusGoing, SendsTheKeyedPieceBackAndTheKeysLetGoOfIt) {
    Start(BoardOf({}), kFullTray);
    w->session.world.Service<Input>().PressKey(Key::Digit1);
    w->Frames(GetParam().frames);
    w->session.world.SetFocus(false);
    w->Frames(kPlayOutFrames);
    w->session.world.SetFocus(true);
    EXPECT_EQ(HeldSlot(*w), -1);
    EXPECT_EQ(Keys(*w).HeldSquare(), std::nullopt);
    EXPECT_EQ(w->session.world.Service<Input>().touchCount(), 0);
    EXPECT_EQ(w->Slot(0).Object().LocalScale(), Vector3::One());
    // The keys go on from nothing held: a drop key drops nothing, a pick takes the piece again.
    Press(*w, {Key::Enter});
    EXPECT_EQ(w->Slot(0).cells.size(), 1u);
    Press(*w, {Key::Digit1, Key::Enter});
    EXPECT_TRUE(w->Slot(0).cells.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, TheFocusGoing,
                         testing::Values(FocusLoss{"WhileThePieceIsHeld", kPlayOutFrames},
                                         FocusLoss{"WhileThePickIsOnItsWay", 1}),
                         test::CaseName());

}  // namespace
}  // namespace octo
