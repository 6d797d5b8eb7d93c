#include "platform/backends/desktop/DesktopWindow.h"

#include <cstdlib>
#include <optional>

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace octo {
namespace {

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// The game's key for a key of the keyboard; none for the keys it does not play with.
std::optional<Key> GameKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_1:
            return Key::Digit1;
        case SDLK_2:
            return Key::Digit2;
        case SDLK_3:
            return Key::Digit3;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowSettings& settings, std::string& error) {
    // With no display SDL falls back to drawing offscreen, and the game would play on unseen at full
    // speed; a driver asked for by name (offscreen for screenshots and tests) is the caller's choice.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // Fingers are touches of their own: the mouse events SDL would make from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // Frames are drawn from the back to the front: no depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window->window_ = SDL_CreateWindow("octoblock", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (window->window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        error = std::string("no OpenGL ES 2.0 context: ") + SDL_GetError();
        return nullptr;
    }
    window->synchronised_ = SDL_GL_SetSwapInterval(1) == 0;
    return window;
}

DesktopWindow::~DesktopWindow() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

bool DesktopWindow::PollEvents(World& world, bool takeInput) {
    Input& input = world.Service<Input>();
    SDL_Event event;
    while (!closed_ && SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                Close(world, takeInput);
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(event.window, world, takeInput);
                break;
            case SDL_KEYDOWN:
                if (takeInput) {
                    HandleKey(event.key, input);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (takeInput && event.button.button == SDL_BUTTON_LEFT &&
                    event.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = true;
                    input.Press(MousePixel(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (takeInput && mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                    input.Move(MousePixel(event.motion.x, event.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (takeInput && mouseDown_ && event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = false;
                    input.Release();
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                if (takeInput) {
                    HandleTouch(event, world);
                }
                break;
            default:
                break;
        }
    }
    return !closed_;
}

void DesktopWindow::Close(World& world, bool takeInput) {
    // As a phone closes an app: it loses focus first, so that an interrupted game is kept.
    closed_ = true;
    if (takeInput) {
        world.SetFocus(false);
        world.Quit();
    }
}

void DesktopWindow::HandleWindowEvent(const SDL_WindowEvent& event, World& world, bool takeInput) {
    // SDL follows the close of its last window with a quit only while its hint says so, and the
    // environment may say otherwise: the close itself ends the game.
    if (event.event == SDL_WINDOWEVENT_CLOSE) {
        Close(world, takeInput);
        return;
    }
    if (!takeInput) {
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            world.SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A drag that leaves with the focus never comes back as a release.
            if (mouseDown_) {
                mouseDown_ = false;
                world.Service<Input>().Cancel();
            }
            world.SetFocus(false);
            break;
        default:
            break;
    }
}

void DesktopWindow::HandleKey(const SDL_KeyboardEvent& event, Input& input) {
    const SDL_Keycode key = event.keysym.sym;
    if (event.repeat == 0 && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) {
        input.PressBackKey();
        return;
    }
    const std::optional<Key> played = GameKey(key);
    if (played && (event.repeat == 0 || KeyRepeats(*played))) {
        input.PressKey(*played);
    }
}

void DesktopWindow::HandleTouch(const SDL_Event& event, World& world) {
    Input& input = world.Service<Input>();
    const SDL_TouchFingerEvent& touch = event.tfinger;
    const int slot = fingers_.SlotOf(touch.fingerId, event.type == SDL_FINGERDOWN);
    if (slot < 0) {
        return;
    }
    const Vector2Int size = DrawableSize();
    const Vector2 pixel{touch.x * static_cast<float>(size.x), (1 - touch.y) * static_cast<float>(size.y)};
    if (event.type == SDL_FINGERDOWN) {
        input.Press(pixel, slot);
    } else if (event.type == SDL_FINGERMOTION) {
        input.Move(pixel, slot);
    } else {
        fingers_.Free(slot);
        input.Release(slot);
    }
}

Vector2 DesktopWindow::MousePixel(int x, int y) const {
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    const Vector2Int pixels = DrawableSize();
    const float scale = pointsWide > 0 ? static_cast<float>(pixels.x) / static_cast<float>(pointsWide) : 1;
    // SDL counts from the top-left corner; touches count from the bottom-left.
    return {(static_cast<float>(x) + 0.5f) * scale,
            static_cast<float>(pixels.y) - (static_cast<float>(y) + 0.5f) * scale};
}

Vector2Int DesktopWindow::DrawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {std::max(width, 1), std::max(height, 1)};
}

void DesktopWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

bool DesktopWindow::CopyText(const std::string& text) const {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace octo
