/*
 * Plays single pieces through a resumed game world: a finger picks a tray slot, moves and
 * releases, and the tests read the piece's position, scale, pick area and cubes afterwards. The
 * fixture resumes a board with only squares 0 to 2 free in row 0 and a tray with one real piece
 * between two empty slots. A drag ends either with the cubes leaving the piece for the board or
 * with the whole piece flying back, so tests note a slot's position before the drag and let 0.15 s
 * pass before they expect the piece at home.
 */
#include "pieces/Block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "flow/PlayKit.h"
#include "pieces/BlockSpawner.h"
#include "pieces/Cell.h"
#include "platform/core/Log.h"
#include "platform/input/BoxCollider.h"
#include "platform/render/Camera.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::TrayOf;

// Row 0 is full from x 3 on; the middle slot holds the pink bar.
const std::string kRowFromThree = BoardOf({"...11111"});

struct Piece : testing::Test {
    // Declared before the world, so it is built first and destroyed last, and is in place while
    // the world starts up and shuts down.
    LogCapture quiet;
    std::unique_ptr<GameWorld> w = test::Resume(kRowFromThree, TrayOf("0", test::kPinkBar, "0"));

    Block& Bar() const { return w->Slot(1); }
    Vector2 PixelOf(const Block& block) const {
        return w->touch.ScreenOf(block.PickBox->WorldBounds().center);
    }
    // Where the input module reads a finger: on the board's plane.
    Vector3 OnBoardPlane(Vector2 pixel) const {
        return Camera::Main(w->session.world)->ScreenToWorldPoint({pixel.x, pixel.y, 10});
    }
};

TEST_F(Piece, APressOnAnEmptySlotDoesNothing) {
    // Recording has to be on before the press, or a sound started by the press itself would go
    // unnoticed.
    test::Mixer(*w).SetRecording(true);
    w->touch.Pick(0);
    EXPECT_EQ(w->Game().selectedBlock, nullptr);
    EXPECT_EQ(PreviewBoard::preview->previewBlock, nullptr);
    EXPECT_TRUE(w->Slot(0).PickBox->Enabled());
    EXPECT_TRUE(test::Mixer(*w).Started().empty());
    w->touch.Move(PixelOf(w->Slot(0)) + Vector2{30, 40});
    w->touch.Release();
    EXPECT_EQ(w->Slot(0).Object().LocalScale(), Vector3::One());
    EXPECT_TRUE(test::Mixer(*w).Started().empty());
}

// The piece rises by (0, 2, -1) and grows to full size, a fifth of what is left with every move.
class PickUp : public Piece, public testing::WithParamInterface<int> {};

TEST_P(PickUp, RisesAndGrowsAFifthOfTheRemainderPerMove) {
    const int moves = GetParam();
    // Pixel and position are both read before the pick, because the piece starts to move once it
    // is held.
    const Vector2 pressed = PixelOf(Bar());
    const Vector3 start = Bar().Object().LocalPosition();
    const float full = Bar().growsize;
    // At full size a cube measures one board unit: a cell size of 0.4, for example, gives a full
    // scale of 2.5.
    ASSERT_FLOAT_EQ(full, 1 / Bar().cellsize);
    w->touch.Pick(1);
    Vector2 finger = pressed;
    for (int move = 1; move <= moves; ++move) {
        finger = finger + Vector2{3, 2};
        w->touch.Move(finger);
    }
    // The piece follows the difference between two finger points, not the finger itself, so it
    // does not jump to the pressed spot.
    const Vector3 followed = OnBoardPlane(finger) - OnBoardPlane(pressed);
    // Each move leaves 0.8 of the remainder, so two moves complete 1 - 0.64 = 0.36 of the way:
    // 0.72 up, 0.36 forward and 0.36 of the growth.
    const float done = 1 - std::pow(0.8f, static_cast<float>(moves));
    const Vector3 position = Bar().Object().LocalPosition();
    EXPECT_NEAR(position.x, start.x + followed.x, 1e-4f);
    EXPECT_NEAR(position.y, start.y + followed.y + 2 * done, 1e-4f);
    EXPECT_NEAR(position.z, start.z - done, 1e-4f);
    const Vector3 scale = Bar().Object().LocalScale();
    EXPECT_NEAR(scale.x, 1 + done * (full - 1), 1e-4f);
    EXPECT_EQ(scale.y, scale.x);
    EXPECT_EQ(scale.z, scale.x);
    EXPECT_LE(scale.x, full);
}

