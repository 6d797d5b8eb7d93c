#include "pieces/BlockSpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "flow/PlayKit.h"
#include "flow/Player.h"
#include "pieces/Block.h"
#include "pieces/Cell.h"
#include "platform/core/Log.h"
#include "platform/input/BoxCollider.h"
#include "rules/Patterns.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::TrayOf;

// Empties the tray and draws three new pieces, as after a placed tray; the list index of each, as the
// draw tells it.
std::array<int, BlockSpawner::Amount> DrawnIndexes(GameWorld& w) {
    // The listener holds a reference to this local vector, so it must be gone before the function
    // returns. RemoveAllListeners takes off every other listener of the event as well, so a test
    // that listens for itself cannot use this helper.
    std::vector<Replay::Draw> draws;
    w.Tray().drew.AddListener([&draws](const Replay::Draw& draw) { draws.push_back(draw); });
    w.Tray().ResetSelectArea();
    w.Tray().DrawPatternBlock();
    w.Tray().drew.RemoveAllListeners();
    std::array<int, BlockSpawner::Amount> indexes{};
    // A wrong number of draws fails the test but does not stop it; the smaller of the two sizes
    // keeps the loop in bounds, and slots without a draw stay at index 0.
    EXPECT_EQ(draws.size(), indexes.size());
    for (std::size_t slot = 0; slot < std::min(draws.size(), indexes.size()); ++slot) {
        indexes[slot] = draws[slot].pattern;
    }
    return indexes;
}

// The same; the highest index drawn.
int DrawAgain(GameWorld& w) {
    // The draw widens the rate as a side effect, so a caller that wants the rate of this draw
    // reads patternSize before the call.
    const std::array<int, BlockSpawner::Amount> indexes = DrawnIndexes(w);
    return *std::max_element(indexes.begin(), indexes.end());
}

// ---------------------------------------------------------------------------------------------
// The draw widens with every draw.

struct ShapeList {
    const char* name;
    // How many shapes the list holds: the shipped list cut short or lengthened with copies of its own.
    int shapes;
};

// GoogleTest finds this overload through the namespace of the type and prints the case by its name
// in a failure message, so it has to stay beside the struct.
void PrintTo(const ShapeList& c, std::ostream* out) {
    *out << c.name;
}

class DrawWidening : public testing::TestWithParam<ShapeList> {};

// Works out the rate on its own, next to the tray's, and compares the two after each of 40 draws.
TEST_P(DrawWidening, ThePrefixGrowsByAFortiethOfTheShapesBeyondSixPerDrawUpToTwelve) {
    LogCapture quiet;
    GameWorld w;
    auto& list = w.content.patterns.patterns;
    // A negative count stands for the shipped list at its own length.
    const int shapes = GetParam().shapes < 0 ? static_cast<int>(list.size()) : GetParam().shapes;
    while (static_cast<int>(list.size()) < shapes) {
        // Copies go round the first twelve shapes: at size 25 the next one is a copy of index 1.
        // The list needs twelve shapes to begin with, because below that the remainder is the size
        // itself, one past the last index.
        list.push_back(list[list.size() % 12]);
    }
    list.resize(static_cast<std::size_t>(shapes));
    // The list must have its final length by now, because starting the game already makes the
    // first draw.
    w.StartGame();
    // With 30 shapes the step is 24 / 40 = 0.6, so the rate is 6.6 after the first draw and gets
    // to 12 after about ten. With six shapes the step is 0 and the rate stays at 6.
    const float step = static_cast<float>(shapes - 6) / 40;
    float expected = std::min(6 + step, 12.0f);
    ASSERT_NEAR(w.Tray().patternSize, expected, 1e-4f) << "after the first draw";
    bool reachedTwelve = false;
    for (int draw = 2; draw <= 40; ++draw) {
        // Read before the draw, since a draw uses the rate it finds and widens it afterwards. The
        // fraction is dropped: at 6.6 only indexes 0 to 5 may come out.
        const auto drawable = static_cast<int>(w.Tray().patternSize);
        const int highest = DrawAgain(w);
        ASSERT_GE(highest, 0);
        EXPECT_LT(highest, drawable) << "draw " << draw;
        expected = std::min(expected + step, 12.0f);
        // Once capped, the expected value is exactly 12, so the tray's rate is compared exactly
        // too; below the cap a small tolerance takes up the rounding of the repeated sums.
        if (expected == 12) {
            EXPECT_EQ(w.Tray().patternSize, 12.0f) << "draw " << draw;
            reachedTwelve = true;
        } else {
            EXPECT_NEAR(w.Tray().patternSize, expected, 1e-4f) << "draw " << draw;
        }
    }
    // Without the cap, 40 draws would bring the rate to 6 + (shapes - 6), the length of the list.
    // A new case therefore needs either six shapes or clearly more than twelve.
    EXPECT_EQ(reachedTwelve, shapes > 6);
    if (shapes == 6) {
        EXPECT_EQ(w.Tray().patternSize, 6.0f);
    }
}

