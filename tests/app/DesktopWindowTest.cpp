// The game in a real offscreen window, played through SDL's own event queue: the events a mouse, a
// touch screen and a window manager would send, as the desktop back end hands them to the game.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/GAdsManager.h"
#include "app/TouchPath.h"
#include "flow/PlayKit.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/audio/AudioTestKit.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/desktop/DesktopWindow.h"

namespace octo::test {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 854;
constexpr int kScoreBefore = 10;
// The blue square of four lands with its first cube on this square of the empty board.
constexpr Vector2Int kDrop{2, 3};
const std::string kBoardAfterDrop =
    BoardOf({"........", "........", "........", "..33....", "..33....", "........", "........", "........"});
// Two points a cube.
constexpr int kScoreAfterDrop = kScoreBefore + 2 * 4;

enum class Pointer { Mouse, Finger };
enum class Phase { Down, Move, Up };

// What the window system reports for the mouse's left button at a pixel counted from the bottom-left,
// as touches count: the mouse in window points from the top-left corner.
SDL_Event MouseEvent(Phase phase, Vector2 pixel, Uint32 window) {
    SDL_Event event{};
    const auto x = static_cast<Sint32>(pixel.x);
    const auto y = static_cast<Sint32>(static_cast<float>(kHeight) - pixel.y);
    if (phase == Phase::Move) {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    event.type = phase == Phase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = phase == Phase::Down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The same for one finger of a touch screen, which SDL gives as fractions of the window from its
// top-left corner, under ids of the device's own.
SDL_Event FingerEvent(Phase phase, Vector2 pixel, Uint32 window) {
    SDL_Event event{};
    event.type = phase == Phase::Down   ? SDL_FINGERDOWN
                 : phase == Phase::Move ? SDL_FINGERMOTION
                                        : SDL_FINGERUP;
    event.tfinger.touchId = 3;
    event.tfinger.fingerId = 41;
    event.tfinger.x = pixel.x / static_cast<float>(kWidth);
    event.tfinger.y = 1 - pixel.y / static_cast<float>(kHeight);
    event.tfinger.pressure = phase == Phase::Up ? 0 : 1;
    event.tfinger.windowID = window;
    return event;
}

// A key going down as the window system reports it; a repeat is the system's own while it is held.
SDL_Event KeyEvent(SDL_Keycode key, bool repeat, Uint32 window) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
}

// The GL driver is unloaded as the window closes, and what its globals held would then read as leaked to
// the leak checker: every library loaded by now stays mapped until the process ends instead.
void KeepLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void*) {
            if (library->dlpi_name != nullptr && *library->dlpi_name != '\0') {
                dlopen(library->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

// An interrupted game resumed in the window, the empty board and the blue square in the middle slot,
// with no sound device.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window_ = DesktopWindow::Open({kWidth, kHeight, false}, error);
        ASSERT_NE(window_, nullptr) << error;
        KeepLibrariesLoaded();
        ASSERT_EQ(window_->DrawableSize(), (Vector2Int{kWidth, kHeight})) << "window points are pixels here";
        windowId_ = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        game_ = std::make_unique<GameWorld>(
            1, SavedGame(kScoreBefore, BoardOf({}), TrayOf("0", kBlueSquareOf4, "0")));
        desktop_ = std::make_unique<DesktopBackend>(game_->session.world, *window_, OCTO_FONT_FILE);
        game_->StartGame();
        // What the window said of itself as it opened.
        Frames(1);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            desktop_->PlayFrame(kTicksPerFrame);
        }
    }

    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void Push(Pointer pointer, Phase phase, Vector2 pixel) {
        Push(pointer == Pointer::Mouse ? MouseEvent(phase, pixel, windowId_)
                                       : FingerEvent(phase, pixel, windowId_));
        Frames(1);
    }

    // Presses on the slot's piece, carries it over the board in a few moves and lets go where its
    // first cube is over the square, a frame after each event as a hand would.
    void DragAndDrop(Pointer pointer, int slot, Vector2Int square) {
        const TouchInput where(game_->session);
        const std::optional<Vector2> start = where.PickPixel(slot);
        const std::optional<Vector2> board = where.SquarePixel(square);
        ASSERT_TRUE(start && board);
        Push(pointer, Phase::Down, *start);
        Vector2 at = *start;
        for (const float along : {0.25f, 0.5f, 0.75f}) {
            at = *start + (*board - *start) * along;
            Push(pointer, Phase::Move, at);
        }
        const std::optional<Vector2> landing = where.DragPixel(at, square);
        ASSERT_TRUE(landing) << "the press picked no piece";
        Push(pointer, Phase::Move, *landing);
        Push(pointer, Phase::Up, *landing);
    }

    bool RunUntilSettled() {
        for (int frame = 0; frame < 120 && !game_->Game().IsSettled(); ++frame) {
            Frames(1);
        }
        return game_->Game().IsSettled();
    }

    std::unique_ptr<DesktopWindow> window_;
    Uint32 windowId_ = 0;
    std::unique_ptr<GameWorld> game_;
    std::unique_ptr<DesktopBackend> desktop_;
};

struct PointerCase {
    std::string name;
    Pointer pointer;
};

class APieceDraggedInTheWindow : public DesktopWindowTest,
                                 public ::testing::WithParamInterface<PointerCase> {};

TEST_P(APieceDraggedInTheWindow, LandsWhereItWasLetGoAndScores) {
    ASSERT_EQ(BoardTextNow(*game_), BoardOf({}));
    DragAndDrop(GetParam().pointer, 1, kDrop);
    EXPECT_EQ(BoardTextNow(*game_), kBoardAfterDrop);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(game_->Game().Score, kScoreAfterDrop);
}

INSTANTIATE_TEST_SUITE_P(Table, APieceDraggedInTheWindow,
                         ::testing::Values(PointerCase{"Mouse", Pointer::Mouse},
                                           PointerCase{"Finger", Pointer::Finger}),
                         CaseName());

struct CloseCase {
    std::string name;
    SDL_Event (*event)(Uint32 window);
};

SDL_Event CloseButton(Uint32 window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = window;
    return event;
}

SDL_Event QuitRequest(Uint32) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

class ClosingTheWindow : public DesktopWindowTest, public ::testing::WithParamInterface<CloseCase> {};

// Closed right after a drop, before the turn's own save: only the focus loss can have kept the game by
// the time the game hears it quit, since the quit writes the store only once every part has heard it.
TEST_P(ClosingTheWindow, KeepsTheInterruptedGameOnFocusLossAndThenEndsTheLoop) {
    DragAndDrop(Pointer::Mouse, 1, kDrop);
    ASSERT_EQ(nlohmann::json::parse(*game_->Written())["ints"][std::string(Player::KEY_SCORE)], kScoreBefore)
        << "the turn was saved before the window closed";
    std::optional<std::string> storedAtQuit;
    game_->Game().quitting.AddListener(
        [this, &storedAtQuit](int, int, int) { storedAtQuit = game_->Written(); });

    Push(GetParam().event(windowId_));
    Frames(1);

    EXPECT_TRUE(window_->Closed());
    ASSERT_TRUE(storedAtQuit) << "the game never heard it quit";
    const nlohmann::json stored = nlohmann::json::parse(*storedAtQuit);
    EXPECT_EQ(stored["strings"][std::string(Player::KEY_BOARDDATA)], kBoardAfterDrop);
    EXPECT_EQ(stored["ints"][std::string(Player::KEY_SCORE)], kScoreAfterDrop);
}

INSTANTIATE_TEST_SUITE_P(Table, ClosingTheWindow,
                         ::testing::Values(CloseCase{"CloseButton", CloseButton},
                                           CloseCase{"QuitRequest", QuitRequest}),
                         CaseName());

// A player who switches to another window mid-turn and back: the turn, not yet saved, is on the disk while
// the game is away, and the game's return is what an interstitial waits for (the first one of a run
// has no gap to wait out).
TEST_F(DesktopWindowTest, KeepsTheInterruptedGameWhenTheFocusGoesAndShowsAnInterstitialWhenItComesBack) {
    DragAndDrop(Pointer::Mouse, 1, kDrop);
    ASSERT_EQ(nlohmann::json::parse(*game_->Written())["ints"][std::string(Player::KEY_SCORE)], kScoreBefore)
        << "the turn was saved before the focus went";
    SDL_Event event = CloseButton(windowId_);
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(event);
    Frames(1);
    const nlohmann::json stored = nlohmann::json::parse(*game_->Written());
    EXPECT_EQ(stored["strings"][std::string(Player::KEY_BOARDDATA)], kBoardAfterDrop);
    EXPECT_EQ(stored["ints"][std::string(Player::KEY_SCORE)], kScoreAfterDrop);

    const LocalAdNetwork& network = game_->session.world.Service<LocalAdNetwork>();
    for (int frame = 0; frame < 60 * 20 && !network.Report().interstitialLoaded; ++frame) {
        Frames(1);
    }
    ASSERT_TRUE(network.Report().interstitialLoaded);
    EXPECT_FALSE(network.Report().covered) << "an interstitial showed while the game was away";
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(event);
    Frames(1);
    EXPECT_FALSE(window_->Closed());
    EXPECT_TRUE(network.Report().covered) << "no interstitial on the game's return";
}

// The player's time zone for a while, and the one before it afterwards: the local clock of the window
// follows it.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* before = std::getenv("TZ")) {
            before_ = before;
        }
        Set(zone);
    }
    ~TimeZone() {
        if (before_) {
            setenv("TZ", before_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

    static void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> before_;
};

// The interstitials' gap runs on the player's clock, not on the game's: forty seconds of frames, run in
// a moment, leave the gap of the last interstitial open, and the clock moved on an hour (the player has
// flown a time zone east) has closed it.
TEST_F(DesktopWindowTest, TheGapBetweenInterstitialsRunsOnThePlayersClock) {
    const TimeZone zone("UTC0");
    const LocalAdNetwork& network = game_->session.world.Service<LocalAdNetwork>();
    SDL_Event event = CloseButton(windowId_);
    const auto leaveAndComeBack = [this, &event] {
        for (const Uint8 focus : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
            event.window.event = focus;
            Push(event);
            Frames(1);
        }
    };
    ASSERT_TRUE(game_->RunUntil([&network] { return network.Report().interstitialLoaded; }, 20));
    leaveAndComeBack();
    ASSERT_EQ(network.Report().interstitialsShown, 1);
    const auto shown = std::chrono::system_clock::now();

    game_->Seconds(40);
    ASSERT_TRUE(network.Report().interstitialLoaded);
    ASSERT_FALSE(network.Report().covered);
    ASSERT_LT(std::chrono::system_clock::now() - shown,
              std::chrono::seconds(GAdsManager::kInterstitialGapSeconds))
        << "the game's forty seconds took the player's thirty: the clocks cannot be told apart";
    leaveAndComeBack();
    EXPECT_EQ(network.Report().interstitialsShown, 1) << "the game's clock paced the interstitials";

    TimeZone::Set("EAST-1");
    leaveAndComeBack();
    EXPECT_EQ(network.Report().interstitialsShown, 2) << "the player's clock did not pace the interstitials";
}

// SDL's timer thread closes the window, as a player would after a while.
Uint32 CloseLater(Uint32, void* window) {
    SDL_Event event = CloseButton(*static_cast<Uint32*>(window));
    SDL_PushEvent(&event);
    return 0;
}

// The loop of play steps the game by the time that passed, which the game cannot outrun, and ends once
// the window closes, the game having heard it quit.
TEST_F(DesktopWindowTest, TheLoopOfPlayFollowsTheWallClockUntilTheWindowCloses) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
    bool quit = false;
    game_->Game().quitting.AddListener([&quit](int, int, int) { quit = true; });
    const World& world = game_->session.world;
    const Ticks before = world.Now();
    const Uint64 started = SDL_GetPerformanceCounter();
    const SDL_TimerID timer = SDL_AddTimer(400, CloseLater, &windowId_);
    ASSERT_NE(timer, 0) << SDL_GetError();
    desktop_->RunUntilClosed();
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - started) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_QuitSubSystem(SDL_INIT_TIMER);

    EXPECT_TRUE(window_->Closed());
    EXPECT_TRUE(quit) << "the game never heard it quit";
    const double steps = static_cast<double>(world.Now() - before) / kTicksPerFrame;
    EXPECT_GE(steps, 1) << "the game stood still for " << elapsed << " s";
    EXPECT_LE(steps, elapsed * kFramesPerSecond + 2) << "in " << elapsed << " s";
}