// The counts run from the first step, 0.2 of the way, to 40 moves, where about 0.00013 is left and
// the scale must still not exceed full size.
INSTANTIATE_TEST_SUITE_P(Block, PickUp, testing::Values(1, 2, 5, 12, 40),
                         [](const testing::TestParamInfo<int>& param) {
                             return "After" + std::to_string(param.param) + "Moves";
                         });

TEST_F(Piece, GrowthStopsExactlyAtFullSize) {
    w->touch.Pick(1);
    // However much growth is still to come, a step never carries the piece past its full size.
    const float full = Bar().growsize;
    // A fifth of this is twice the whole growth, so an unlimited first step from scale 1 would end
    // at 2 * full - 1.
    Bar().cachescale = Vector3::One() * (10 * (full - 1));
    w->touch.Drag({2, 4});
    EXPECT_EQ(Bar().Object().LocalScale(), (Vector3{full, full, full}));
    w->touch.Drag({3, 5});
    EXPECT_EQ(Bar().Object().LocalScale(), (Vector3{full, full, full}));
}

TEST_F(Piece, ThePickAreaIsAtLeastThreeCellsWide) {
    // Slots of 2 by 2 give the widest piece, 5 cells, a cell size of 0.4 for the whole tray.
    BlockSpawner& tray = w->Tray();
    tray.blockArea = {2, 2};
    const Vector3 box = w->Slot(0).PickBox->size;
    tray.ResetSelectArea();
    tray.DrawPatternBlock(test::Entries(TrayOf(test::kBlueLineOf5, test::kRedCube, test::kYellowDomino)), 3);
    // The piece of 5 cells takes 5 * 0.4 = 2.0. The others are held to the minimum of 3 * 0.4 =
    // 1.2; height and depth keep their earlier values.
    const float widths[] = {2.0f, 1.2f, 1.2f};
    for (int slot = 0; slot < BlockSpawner::Amount; ++slot) {
        const Block& piece = w->Slot(slot);
        EXPECT_FLOAT_EQ(piece.cellsize, 0.4f) << "slot " << slot;
        EXPECT_FLOAT_EQ(piece.PickBox->size.x, widths[slot]) << "slot " << slot;
        EXPECT_EQ(piece.PickBox->size.y, box.y) << "slot " << slot;
        EXPECT_EQ(piece.PickBox->size.z, box.z) << "slot " << slot;
    }
}

TEST_F(Piece, AnEmptyPieceIsOverTheBoardAndHasNoColour) {
    EXPECT_TRUE(w->Slot(0).isOnboard());
    EXPECT_EQ(w->Slot(0).GetBlockColor(), BlockColor::NONE);
    EXPECT_EQ(Bar().GetBlockColor(), BlockColor::Pink);
    w->touch.Pick(1);
    const Vector3 slot = Bar().cachePosition;
    w->touch.Drag({2, 4});
    w->touch.Release();
    // The cubes have gone to the board, so no cube is left to object to a square or to give a
    // colour.
    ASSERT_TRUE(Bar().cells.empty());
    EXPECT_TRUE(Bar().isOnboard());
    EXPECT_EQ(Bar().GetBlockColor(), BlockColor::NONE);
    // The emptied slot still flies back, and can be pressed again once it is home.
    w->Seconds(0.15f);
    EXPECT_EQ(Bar().Object().LocalPosition(), slot);
    EXPECT_EQ(Bar().Object().LocalScale(), Vector3::One());
}

TEST_F(Piece, AReleaseWithACubeOverAnOccupiedSquareSendsThePieceBackWhole) {
    test::Mixer(*w).SetRecording(true);
    w->touch.Pick(1);
    const Vector3 slot = Bar().cachePosition;
    // (1, 0) and (2, 0) are free, (3, 0) is not.
    w->touch.Drag({1, 0});
    // One blocked cube is enough to make the whole piece unplaceable, though its other two are
    // over free squares.
    EXPECT_FALSE(Bar().isOnboard());
    w->touch.Release();
    EXPECT_EQ(Bar().cells.size(), 3u);
    EXPECT_TRUE(test::AllCubesShown(Bar()));
    EXPECT_EQ(test::TimesHeard(*w, "return"), 1);
    EXPECT_EQ(test::BoardTextNow(*w), kRowFromThree);
    // The piece cannot be pressed during its flight; its pick area comes back once it is home.
    EXPECT_FALSE(Bar().PickBox->Enabled());
    w->Seconds(0.15f);
    EXPECT_EQ(Bar().Object().LocalPosition(), slot);
    EXPECT_EQ(Bar().Object().LocalScale(), Vector3::One());
    EXPECT_TRUE(Bar().PickBox->Enabled());
    EXPECT_EQ(w->Game().Score, 10);
}

}  // namespace
}  // namespace octo