// The case name becomes part of the test name, so it must be unique in the suite and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(BlockSpawner, DrawWidening,
                         testing::Values(ShapeList{"TheShippedList", -1}, ShapeList{"ThirtyShapes", 30},
                                         ShapeList{"SixShapes", 6}),
                         [](const testing::TestParamInfo<ShapeList>& param) { return param.param.name; });

TEST(BlockSpawner, TheShippedListIsDrawnFromTheFirstSixShapesFirstAndNeverBeyondTwelve) {
    LogCapture quiet;
    GameWorld w;
    w.StartGame();
    const int shipped = static_cast<int>(w.content.patterns.patterns.size());
    ASSERT_GE(shipped, static_cast<int>(Patterns::WidestPatternCount));
    // At 6 the draw keeps to indexes 0 to 5.
    int highest = -1;
    for (int draw = 0; draw < 30; ++draw) {
        // The draw before has widened the rate, so it goes back to 6 each time. Thirty trays give
        // 90 pieces in which index 5 has to turn up.
        w.Tray().patternSize = 6;
        highest = std::max(highest, DrawAgain(w));
    }
    EXPECT_EQ(highest, 5);
    // Widened to the full 12, the draw reaches index 11 and nothing past it.
    highest = -1;
    // Here the rate is left to widen from draw to draw until it stops at 12; the trays after that
    // are the ones that can reach index 11.
    for (int draw = 0; draw < 60; ++draw) {
        highest = std::max(highest, DrawAgain(w));
    }
    EXPECT_EQ(w.Tray().patternSize, 12.0f);
    EXPECT_EQ(highest, 11);
}

// ---------------------------------------------------------------------------------------------
// Every shape of the drawable prefix comes out, the first as well as the last.

struct DrawRate {
    const char* name;
    // The value given to patternSize before each tray. Only its whole part counts, so 9.5 draws
    // from nine shapes, indexes 0 to 8.
    float rate;
    // The shapes at the front of the shipped list that this rate draws from.
    int prefix;
};

void PrintTo(const DrawRate& c, std::ostream* out) {
    *out << c.name;
}

class ADrawAtARate : public testing::TestWithParam<DrawRate> {};

