#include "platform/backends/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace octo {
namespace {

constexpr const char* kCanvas = "#canvas";
// A frame that comes late runs the steps it owes, up to this many; a page coming back from the
// background, or a long stall, does not replay the time it was away.
constexpr int kMostStepsAFrame = 6;
// A display's frames come a little early or late; within this share of a step the step is taken now,
// and the difference is carried, so that 60 frames a second give one step each rather than 0 and 2.
constexpr double kEarlyShare = 0.25;
// The mouse as a finger, under an id no touch has.
constexpr std::int64_t kMouseFinger = -1;

// The game's key for a key of the page's keyboard event; none for the keys it does not play with.
std::optional<Key> GameKey(std::string_view key) {
    constexpr std::pair<std::string_view, Key> kKeys[] = {
        {"1", Key::Digit1},
        {"2", Key::Digit2},
        {"3", Key::Digit3},
        {"Tab", Key::Tab},
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"Enter", Key::Enter},
        {" ", Key::Space},
        {"Backspace", Key::Backspace},
    };
    for (const auto& [name, played] : kKeys) {
        if (name == key) {
            return played;
        }
    }
    return std::nullopt;
}

// clang-format off
// The callback is a function of the module's table, called with self.
EM_JS(void, octo_listen_page_hide, (void* callback, void* self), {
    window.addEventListener('pagehide', () => getWasmTableEntry(callback)(self));
});
// Reading the canvas's size and the safe area makes the page lay itself out, a good part of a frame's
// work: they are read again only after something may have changed them. A resize of the window, a turn of
// the phone (which may swap the insets and keep the size), the canvas's device pixels or the safe-area
// element's padded box changing size mark them stale.
EM_JS(void, octo_watch_page_fit, (), {
    Module.octoFitStale = true;
    const stale = () => { Module.octoFitStale = true; };
    window.addEventListener('resize', stale);
    if (screen.orientation) screen.orientation.addEventListener('change', stale);
    const observer = new ResizeObserver(stale);
    try {
        observer.observe(Module.canvas, {box: 'device-pixel-content-box'});
    } catch (e) {
        observer.observe(Module.canvas);
    }
    const probe = document.getElementById('safe-area');
    if (probe) observer.observe(probe, {box: 'border-box'});
});
// When stale: the canvas's CSS width and height, the device's pixel ratio, and the safe area's insets in
// CSS pixels, left, right, top and bottom, as the page's #safe-area element is padded by them (none on a
// page without it). False, and nothing written, when nothing has changed since the last read.
EM_JS(int, octo_read_page_fit, (float* out), {
    if (!Module.octoFitStale) return 0;
    Module.octoFitStale = false;
    const box = Module.canvas.getBoundingClientRect();
    const probe = document.getElementById('safe-area');
    const style = probe ? getComputedStyle(probe) : null;
    const sides = ['paddingLeft', 'paddingRight', 'paddingTop', 'paddingBottom'];
    const values = [box.width, box.height, window.devicePixelRatio || 1]
        .concat(sides.map((side) => style ? parseFloat(style[side]) || 0 : 0));
    values.forEach((value, i) => { HEAPF32[(out >> 2) + i] = value; });
    return 1;
});
EM_JS(int, octo_page_holds_still, (), {
    return Module['holdStill'] ? 1 : 0;
});
// clang-format on

}  // namespace

std::unique_ptr<WebBackend> WebBackend::Open(World& world, std::filesystem::path fontFile,
                                             std::string& error) {
    // The page asks for the same context to see that WebGL works (index.html): this one is then that.
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    // Frames are drawn from the back to the front: no depth buffer.
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        error = "this browser gives the page no WebGL";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    return std::unique_ptr<WebBackend>(new WebBackend(world, context, std::move(fontFile)));
}

WebBackend::WebBackend(World& world, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context, std::filesystem::path fontFile)
    : world_(&world), context_(context), painter_(world, std::move(fontFile)) {
    octo_watch_page_fit();
    FitCanvas();
}

WebBackend::~WebBackend() {
    emscripten_webgl_destroy_context(context_);
}

