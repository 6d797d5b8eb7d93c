#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/core/Vector.h"
#include "platform/input/FingerSlots.h"

namespace octo {

class Input;
class World;

// How the window opens.
struct WindowSettings {
    int width = 480;
    int height = 854;
    bool fullscreen = false;
};

// An SDL2 window with an OpenGL ES 2.0 context, and what the player does to it, told to a world as a
// phone would tell it: the mouse and every finger as touches (the mouse as touch 0), Escape as the back
// key, the keys the game plays with (digits 1 to 3, Tab, the arrows, Enter, Space, Backspace; held, only
// the arrows repeat), the window's focus as the application's, and closing it as focus loss followed by quit.
class DesktopWindow {
public:
    // None, with the reason, when no display or no GL ES 2 context can be had.
    static std::unique_ptr<DesktopWindow> Open(const WindowSettings& settings, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Hands the events since the last call to the world. A scripted run passes takeInput false: the
    // script alone touches the game, and only closing the window counts. False once it has closed.
    bool PollEvents(World& world, bool takeInput);
    void Present();
    // In pixels, which may be more than the window's size in points on a dense display.
    Vector2Int DrawableSize() const;
    // Whether presenting waits for the display's refresh.
    bool Synchronised() const { return synchronised_; }
    bool Closed() const { return closed_; }
    // Puts the text on the system's clipboard; false where the display keeps none.
    bool CopyText(const std::string& text) const;

private:
    DesktopWindow() = default;

    void Close(World& world, bool takeInput);
    void HandleWindowEvent(const SDL_WindowEvent& event, World& world, bool takeInput);
    void HandleKey(const SDL_KeyboardEvent& event, Input& input);
    void HandleTouch(const SDL_Event& event, World& world);
    Vector2 MousePixel(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool synchronised_ = false;
    bool closed_ = false;
    bool mouseDown_ = false;
    FingerSlots fingers_;
};

}  // namespace octo