TEST_P(ADrawAtARate, GivesEveryShapeOfThePrefixAndNoneBeyondIt) {
    LogCapture quiet;
    GameWorld w;
    w.StartGame();
    const std::size_t shapes = w.content.patterns.patterns.size();
    // At least one shape must lie beyond the widest prefix, or the case at rate 12 would have
    // nothing to show that it is left out.
    ASSERT_GT(shapes, Patterns::WidestPatternCount);
    std::vector<int> drawn(shapes, 0);
    for (int draw = 0; draw < 100; ++draw) {
        // Each draw widens the rate; it is set back so that every draw is at the rate of the case.
        w.Tray().patternSize = GetParam().rate;
        for (const int index : DrawnIndexes(w)) {
            // A negative index would turn into a huge one in the cast below, so the test stops
            // here first.
            ASSERT_GE(index, 0) << "draw " << draw;
            drawn[static_cast<std::size_t>(index)] += 1;
        }
    }
    for (std::size_t index = 0; index < shapes; ++index) {
        // The 300 pieces of 100 trays fall on at most twelve shapes, which leaves ample room for
        // each of them to appear.
        if (static_cast<int>(index) < GetParam().prefix) {
            EXPECT_GT(drawn[index], 0) << "index " << index;
        } else {
            EXPECT_EQ(drawn[index], 0) << "index " << index;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BlockSpawner, ADrawAtARate,
                         testing::Values(DrawRate{"TheOpeningRate", 6, 6},
                                         DrawRate{"ARateBetweenWholeNumbers", 9.5f, 9},
                                         DrawRate{"TheWidestRate", 12, 12}),
                         [](const testing::TestParamInfo<DrawRate>& param) { return param.param.name; });

// ---------------------------------------------------------------------------------------------
// What a draw tells is what it drew, and it depends on the generator alone.

// The entry as a draw's numbers turn it, in the order the tray applies them.
BlockPattern AsDrawn(BlockPattern entry, const Replay::Draw& draw) {
    // The flip number picks the entry: 0 leaves the shape, 1 flips it horizontally, 2 vertically.
    // at() throws on a number outside the table, so a bad draw fails the test instead of reading
    // past the end.
    constexpr std::array<void (BlockPattern::*)(), 3> kFlips{nullptr, &BlockPattern::HorizontalFlip,
                                                             &BlockPattern::VerticalFlip};
    // The rotation number counts quarter turns, from 0 to 3. The flip has to come before the turn,
    // because swapping a flip and a quarter turn gives another result for many shapes.
    constexpr std::array<void (BlockPattern::*)(), 4> kTurns{
        nullptr, &BlockPattern::Rotate90, &BlockPattern::Rotate180, &BlockPattern::Rotate270};
    if (const auto flip = kFlips.at(static_cast<std::size_t>(draw.flip))) {
        (entry.*flip)();
    }
    if (const auto turn = kTurns.at(static_cast<std::size_t>(draw.rotation))) {
        (entry.*turn)();
    }
    // The colour comes from the draw alone and replaces whatever the entry carries.
    entry.color = static_cast<BlockColor>(draw.color);
    return entry;
}

// Empties the tray and draws three new pieces; the draws, as the tray tells them.
std::vector<Replay::Draw> DrawTray(GameWorld& w) {
    std::vector<Replay::Draw> draws;
    w.Tray().drew.AddListener([&draws](const Replay::Draw& draw) { draws.push_back(draw); });
    w.Tray().ResetSelectArea();
    w.Tray().DrawPatternBlock();
    w.Tray().drew.RemoveAllListeners();
    EXPECT_EQ(draws.size(), static_cast<std::size_t>(BlockSpawner::Amount));
    return draws;
}

struct DrawKind {
    const char* name;
    bool copies;
};

void PrintTo(const DrawKind& c, std::ostream* out) {
    *out << c.name;
}

class ADraw : public testing::TestWithParam<DrawKind> {};

// The tray's own draw turns the entries, and each turn starts where the draws before left the entry;
// the first replays' draw turned a copy of the authored entry every time.
TEST_P(ADraw, GivesEachPieceItsEntryFlippedTurnedAndColouredAsItsDrawSays) {
    LogCapture quiet;
    GameWorld w;
    w.StartGame();
    w.Tray().drawsCopies = GetParam().copies;
    const std::vector<BlockPattern> authored = w.content.patterns.patterns;
    std::vector<BlockPattern> list = authored;
    for (int tray = 0; tray < 20; ++tray) {
        const std::vector<Replay::Draw> draws = DrawTray(w);
        std::vector<BlockPattern> pieces;
        for (const Replay::Draw& draw : draws) {
            const auto index = static_cast<std::size_t>(draw.pattern);
            if (GetParam().copies) {
                pieces.push_back(AsDrawn(authored[index], draw));
            } else {
                list[index] = AsDrawn(list[index], draw);
            }
        }
        for (int slot = 0; slot < static_cast<int>(draws.size()); ++slot) {
            const auto index = static_cast<std::size_t>(draws[static_cast<std::size_t>(slot)].pattern);
            EXPECT_EQ(w.Slot(slot).pattern,
                      GetParam().copies ? pieces[static_cast<std::size_t>(slot)] : list[index])
                << "tray " << tray << ", slot " << slot;
        }
    }
    EXPECT_EQ(w.content.patterns.patterns, list);
    // The states the tray tells for its list turn the authored shapes into the list as it is.
    const std::vector<PatternState> states = w.Tray().ListState();
    ASSERT_EQ(states.size(), authored.size());
    for (std::size_t index = 0; index < authored.size(); ++index) {
        BlockPattern shape = authored[index];
        states[index].Apply(shape);
        EXPECT_EQ(shape, list[index]) << "shape " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(BlockSpawner, ADraw,
                         testing::Values(DrawKind{"OfTheTray", false}, DrawKind{"OfTheFirstReplays", true}),
                         [](const testing::TestParamInfo<DrawKind>& param) { return param.param.name; });

TEST(BlockSpawner, OneEntryDrawnTwiceInATrayGivesTwoPiecesAlike) {
    LogCapture quiet;
    GameWorld w;
    w.StartGame();
    int repeats = 0;
    for (int tray = 0; tray < 100; ++tray) {
        w.Tray().patternSize = 6;
        const std::vector<Replay::Draw> draws = DrawTray(w);
        for (std::size_t a = 0; a < draws.size(); ++a) {
            for (std::size_t b = a + 1; b < draws.size(); ++b) {
                if (draws[a].pattern == draws[b].pattern) {
                    ++repeats;
                    EXPECT_EQ(w.Slot(static_cast<int>(a)).pattern, w.Slot(static_cast<int>(b)).pattern)
                        << "tray " << tray << ", slots " << a << " and " << b;
                }
            }
        }
    }
    EXPECT_GT(repeats, 10);
}

// Whether the piece's cubes, as a set, are the authored shape's under some quarter turn.
bool IsATurnOf(const BlockPattern& authored, const BlockPattern& piece) {
    auto cubes = [](const BlockPattern& pattern) {
        std::vector<std::pair<int, int>> set;
        for (const Vector2Int cube : pattern.coordinates) {
            set.emplace_back(cube.x, cube.y);
        }
        std::sort(set.begin(), set.end());
        return set;
    };
    BlockPattern turned = authored;
    for (int turn = 0; turn < 4; ++turn, turned.Rotate90()) {
        if (turned.Size == piece.Size && cubes(turned) == cubes(piece)) {
            return true;
        }
    }
    return false;
}

// A shape with a mirror image comes mirrored half the time: the flips and turns on the list even out,
// where flipping the authored shape each time would mirror it two draws in three.
TEST(BlockSpawner, AShapeWithAMirrorImageComesMirroredHalfTheTime) {
    LogCapture quiet;
    GameWorld w;
    w.StartGame();
    const std::vector<BlockPattern> authored = w.content.patterns.patterns;
    const std::size_t drawable = Patterns::WidestPatternCount;
    ASSERT_GE(authored.size(), drawable);
    std::vector<bool> chiral(drawable);
    for (std::size_t index = 0; index < drawable; ++index) {
        BlockPattern mirrored = authored[index];
        mirrored.HorizontalFlip();
        chiral[index] = !IsATurnOf(authored[index], mirrored);
    }
    ASSERT_GT(std::count(chiral.begin(), chiral.end(), true), 0);
    std::vector<int> drawn(drawable, 0);
    std::vector<int> mirrored(drawn);
    for (int tray = 0; tray < 3000; ++tray) {
        w.Tray().patternSize = static_cast<float>(drawable);
        const std::vector<Replay::Draw> draws = DrawTray(w);
        for (int slot = 0; slot < static_cast<int>(draws.size()); ++slot) {
            const auto index = static_cast<std::size_t>(draws[static_cast<std::size_t>(slot)].pattern);
            drawn[index] += 1;
            mirrored[index] += IsATurnOf(authored[index], w.Slot(slot).pattern) ? 0 : 1;
        }
    }
    for (std::size_t index = 0; index < drawable; ++index) {
        if (!chiral[index]) {
            EXPECT_EQ(mirrored[index], 0) << "shape " << index << " has no mirror image";
            continue;
        }
        // Four standard deviations of the share in as many draws with even odds: one failure in some
        // fifteen thousand shapes where the odds are even, and far below the two in three of a draw
        // that flips the authored shape.
        const double n = drawn[index];
        ASSERT_GT(n, 500) << "shape " << index;
        const double tolerance = 4 * std::sqrt(0.25 / n);
        EXPECT_NEAR(mirrored[index] / n, 0.5, tolerance) << "shape " << index << ", " << n << " draws";
    }
}

// A replay names its seed and the states of the list: the trays drawn before it, in this run or in any
// other, change nothing.
TEST(BlockSpawner, ASeedDrawsTheSameTraysFromTheSameListStatesWhateverWasDrawnBefore) {
    LogCapture quiet;
    // One world at a time: the game's controller and board are the latest world's.
    std::vector<PatternState> states;
    auto trays = [&states](int before) {
        GameWorld w;
        w.StartGame();
        for (int tray = 0; tray < before; ++tray) {
            DrawTray(w);
        }
        if (states.empty()) {
            states = w.Tray().ListState();
        }
        w.Tray().SetListState(states);
        EXPECT_EQ(w.Tray().ListState(), states);
        w.session.world.GetRandom().Seed(77);
        w.Tray().patternSize = 6;
        std::vector<std::string> drawn;
        for (int tray = 0; tray < 10; ++tray) {
            DrawTray(w);
            drawn.push_back(Player::TrayText(w.Tray().blockParents));
        }
        return drawn;
    };
    const std::vector<std::string> afterMany = trays(25);
    EXPECT_EQ(trays(3), afterMany);
}

// ---------------------------------------------------------------------------------------------
// One cell size for the whole tray.

struct TrayCellSize {
    const char* name;
    std::string tray;
    // Slot size to use instead of the scene's, or 0 for the scene's own.
    float slotSide;
    // The expected edge of a cell: the smallest of 0.5, the slot width over the widest piece and
    // the slot height over the tallest. In slots of 2 a line of five gives 2 / 5 = 0.4, while
    // single cubes would allow 2 and are held at 0.5.
    float cellSize;
};

void PrintTo(const TrayCellSize& c, std::ostream* out) {
    *out << c.name;
}

class OneCellSize : public testing::TestWithParam<TrayCellSize> {};

TEST_P(OneCellSize, IsSetByTheWidestAndTallestPieceAndNeverAboveHalf) {
    LogCapture quiet;
    auto w = test::Resume(BoardOf({}), TrayOf("0", test::kRedCube, "0"));
    const TrayCellSize& c = GetParam();
    if (c.slotSide > 0) {
        // Has to be set before the draw, which works out the cell size from it.
        w->Tray().blockArea = {c.slotSide, c.slotSide};
    }
    w->Tray().ResetSelectArea();
    w->Tray().DrawPatternBlock(test::Entries(c.tray), 3);
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        const Block& piece = w->Slot(slot);
        EXPECT_FLOAT_EQ(piece.cellsize, c.cellSize) << "slot " << slot;
        // growsize undoes the shrinking: a piece with cells of 0.4 grows by 2.5, which brings each
        // cell to an edge of 1.
        EXPECT_FLOAT_EQ(piece.growsize, 1 / c.cellSize) << "slot " << slot;
        for (const Cell* cell : piece.cells) {
            EXPECT_FLOAT_EQ(cell->Object().LocalScale().x, c.cellSize) << "slot " << slot;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    BlockSpawner, OneCellSize,
    testing::Values(
        // The scene's slots are 2.87 wide and 2.4 high.
        TrayCellSize{"AWidePieceInTheScenesSlots",
                     TrayOf(test::kBlueLineOf5, test::kRedCube, test::kYellowDomino), 0, 0.5f},
        TrayCellSize{"ATallPieceInTheScenesSlots",
                     TrayOf(test::kRedCube, test::kGreenColumnOf5, test::kRedCube), 0, 2.4f / 5},
        TrayCellSize{"WidthsFiveOneAndTwoInSlotsOfTwo",
                     TrayOf(test::kBlueLineOf5, test::kRedCube, test::kYellowDomino), 2, 0.4f},
        TrayCellSize{"ThreeCubesInSlotsOfTwo", TrayOf(test::kRedCube, test::kBlueCube, test::kRedCube), 2,
                     0.5f}),
    [](const testing::TestParamInfo<TrayCellSize>& param) { return param.param.name; });

// ---------------------------------------------------------------------------------------------
// The layout across the tray.

struct TrayLayout {
    const char* name;
    std::string tray;
    // Local x of the three pieces, as functions of the slot width A.
    float firstMinusA;
    float middle;
    float lastMinusA;
};

void PrintTo(const TrayLayout& c, std::ostream* out) {
    *out << c.name;
}

class Layout : public testing::TestWithParam<TrayLayout> {};

TEST_P(Layout, SpacesThePiecesAndRaisesTheMiddleOneUntilTheyAppear) {
    LogCapture quiet;
    auto w = test::Resume(BoardOf({}), TrayOf("0", test::kRedCube, "0"));
    const float a = w->Tray().blockArea.x;
    // Three slots and two gaps of 0.2 share a width of 9, so A is 8.6 / 3, about 2.87.
    ASSERT_NEAR(a, (9 - 2 * 0.2f) / 3, 1e-5f);
    w->Tray().ResetSelectArea();
    w->Tray().DrawPatternBlock(test::Entries(GetParam().tray), 3);
    // These are copies, taken before any frame runs, so they keep the starting places while the
    // pieces move.
    const Vector3 first = w->Slot(0).Object().LocalPosition();
    const Vector3 middle = w->Slot(1).Object().LocalPosition();
    const Vector3 last = w->Slot(2).Object().LocalPosition();
    // The outer values are distances from -A and A. For widths 5, 1 and 2 at cell size 0.5, hf is
    // 1.25, hl 0.5 and m is A - 1.75: the first piece lies at 0.375 - A, the last at A + 0.375.
    // The gap is A - 0.425, and with half widths of 1.25 and 0.25 the middle piece comes to 1.45.
    EXPECT_NEAR(first.x, GetParam().firstMinusA - a, 1e-4f);
    EXPECT_NEAR(middle.x, GetParam().middle, 1e-4f);
    EXPECT_NEAR(last.x, GetParam().lastMinusA + a, 1e-4f);
    for (const Vector3& position : {first, middle, last}) {
        EXPECT_EQ(position.y, 0);
    }
    EXPECT_EQ(first.z, -1);
    EXPECT_EQ(middle.z, -2);
    EXPECT_EQ(last.z, -1);
    // The appear motion brings every piece to z 0 in 0.3 s, from scale 0 to full size.
    EXPECT_EQ(w->Slot(1).Object().LocalScale(), (Vector3{0, 0, 0}));
    // A piece cannot be picked up while it is still appearing; its box is switched on by the end
    // of the motion.
    EXPECT_FALSE(w->Slot(1).PickBox->Enabled());
    w->Seconds(0.3f);
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        EXPECT_EQ(w->Slot(slot).Object().LocalPosition().z, 0) << "slot " << slot;
        EXPECT_EQ(w->Slot(slot).Object().LocalScale(), Vector3::One()) << "slot " << slot;
        EXPECT_TRUE(w->Slot(slot).PickBox->Enabled()) << "slot " << slot;
    }
    // The motion changes depth and scale only, so the place across the tray is the same as before
    // it.
    EXPECT_NEAR(w->Slot(1).Object().LocalPosition().x, GetParam().middle, 1e-4f);
}

// With cell size c, half widths hf and hl of the outer pieces, margin m = A - hf - hl, and widths
// summing to S: the first piece at hf + m / 2 - 1.5 A, the last at 1.5 A - m / 2 - hl, and the middle
// one a gap of ((S - 1) x 0.2 + 3 A - S c - m) / 2 plus both half widths after the first.
INSTANTIATE_TEST_SUITE_P(
    BlockSpawner, Layout,
    testing::Values(
        TrayLayout{"ThreeCubes", TrayOf(test::kRedCube, test::kBlueCube, test::kRedCube), 0, 0.2f, 0},
        TrayLayout{"WidthsFiveOneAndTwo", TrayOf(test::kBlueLineOf5, test::kRedCube, test::kYellowDomino),
                   0.375f, 1.45f, 0.375f}),
    [](const testing::TestParamInfo<TrayLayout>& param) { return param.param.name; });

// ---------------------------------------------------------------------------------------------
// Rebuilding from saved texts.

TEST(BlockSpawner, ThreeEmptyEntriesRestoreThreeEmptySlots) {
    LogCapture log;
    auto w = test::Resume(BoardOf({}), TrayOf(test::kRedCube, test::kPinkBar, test::kBlueCube));
    // Drops what the resume logged, so the last check speaks of the three empty entries alone: an
    // empty slot is a normal saved state, not damage.
    log.Clear();
    w->Tray().ResetSelectArea();
    w->Tray().DrawPatternBlock(test::Entries("0|0|0|"), 3);
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        EXPECT_TRUE(w->Slot(slot).cells.empty()) << "slot " << slot;
    }
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

TEST(BlockSpawner, OneEmptyEntryRestoresTheOtherPiecesAsTheyWereSaved) {
    LogCapture quiet;
    auto w = test::Resume(BoardOf({}), TrayOf("0", test::kRedCube, "0"));
    // Kept to show at the end that rebuilding from saved entries, unlike a random draw, does not
    // widen the rate.
    const float rate = w->Tray().patternSize;
    w->Tray().ResetSelectArea();
    w->Tray().DrawPatternBlock(test::Entries(TrayOf(test::kGreenColumnOf2, "0", test::kPinkBar)), 3);
    EXPECT_EQ(w->Slot(0).pattern.ToString(), test::kGreenColumnOf2);
    EXPECT_TRUE(w->Slot(1).cells.empty());
    EXPECT_EQ(w->Slot(2).pattern.ToString(), test::kPinkBar);
    // The sizes are asserted, not just expected, because the lines below index into the cells.
    ASSERT_EQ(w->Slot(0).cells.size(), 2u);
    ASSERT_EQ(w->Slot(2).cells.size(), 3u);
    EXPECT_TRUE(test::ShowsMaterialOf(*w->Slot(0).cells[1], BlockColor::Green));
    EXPECT_TRUE(test::ShowsMaterialOf(*w->Slot(2).cells[2], BlockColor::Pink));
    // The column stands upright and the bar lies flat, cube 0 first.
    EXPECT_GT(w->Slot(0).cells[1]->Object().LocalPosition().y,
              w->Slot(0).cells[0]->Object().LocalPosition().y);
    EXPECT_GT(w->Slot(2).cells[1]->Object().LocalPosition().x,
              w->Slot(2).cells[0]->Object().LocalPosition().x);
    EXPECT_EQ(w->Tray().patternSize, rate);
}

TEST(BlockSpawner, FewerEntriesThanSlotsAreReportedAndTheRestStayEmpty) {
    LogCapture log;
    auto w = test::Resume(BoardOf({}), TrayOf("0", test::kRedCube, "0"));
    w->Tray().ResetSelectArea();
    // One entry for three slots: the shortage is logged as an error, yet the entry that is there
    // still fills slot 0.
    w->Tray().DrawPatternBlock(test::Entries(std::string(test::kPinkBar) + "|"), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "savedata.Length < amount"));
    EXPECT_EQ(w->Slot(0).cells.size(), 3u);
    EXPECT_TRUE(w->Slot(1).cells.empty());
    EXPECT_TRUE(w->Slot(2).cells.empty());
}

struct DamagedPiece {
    const char* name;
    const char* text;
    // The slot that gets the damaged text; the other two keep a good piece.
    int slot;
    const char* fault;  // a fragment of the logged reason
};

void PrintTo(const DamagedPiece& c, std::ostream* out) {
    *out << c.name;
}

class ADamagedStoredPiece : public testing::TestWithParam<DamagedPiece> {};

TEST_P(ADamagedStoredPiece, LeavesItsSlotEmptyAndSaysWhyWhileTheOthersPlayOn) {
    const DamagedPiece& c = GetParam();
    // Must exist before the resume, since the faults are logged while the saved tray is being
    // read.
    LogCapture log;
    std::array<std::string, BlockSpawner::Amount> texts = {test::kRedCube, test::kPinkBar, test::kBlueCube};
    // The cube counts of the three good texts above, in the same order; change them together.
    const std::array<std::size_t, BlockSpawner::Amount> cubes = {1, 3, 1};
    texts[static_cast<std::size_t>(c.slot)] = c.text;
    auto w = test::Resume(BoardOf({}), TrayOf(texts[0], texts[1], texts[2]));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves tray slot " + std::to_string(c.slot) + " empty"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.fault));
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        if (slot == c.slot) {
            EXPECT_TRUE(w->Slot(slot).cells.empty());
            EXPECT_EQ(test::ActiveCubesIn(w->Slot(slot)), 0);
        } else {
            EXPECT_EQ(w->Slot(slot).pattern.ToString(), texts[s]) << "slot " << slot;
            EXPECT_EQ(w->Slot(slot).cells.size(), cubes[s]) << "slot " << slot;
        }
    }
    ASSERT_FALSE(w->Game().isLose);
    // Placing the two pieces left empties the tray, and a new one is drawn.
    const std::array<Vector2Int, BlockSpawner::Amount> squares = {Vector2Int{0, 7}, Vector2Int{0, 0},
                                                                  Vector2Int{7, 7}};
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        if (slot != c.slot) {
            // The half second after each placement lets it finish; after the second one the tray
            // is empty and the next is drawn.
            w->Place(slot, squares[static_cast<std::size_t>(slot)]);
            w->Seconds(0.5f);
        }
    }
    // The new tray fills all three slots, the one that held the damaged piece included.
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        EXPECT_FALSE(w->Slot(slot).cells.empty()) << "slot " << slot;
    }
    EXPECT_FALSE(w->Game().isLose);
}

