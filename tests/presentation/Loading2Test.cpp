#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/UiText.h"
#include "presentation/Loading2.h"
#include "presentation/UIController.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::GameWorld;
using ::testing::ElementsAre;

struct Shown {
    std::int64_t frame;
    std::string text;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend void PrintTo(const Shown& shown, std::ostream* out) { *out << shown.frame << ": " << shown.text; }
};

bool GameSetUp() {
    return GameController::controller != nullptr && GameController::controller->core != nullptr;
}

// The board scene's overlay, from the frame it first writes its text until the game starts, frame by
// frame, counted from that first frame.
struct Loading2Overlay : ::testing::Test {
    GameWorld w;
    std::vector<Shown> shown;
    std::int64_t setUpAt = -1;
    std::int64_t goneAt = -1;

    void SetUp() override {
        w.session.Start();
        World& world = w.session.world;
        ASSERT_TRUE(w.RunUntil([&world] {
            SceneObject* overlay = world.Find("Loading2");
            return overlay != nullptr && !overlay->GetComponent<UiText>()->text.empty();
        }));
        const std::int64_t first = world.FrameCount();
        for (int frame = 0; frame < 120; ++frame) {
            if (frame > 0) {
                w.Frames(1);
            }
            const std::int64_t at = world.FrameCount() - first;
            // Once the overlay is destroyed the game sees it as gone; its text goes with it.
            SceneObject* overlay = world.Find("Loading2");
            if (overlay == nullptr) {
                if (goneAt < 0) {
                    goneAt = at;
                }
            } else if (const std::string& text = overlay->GetComponent<UiText>()->text;
                       shown.empty() || shown.back().text != text) {
                shown.push_back({at, text});
            }
            if (setUpAt < 0 && GameSetUp()) {
                setUpAt = at;
            }
        }
    }
};

TEST_F(Loading2Overlay, HoldsNinetyPercentForHalfASecondThenCountsToAHundredOneAFrame) {
    EXPECT_THAT(shown, ElementsAre(Shown{0, "90 %"}, Shown{30, "91 %"}, Shown{31, "92 %"}, Shown{32, "93 %"},
                                   Shown{33, "94 %"}, Shown{34, "95 %"}, Shown{35, "96 %"}, Shown{36, "97 %"},
                                   Shown{37, "98 %"}, Shown{38, "99 %"}, Shown{39, "100 %"}));
}

// The last percentage keeps its frame too, then 0.2 s pass: 0.7 s and ten frames in all.
TEST_F(Loading2Overlay, StartsTheGameAFifthOfASecondAfterAHundredPercentAndRemovesItself) {
    EXPECT_EQ(setUpAt, 52);
    EXPECT_EQ(goneAt, 52);
    EXPECT_EQ(UIController::ui->uIScene, UIController::UIScene::Gameplay);
    EXPECT_EQ(w.session.world.Find("Loading2"), nullptr);
    for (const SceneObject* root : w.session.world.RootObjects()) {
        EXPECT_EQ(root->GetComponent<Loading2>(), nullptr) << root->Name();
    }
}

}  // namespace
}  // namespace octo