void WebBackend::Start() {
    emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, &WebBackend::OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, &WebBackend::OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, &WebBackend::OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, &WebBackend::OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, &WebBackend::OnMouse);
    // Moves and the release are followed outside the canvas too, so that a drag off it still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebBackend::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebBackend::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebBackend::OnKey);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebBackend::OnVisibility);
    octo_listen_page_hide(reinterpret_cast<void*>(&WebBackend::OnPageHide), this);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, &WebBackend::OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, &WebBackend::OnContextRestored);
    emscripten_request_animation_frame_loop(&WebBackend::OnAnimationFrame, this);
}

EM_BOOL WebBackend::OnAnimationFrame(double nowMs, void* self) {
    static_cast<WebBackend*>(self)->Frame(nowMs);
    return EM_TRUE;
}

void WebBackend::Frame(double nowMs) {
    SetHeld(octo_page_holds_still() != 0);
    if (still_) {
        return;
    }
    const double elapsedMs = lastFrameMs_ ? nowMs - *lastFrameMs_ : 1000.0 / 60;
    lastFrameMs_ = nowMs;
    owedTicks_ += std::max(elapsedMs, 0.0) * kTicksPerSecond / 1000;
    int steps = 0;
    while (owedTicks_ >= kTicksPerFrame * (1 - kEarlyShare) && steps < kMostStepsAFrame) {
        if (beforeStep_) {
            beforeStep_();
        }
        world_->Step(kTicksPerFrame);
        owedTicks_ -= kTicksPerFrame;
        ++steps;
    }
    owedTicks_ = std::min(owedTicks_, static_cast<double>(kTicksPerFrame));
    if (steps == 0 && firstFrameMs_) {
        return;
    }
    FitCanvas();
    painter_.Paint();
    if (!firstFrameMs_) {
        firstFrameMs_ = emscripten_performance_now();
        // A task after this one: the browser shows the frame before it runs.
        emscripten_async_call(&WebBackend::RunAfterFirstFrame, this, 0);
    }
}

void WebBackend::RunAfterFirstFrame(void* self) {
    WebBackend& backend = *static_cast<WebBackend*>(self);
    if (backend.afterFirstFrame_) {
        std::exchange(backend.afterFirstFrame_, nullptr)();
    }
}

void WebBackend::FitCanvas() {
    // CSS width and height, pixel ratio, then the insets.
    float page[7] = {};
    if (octo_read_page_fit(page) == 0) {
        return;
    }
    const float ratio = page[2];
    const Vector2Int pixels{std::max(static_cast<int>(std::lround(page[0] * ratio)), 1),
                            std::max(static_cast<int>(std::lround(page[1] * ratio)), 1)};
    if (pixels != painter_.Size()) {
        emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);
    }
    cssSize_ = {std::max(page[0], 1.0f), std::max(page[1], 1.0f)};
    pixelsPerCss_ = {static_cast<float>(pixels.x) / cssSize_.x, static_cast<float>(pixels.y) / cssSize_.y};
    // The canvas fills the viewport, so the viewport's insets are the canvas's.
    painter_.Fit(pixels, {page[3] * pixelsPerCss_.x, page[4] * pixelsPerCss_.x, page[5] * pixelsPerCss_.y,
                          page[6] * pixelsPerCss_.y});
}

Vector2 WebBackend::PixelOf(double canvasX, double canvasY) const {
    // The page counts from the top-left corner; touches count from the bottom-left.
    return {static_cast<float>(canvasX) * pixelsPerCss_.x,
            (cssSize_.y - static_cast<float>(canvasY)) * pixelsPerCss_.y};
}

Vector2 WebBackend::CanvasPointOf(Vector2 pixel) const {
    return {pixel.x / pixelsPerCss_.x, cssSize_.y - pixel.y / pixelsPerCss_.y};
}

EM_BOOL WebBackend::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    WebBackend& backend = *static_cast<WebBackend*>(self);
    Input& input = backend.world_->Service<Input>();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) {
            continue;
        }
        const int slot = backend.fingers_.SlotOf(touch.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART);
        if (slot < 0) {
            continue;
        }
        const Vector2 pixel = backend.PixelOf(touch.targetX, touch.targetY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                input.Press(pixel, slot);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                input.Move(pixel, slot);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                backend.fingers_.Free(slot);
                input.Release(slot);
                break;
            default:
                backend.fingers_.Free(slot);
                input.Cancel(slot);
                break;
        }
    }
    // Taken: the page neither scrolls nor zooms, and the browser makes no mouse events of it. A cancel
    // cannot be taken (the browser has taken the touch already), and asking is an error.
    return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