// Squares run from 0 to 7, so 8 and -1 are the nearest values outside. The far cell at 2000000000
// still fits a 32-bit int, so it is refused for its place and not as an unreadable number.
INSTANTIATE_TEST_SUITE_P(
    BlockSpawner, ADamagedStoredPiece,
    testing::Values(DamagedPiece{"CubesWithoutAColour", "2,0,0,1,0,2,1,0", 0, "no colour (colour 0)"},
                    DamagedPiece{"ACellAtXEight", "2,0,0,8,0,9,1,3", 1, "cell (8, 0) lies outside the board"},
                    DamagedPiece{"ACellAtYMinusOne", "2,0,0,0,-1,1,2,4", 2, "cell (0, -1) lies outside"},
                    DamagedPiece{"CellsTwoBillionApart", "2,0,0,2000000000,0,2000000001,1,5", 1,
                                 "cell (2000000000, 0) lies outside the board"},
                    DamagedPiece{"ACellGivenTwice", "2,0,0,0,0,1,1,1", 0, "cell (0, 0) is given twice"}),
    [](const testing::TestParamInfo<DamagedPiece>& param) { return param.param.name; });

// ---------------------------------------------------------------------------------------------
// Drawing after a placement.

TEST(BlockSpawner, WithAPieceLeftNoNewTrayIsDrawn) {
    LogCapture quiet;
    auto w = test::Resume(BoardOf({}), TrayOf("0", test::kPinkBar, "0"));
    test::Mixer(*w).SetRecording(true);
    // A copy of the cube pointers: finding the same ones afterwards shows that the piece was left
    // alone and not rebuilt alike.
    const std::vector<Cell*> cells = w->Slot(1).cells;
    const float rate = w->Tray().patternSize;
    EXPECT_FALSE(w->Tray().DrawNewBlockAndCheck());
    EXPECT_EQ(w->Slot(1).cells, cells);
    EXPECT_TRUE(w->Slot(0).cells.empty());
    EXPECT_TRUE(w->Slot(2).cells.empty());
    EXPECT_EQ(w->Tray().patternSize, rate);
    // Longer than the 0.3 s after which a new tray is heard, so a deal sound set off by mistake
    // would be caught.
    w->Seconds(0.5f);
    EXPECT_EQ(test::TimesHeard(*w, "deal"), 0);
}

