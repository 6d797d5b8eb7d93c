/*
 * Starts a saved game for each table row, brings the screen into the state where that row's
 * control can be tapped, taps it and expects one "click". The rows differ in the control's name
 * and in the preparation run between the start of the game and the tap.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "flow/PlayKit.h"
#include "platform/audio/AudioTestKit.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::GameWorld;

// Reads the controller through its static pointer without a check, so it may be called only once
// the UI exists.
UIObject& At(UIController::Place place) {
    return *UIController::ui->UIObjects[place];
}

void InPlay(GameWorld&) {}

void WithTheRateCard(GameWorld& w) {
    UIController::ui->ShowRatePopup(true);
    // Fatal assertions compile only in functions returning void, so the preparations return
    // nothing.
    ASSERT_TRUE(w.RunUntil([] { return At(UIController::kRatePopup).isReady(); }));
}

// The cube takes the one free corner and the domino left fits nowhere.
void AfterTheGameIsLost(GameWorld& w) {
    w.Place(0, {0, 0});
    ASSERT_TRUE(w.RunUntil([] {
        const UIObject& play = At(UIController::kPlayButton);
        return play.Object().ActiveInHierarchy() && play.isReady();
    }));
}

struct ControlCase {
    std::string name;
    const char* control;
    std::function<void(GameWorld&)> prepare;
};

class ClickSound : public ::testing::TestWithParam<ControlCase> {};

// Every control of the screen and every in-world toggle clicks once when the player taps it.
TEST_P(ClickSound, EveryControlClicksOnceWhenTapped) {
    GameWorld w{1, test::SavedGame(10, test::kCheckerboard, test::kCubeAndDomino)};
    w.StartGame();
    GetParam().prepare(w);
    // Recording is switched on only after the preparation, so the sounds of a dropped cube or an
    // opening card stay out of the count.
    test::Mixer(w).SetRecording(true);
    ASSERT_TRUE(w.touch.Tap(GetParam().control));
    EXPECT_EQ(test::TimesHeard(w, "click"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ClickSound,
                         ::testing::Values(ControlCase{"Restart", "restart button", InPlay},
                                           ControlCase{"Privacy", "policy button", InPlay},
                                           ControlCase{"SoundToggle", "sound button", InPlay},
                                           ControlCase{"LightToggle", "light button", InPlay},
                                           ControlCase{"Star", "star 3", WithTheRateCard},
                                           ControlCase{"CloseTheCard", "rate close", WithTheRateCard},
                                           ControlCase{"Play", "play button", AfterTheGameIsLost}),
                         test::CaseName());

}  // namespace
}  // namespace octo
