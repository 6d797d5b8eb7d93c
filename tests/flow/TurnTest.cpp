#include <gtest/gtest.h>

#include "pieces/Block.h"
#include "pieces/Cell.h"
#include "pieces/Theme.h"
#include "platform/input/BoxCollider.h"
#include "platform/render/Text3D.h"
#include "presentation/FXManager.h"
#include "presentation/UIController.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::SavedGame;

// Row 0 lacks its first three squares; the middle slot holds a pink bar of three.
const std::string kRowNeedsThree = BoardOf({"...11111"});
constexpr const char* kPinkBar = "0|3,0,0,1,0,2,0,3,1,7|0|";

struct Turn : ::testing::Test {
    GameWorld w{1, SavedGame(10, kRowNeedsThree, kPinkBar)};
    void SetUp() override { w.StartGame(); }
    int ShownScore() const { return std::stoi(UIController::ui->scoreText->text); }
};

TEST_F(Turn, ADropThatCompletesARowScoresItsCubesThenTheClear) {
    ASSERT_EQ(w.Game().Score, 10);
    ASSERT_EQ(w.Slot(1).cells.size(), 3u);
    w.touch.Pick(1);
    EXPECT_EQ(w.Game().selectedBlock, &w.Slot(1));
    w.touch.Drag({0, 0});
    // The preview: the row is tinted in the piece's colour and carries a highlight.
    EXPECT_EQ(w.Game().Combo, 2);
    ASSERT_EQ(w.Game().core->matchResults.size(), 1u);
    ASSERT_NE(w.Game().core->matchResults[0].fx, nullptr);
    EXPECT_TRUE(w.Game().core->matchResults[0].fx->ActiveSelf());
    EXPECT_EQ(w.Board().Cells[5][0]->renderer->GetMaterial(),
              Theme::theme->GetCellMaterial(BlockColor::Pink));

    w.touch.Release();
    EXPECT_EQ(w.Game().selectedBlock, nullptr);
    EXPECT_TRUE(w.Slot(1).cells.empty());
    EXPECT_NE(w.Board().Cells[0][0], nullptr);
    // 0.2 s after the drop: 6 placement points count up, the row starts to clear, the combo grows.
    w.Seconds(0.2f - 1 / 60.0f);
    EXPECT_EQ(w.Game().Score, 10);
    w.Frames(1);
    EXPECT_EQ(w.Game().Score, 16);
    EXPECT_EQ(w.Game().Combo, 3);
    EXPECT_EQ(w.Board().Cells[4][0], nullptr);
    // 0.5 s: the clear's 2 x 1 x 20 + 25 points and their toast.
    w.Seconds(0.3f);
    EXPECT_EQ(w.Game().Score, 81);
    w.Seconds(0.3f);
    EXPECT_EQ(ShownScore(), 81);
    EXPECT_EQ(w.Board().Cells[7][0], nullptr);
}

TEST_F(Turn, ADropThatCompletesNothingScoresOnlyItsCubes) {
    w.touch.Pick(1);
    w.touch.Drag({2, 4});
    EXPECT_EQ(w.Game().Combo, 1);
    w.touch.Release();
    w.Seconds(0.6f);
    EXPECT_EQ(w.Game().Score, 16);
    EXPECT_EQ(FXManager::manager->PushList.size(), 0u);
}

TEST_F(Turn, AReleaseOverAnOccupiedSquareSendsThePieceBack) {
    w.touch.Pick(1);
    w.touch.Drag({3, 0});
    w.touch.Release();
    EXPECT_EQ(w.Slot(1).cells.size(), 3u);
    for (const Cell* cell : w.Slot(1).cells) {
        EXPECT_TRUE(cell->renderer->Enabled());
    }
    w.Seconds(0.2f);
    EXPECT_TRUE(w.Slot(1).PickBox->Enabled());
    EXPECT_EQ(w.Game().Score, 10);
}

}  // namespace
}  // namespace octo
