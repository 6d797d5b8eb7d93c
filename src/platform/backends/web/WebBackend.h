#pragma once

#include <emscripten/html5.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/backends/FramePainter.h"
#include "platform/core/Time.h"
#include "platform/core/Vector.h"
#include "platform/input/FingerSlots.h"

namespace octo {

class World;

// Runs a world in the page, as a phone runs the app: drawn into the canvas with WebGL 1 at the
// device's pixel ratio, following every change of the canvas's size (a resize, a rotation) and of the
// phone's safe area (the page's element #safe-area, padded by env(safe-area-inset-*)); stepped on the
// fixed 60 Hz clock by the browser's animation frames; told the touches (each finger its own touch,
// the first one down touch 0), the mouse as a finger, Escape as the back key, and the page hidden or
// shown as the application's focus; held still, as when hidden, while the page sets Module.holdStill
// (a phone turned on its side) and while the WebGL context is lost, drawn again once it is restored;
// and the keys the game plays with (digits 1 to 3, Tab, the arrows,
// Enter, Space, Backspace; held, only the arrows repeat).
class WebBackend {
public:
    // None, with the reason, when the page cannot have a WebGL 1 context.
    static std::unique_ptr<WebBackend> Open(World& world, std::filesystem::path fontFile, std::string& error);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Runs before every fixed step: a player that is a program (the bot) gives that step's input.
    void SetBeforeStep(std::function<void()> beforeStep) { beforeStep_ = std::move(beforeStep); }
    // Runs once, in a task of its own after the first frame has been drawn: what the first frame does not
    // need waits for it.
    void SetAfterFirstFrame(std::function<void()> work) { afterFirstFrame_ = std::move(work); }
    // Starts the animation frames and returns; from then on the page runs the game.
    void Start();

    // A point on the screen, in pixels from the bottom-left, as CSS pixels from the canvas's top-left.
    Vector2 CanvasPointOf(Vector2 pixel) const;
    // When the first frame was drawn, in the page's milliseconds since navigation; none before.
    std::optional<double> FirstFrameMs() const { return firstFrameMs_; }

private:
    WebBackend(World& world, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context, std::filesystem::path fontFile);

    static EM_BOOL OnAnimationFrame(double nowMs, void* self);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static void OnPageHide(void* self);
    static void RunAfterFirstFrame(void* self);
    static EM_BOOL OnContextLost(int type, const void* reserved, void* self);
    static EM_BOOL OnContextRestored(int type, const void* reserved, void* self);

    void Frame(double nowMs);
    // Sizes the canvas's drawing buffer to its CSS size at the device's pixel ratio, and tells the
    // world the safe area in the same pixels, once the page has seen something that may change them.
    void FitCanvas();
    Vector2 PixelOf(double canvasX, double canvasY) const;
    void SetHidden(bool hidden);
    void SetHeld(bool held);
    // Stops or starts the game when the page is hidden, held or without its context, or no longer any.
    void FollowStillness();

    World* world_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
    FramePainter painter_;
    std::function<void()> beforeStep_;
    std::function<void()> afterFirstFrame_;
    FingerSlots fingers_;
    std::optional<int> mouseSlot_;
    // CSS pixels of the canvas, and drawing-buffer pixels per CSS pixel.
    Vector2 cssSize_{1, 1};
    Vector2 pixelsPerCss_{1, 1};
    std::optional<double> lastFrameMs_;
    // Game time the page's clock has run ahead of the steps taken, in ticks.
    double owedTicks_ = 0;
    bool hidden_ = false;
    bool held_ = false;
    bool contextLost_ = false;
    // Hidden, held or without a context, as the world was last told.
    bool still_ = false;
    std::optional<double> firstFrameMs_;
};

}  // namespace octo
