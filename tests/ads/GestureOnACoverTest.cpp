#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/GAdsManager.h"
#include "app/StateDump.h"
#include "platform/ads/AdCover.h"
#include "platform/ads/AdNetworkKit.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/system/AddressOpener.h"
#include "platform/ui/UiCanvas.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"
#include "support/GameWorld.h"

// A gesture that began on a cover (an interstitial, a rewarded video, the rating card) is the cover's
// until the finger lifts: whenever the cover goes, nothing beneath takes that gesture's press, its
// moves or its release.
namespace octo {
namespace {

using test::GameWorld;

LocalAdNetwork& Network(GameWorld& w) {
    return w.session.world.Service<LocalAdNetwork>();
}

UIObject& Card() {
    return *UIController::ui->UIObjects[UIController::kRatePopup];
}

void ShowInterstitial(GameWorld& w) {
    ASSERT_TRUE(w.RunUntil([&w] { return Network(w).Report().interstitialLoaded; }, 10));
    GAdsManager::Ads->ShowInterstitial();
}

void ShowVideo(GameWorld& w) {
    RewardedVideoAd& video = Network(w).RewardedVideo();
    video.LoadAd(AdRequestBuilder().Build(), "local/rewarded");
    ASSERT_TRUE(w.RunUntil([&w] { return Network(w).Report().rewardedLoaded; }, 2));
    video.Show();
}

void ShowCard(GameWorld& /*w*/) {
    UIController::ui->ShowRatePopup(true);
}

bool AdShown(GameWorld& w) {
    return Network(w).Report().covered;
}

bool CardShown(GameWorld& /*w*/) {
    return Card().Object().ActiveSelf();
}

struct Cover {
    const char* name;
    void (*show)(GameWorld&);
    bool (*shown)(GameWorld&);
    // The control whose tap closes the cover; none for a cover that goes on its own.
    const char* close;
};

const Cover kInterstitialClosed{"InterstitialClosed", ShowInterstitial, AdShown, "ad close"};
const Cover kInterstitialEnding{"InterstitialEnding", ShowInterstitial, AdShown, nullptr};
const Cover kVideoEnding{"VideoEnding", ShowVideo, AdShown, nullptr};
const Cover kCardClosed{"CardClosed", ShowCard, CardShown, "rate close"};

// Where the finger is for a step: over the control beneath, or over a place of the cover with no
// control beneath it.
enum class Over { Control, Nothing };

enum class Step { Press, Move, Release };

// A step is reported after the given frame, counted from the cover's last frame on the screen: 0 is
// the gap after that frame, in which the player still sees the cover; -1 the gap before it.
struct Timed {
    int after;
    Step step;
    Over over;
};

// Which covers an arrangement fits: a finger down before the cover's last frame is the closing
// finger of a cover closed by a tap, so only a cover that goes on its own can go from under it.
enum class Fits { Any, Closed, Ending };

struct Arrangement {
    const char* name;
    std::vector<Timed> steps;
    Fits fits;
};

const std::vector<Arrangement> kArrangements = {
    {"PressedWithTheClosingRelease",
     {{-1, Step::Press, Over::Control}, {1, Step::Release, Over::Control}},
     Fits::Closed},
    {"PressedInTheLastGap", {{0, Step::Press, Over::Control}, {1, Step::Release, Over::Control}}, Fits::Any},
    {"TappedInTheLastGap", {{0, Step::Press, Over::Control}, {0, Step::Release, Over::Control}}, Fits::Any},
    {"SlidOntoItAfterTheLastGap",
     {{0, Step::Press, Over::Nothing}, {1, Step::Move, Over::Control}, {2, Step::Release, Over::Control}},
     Fits::Any},
    {"HeldAsItGoes", {{-3, Step::Press, Over::Control}, {1, Step::Release, Over::Control}}, Fits::Ending},
    {"SlidOntoItAsItGoes",
     {{-3, Step::Press, Over::Nothing}, {0, Step::Move, Over::Control}, {2, Step::Release, Over::Control}},
     Fits::Ending},
};

// The controls under every cover, by the name a tap finds them by, and the tray and the board.
const std::vector<std::string> kControls = {"light button",   "sound button",  "palette button",
                                            "restart button", "policy button", "tray slot 0",
                                            "tray slot 2",    "board square"};

struct Case {
    Cover cover;
    Arrangement arrangement;
    std::string control;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Cover& cover : {kInterstitialClosed, kInterstitialEnding, kVideoEnding, kCardClosed}) {
        for (const Arrangement& arrangement : kArrangements) {
            const Fits kind = cover.close != nullptr ? Fits::Closed : Fits::Ending;
            if (arrangement.fits != Fits::Any && arrangement.fits != kind) {
                continue;
            }
            for (const std::string& control : kControls) {
                cases.push_back({cover, arrangement, control});
            }
        }
    }
    return cases;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.cover.name << ", " << c.arrangement.name << ", " << c.control;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string control;
    for (const char c : info.param.control) {
        if (c != ' ') {
            control += c;
        }
    }
    return std::string(info.param.cover.name) + "_" + info.param.arrangement.name + "_" + control;
}

// What the player could have changed beneath: the settings and the stored game, the screen, the board,
// the tray and the held piece, and the pages opened.
struct Beneath {
    std::string stored;
    nlohmann::json state;
    std::size_t opened;