struct KeyDown {
    SDL_Keycode key;
    bool repeat = false;
};

struct KeysCase {
    std::string name;
    std::vector<KeyDown> keys;
    bool drops;
};

class KeysInTheWindow : public DesktopWindowTest, public ::testing::WithParamInterface<KeysCase> {};

// The blue square shows first with its first cube on (3, 3): one square left is the drop square.
TEST_P(KeysInTheWindow, PlayThePieceAsADragDoes) {
    for (const KeyDown& key : GetParam().keys) {
        Push(KeyEvent(key.key, key.repeat, windowId_));
        Frames(1);
    }
    Frames(20);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(BoardTextNow(*game_), GetParam().drops ? kBoardAfterDrop : BoardOf({}));
    EXPECT_EQ(game_->Game().Score, GetParam().drops ? kScoreAfterDrop : kScoreBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeysInTheWindow,
    ::testing::Values(
        KeysCase{"DigitArrowEnter", {{SDLK_2}, {SDLK_LEFT}, {SDLK_RETURN}}, true},
        KeysCase{"TabArrowSpace", {{SDLK_TAB}, {SDLK_LEFT}, {SDLK_SPACE}}, true},
        KeysCase{"KeypadEnter", {{SDLK_2}, {SDLK_LEFT}, {SDLK_KP_ENTER}}, true},
        KeysCase{"AHeldArrowRepeats",
                 {{SDLK_2}, {SDLK_RIGHT}, {SDLK_LEFT, true}, {SDLK_LEFT, true}, {SDLK_RETURN}},
                 true},
        KeysCase{"EscapeDoesNothingDuringPlay", {{SDLK_2}, {SDLK_ESCAPE}, {SDLK_LEFT}, {SDLK_RETURN}}, true},
        KeysCase{"ARepeatedDigitTakesNothing", {{SDLK_2, true}, {SDLK_LEFT}, {SDLK_RETURN}}, false},
        KeysCase{"ARepeatedEnterDropsNothing", {{SDLK_2}, {SDLK_LEFT}, {SDLK_RETURN, true}}, false},
        KeysCase{"BackspacePutsItBack", {{SDLK_2}, {SDLK_LEFT}, {SDLK_BACKSPACE}, {SDLK_RETURN}}, false},
        KeysCase{"ADigitBeyondTheTray", {{SDLK_4}, {SDLK_LEFT}, {SDLK_RETURN}}, false}),
    CaseName());

}  // namespace
}  // namespace octo::test