TEST(BlockSpawner, AnEmptyTrayDrawsThreePiecesAndTheirSound0Point3SecondsLater) {
    LogCapture quiet;
    auto w = test::Resume(BoardOf({}), TrayOf("0", test::kPinkBar, "0"));
    test::Mixer(*w).SetRecording(true);
    // DrawNewBlockAndCheck draws only into an empty tray, so the bar has to go first.
    w->Tray().ResetSelectArea();
    EXPECT_TRUE(w->Tray().DrawNewBlockAndCheck());
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        EXPECT_FALSE(w->Slot(slot).cells.empty()) << "slot " << slot;
    }
    // 0.3 s is 18 frames of 1/60 s. After 17 the sound must still be silent, and the next frame
    // plays it.
    w->Seconds(0.3f - 1 / 60.0f);
    EXPECT_EQ(test::TimesHeard(*w, "deal"), 0);
    w->Frames(1);
    EXPECT_EQ(test::TimesHeard(*w, "deal"), 1);
}

TEST(BlockSpawner, ARestartSinksThePiecesAndReturnsTheirCubes) {
    LogCapture quiet;
    auto w = test::Resume(BoardOf({}), TrayOf(test::kRedCube, test::kPinkBar, "0"));
    w->Tray().RestartBlock();
    // The boxes go off at once, before the sinking has run a single frame, so no piece can be
    // picked up on its way down.
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        EXPECT_FALSE(w->Slot(slot).PickBox->Enabled()) << "slot " << slot;
    }
    w->Seconds(0.3f - 1 / 60.0f);
    // One frame before the end the bar still has its three cubes; they are given back only when
    // the motion is over.
    EXPECT_EQ(w->Slot(1).cells.size(), 3u);
    w->Frames(1);
    EXPECT_EQ(w->Slot(1).Object().LocalPosition().z, -1);
    EXPECT_TRUE(w->Slot(0).cells.empty());
    EXPECT_TRUE(w->Slot(1).cells.empty());
    // An empty cell list alone would not show that the cubes left the slot, so the cubes still
    // active in it are counted too.
    EXPECT_EQ(test::ActiveCubesIn(w->Slot(1)), 0);
}

}  // namespace
}  // namespace octo