    bool operator==(const Beneath&) const = default;
};

class GameBeneath {
public:
    explicit GameBeneath(const Cover& cover) : cover_(cover) {
        AdNetworkSettings settings = Network(w).Settings();
        settings.mode = AdNetworkMode::House;
        Network(w).SetSettings(settings);
        w.StartGame();
        // The board and the tray come in, and the new game is stored, before the cover shows.
        w.Seconds(1);
        EXPECT_EQ(w.session.world.Service<Input>().ObjectUnder(Nothing()), nullptr);
        EXPECT_EQ(w.session.world.Service<UiCanvas>().Raycast(Nothing()), nullptr);
        cover_.show(w);
        EXPECT_TRUE(w.RunUntil([this] { return Shown() && Card().isReady(); }, 2));
    }

    bool Shown() { return cover_.shown(w); }

    Vector2 Pixel(const std::string& control) {
        TouchInput touch(w.session);
        if (control.starts_with("tray slot ")) {
            return *touch.PickPixel(control.back() - '0');
        }
        if (control == "board square") {
            return *touch.SquarePixel({0, 0});
        }
        return *touch.TapPixel(control);
    }

    // A place of the cover with nothing beneath it: the left edge of the screen, half way up.
    Vector2 Nothing() { return {4, static_cast<float>(w.session.world.Service<Screen>().height) / 2}; }

    Beneath Now() {
        nlohmann::json state = nlohmann::json::parse(DumpState(w.session));
        state.erase("ads");
        return {w.StoredText(), state, w.session.world.Service<AddressOpener>().Recorded().size()};
    }

    // Starts the closing tap, if the cover has a close control, and runs frame by frame until the
    // cover has gone; the number of frames after which it was last on the screen.
    int FramesToItsLastFrame() {
        StartClosing();
        int frames = 0;
        for (; frames < 20 * 60; ++frames) {
            w.Frames(1);
            if (frames == 0) {
                CloseRelease();
            }
            if (!Shown()) {
                return frames;
            }
        }
        return frames;
    }

    // The closing tap and the steps at their frames, then time for whatever they would start.
    void Play(int lastFrame, const std::vector<Timed>& steps, Vector2 control) {
        std::map<int, std::vector<Timed>> due;
        for (const Timed& timed : steps) {
            due[lastFrame + timed.after].push_back(timed);
        }
        StartClosing();
        Report(due, 0, control);
        for (int frame = 1; frame <= lastFrame + 3; ++frame) {
            w.Frames(1);
            if (frame == 1) {
                CloseRelease();
            }
            Report(due, frame, control);
            picked = picked || w.Game().selectedBlock != nullptr;
        }
        for (int frame = 0; frame < 120; ++frame) {
            w.Frames(1);
            picked = picked || w.Game().selectedBlock != nullptr;
        }
    }

    GameWorld w;
    // Whether a piece of the tray was held at any frame of the play.
    bool picked = false;

private:
    void StartClosing() {
        if (cover_.close != nullptr) {
            w.session.world.Service<Input>().Press(Pixel(cover_.close));
        }
    }
    void CloseRelease() {
        if (cover_.close != nullptr) {
            w.session.world.Service<Input>().Release();
        }
    }
    void Report(std::map<int, std::vector<Timed>>& due, int frame, Vector2 control) {
        Input& input = w.session.world.Service<Input>();
        for (const Timed& timed : due[frame]) {
            const Vector2 pixel = timed.over == Over::Control ? control : Nothing();
            if (timed.step == Step::Press) {
                input.Press(pixel);
            } else if (timed.step == Step::Move) {
                input.Move(pixel);
            } else {
                input.Release();
            }
        }
    }

    Cover cover_;
};

class AGestureOnACover : public ::testing::TestWithParam<Case> {};

TEST_P(AGestureOnACover, ReachesNothingBeneathWhenTheCoverGoes) {
    const Case& c = GetParam();
    LogCapture quiet;
    // A first run finds the cover's last frame; the game's singletons allow one world at a time.
    int lastFrame = 0;
    {
        GameBeneath dry(c.cover);
        lastFrame = dry.FramesToItsLastFrame();
        ASSERT_FALSE(dry.Shown()) << "the cover never went";
        ASSERT_GE(lastFrame, 2);
    }
    GameBeneath game(c.cover);
    const Vector2 control = game.Pixel(c.control);
    const Beneath before = game.Now();
    game.Play(lastFrame, c.arrangement.steps, control);
    EXPECT_FALSE(game.Shown());
    const Beneath after = game.Now();
    EXPECT_EQ(after.stored, before.stored);
    EXPECT_EQ(after.state.dump(), before.state.dump());
    EXPECT_EQ(after.opened, before.opened);
    EXPECT_FALSE(game.picked);
}

INSTANTIATE_TEST_SUITE_P(Covers, AGestureOnACover, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace octo