// The mouse's point is read from the page's corner, where the canvas lies (index.html): moves and the
// release are heard on the window, whose events know nothing of the canvas, and this Emscripten fills
// no canvas coordinates in.
EM_BOOL WebBackend::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    WebBackend& backend = *static_cast<WebBackend*>(self);
    Input& input = backend.world_->Service<Input>();
    if (event->button != 0) {
        return EM_FALSE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        const int slot = backend.fingers_.SlotOf(kMouseFinger, true);
        if (slot >= 0) {
            backend.mouseSlot_ = slot;
            input.Press(backend.PixelOf(event->clientX, event->clientY), slot);
        }
        return EM_TRUE;
    }
    if (!backend.mouseSlot_) {
        return EM_FALSE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input.Move(backend.PixelOf(event->clientX, event->clientY), *backend.mouseSlot_);
    } else {
        backend.fingers_.Free(*backend.mouseSlot_);
        input.Release(*backend.mouseSlot_);
        backend.mouseSlot_.reset();
    }
    return EM_TRUE;
}

// Taken, the key's own work in the page (Tab moving the focus, Space and the arrows scrolling) is
// prevented; keys the game does not play with are the browser's.
EM_BOOL WebBackend::OnKey(int /*type*/, const EmscriptenKeyboardEvent* event, void* self) {
    Input& input = static_cast<WebBackend*>(self)->world_->Service<Input>();
    const std::string_view key = event->key;
    if (key == "Escape") {
        if (event->repeat) {
            return EM_FALSE;
        }
        input.PressBackKey();
        return EM_TRUE;
    }
    const std::optional<Key> played = GameKey(key);
    if (!played) {
        return EM_FALSE;
    }
    if (!event->repeat || KeyRepeats(*played)) {
        input.PressKey(*played);
    }
    return EM_TRUE;
}

EM_BOOL WebBackend::OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* self) {
    static_cast<WebBackend*>(self)->SetHidden(event->hidden != 0);
    return EM_FALSE;
}

void WebBackend::OnPageHide(void* self) {
    static_cast<WebBackend*>(self)->SetHidden(true);
}

// Taken, the loss's default is prevented: the browser restores only a context whose loss was.
EM_BOOL WebBackend::OnContextLost(int /*type*/, const void* /*reserved*/, void* self) {
    WebBackend& backend = *static_cast<WebBackend*>(self);
    backend.contextLost_ = true;
    backend.FollowStillness();
    return EM_TRUE;
}

EM_BOOL WebBackend::OnContextRestored(int /*type*/, const void* /*reserved*/, void* self) {
    WebBackend& backend = *static_cast<WebBackend*>(self);
    emscripten_webgl_make_context_current(backend.context_);
    backend.painter_.RestoreContext();
    backend.contextLost_ = false;
    backend.FollowStillness();
    return EM_TRUE;
}

void WebBackend::SetHidden(bool hidden) {
    hidden_ = hidden;
    FollowStillness();
}

void WebBackend::SetHeld(bool held) {
    held_ = held;
    FollowStillness();
}

// As a phone tells an app that goes to the background: fingers on the screen are cancelled and the
// focus goes, so that a held piece goes back and an interrupted game is saved; nothing steps, so no
// timer, tween or ad runs on, and the time away is not played when it comes back.
void WebBackend::FollowStillness() {
    const bool still = hidden_ || held_ || contextLost_;
    if (still == still_) {
        return;
    }
    still_ = still;
    if (still) {
        Input& input = world_->Service<Input>();
        for (int slot = 0; slot < FingerSlots::kSlots; ++slot) {
            if (fingers_.Down(slot)) {
                fingers_.Free(slot);
                input.Cancel(slot);
            }
        }
        mouseSlot_.reset();
    } else {
        lastFrameMs_.reset();
        owedTicks_ = 0;
    }
    world_->SetFocus(!still);
}

}  // namespace octo
