#include "platform/backends/desktop/DesktopBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/render/PngFile.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiCanvas.h"

namespace octo {
namespace {

// The font's pixel height for a screen this many pixels high: the game's largest texts take about a
// sixteenth of the height, so glyphs baked at that size are drawn about one to one.
float FontPixels(int screenHeight) {
    return std::clamp(static_cast<float>(screenHeight) * 0.06f, 20.0f, 160.0f);
}

// A longer step would make the game jump after a stall; the game slows down instead.
constexpr Ticks kLongestStep = 6 * kTicksPerFrame;
// Without a display refresh to wait for, frames are paced to about 60 a second.
constexpr Uint32 kUnsyncedFrameMs = 16;

}  // namespace

DesktopBackend::DesktopBackend(World& world, DesktopWindow& window, std::filesystem::path fontFile)
    : world_(&world), window_(&window), fontFile_(std::move(fontFile)) {
    FitScreen();
}

void DesktopBackend::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Frame(kTicksPerFrame, false);
    }
}

void DesktopBackend::RunUntilClosed() {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    // The part of a tick left over from the last frame, so that the game clock keeps the wall clock.
    Uint64 carried = 0;
    while (!window_->Closed()) {
        const Uint64 started = SDL_GetPerformanceCounter();
        const Uint64 scaled = (started - last) * static_cast<Uint64>(kTicksPerSecond) + carried;
        last = started;
        carried = scaled % frequency;
        const Ticks delta = std::min(static_cast<Ticks>(scaled / frequency), kLongestStep);
        Frame(delta, true);
        if (!window_->Synchronised()) {
            const Uint64 spentMs = (SDL_GetPerformanceCounter() - started) * 1000 / frequency;
            if (spentMs < kUnsyncedFrameMs) {
                SDL_Delay(kUnsyncedFrameMs - static_cast<Uint32>(spentMs));
            }
        }
    }
}

void DesktopBackend::Frame(Ticks delta, bool takeInput) {
    const bool open = !window_->Closed() && window_->PollEvents(*world_, takeInput);
    if (!open && takeInput) {
        return;
    }
    world_->Step(delta);
    if (open) {
        Draw();
    }
}

void DesktopBackend::Draw() {
    Render();
    window_->Present();
}

void DesktopBackend::Render() {
    FitScreen();
    frame_.Build(*world_, *atlas_);
    renderer_.Draw(frame_, size_.x, size_.y);
}

void DesktopBackend::FitScreen() {
    const Vector2Int size = window_->DrawableSize();
    if (size == size_ && atlas_) {
        return;
    }
    size_ = size;
    Screen& screen = world_->Service<Screen>();
    screen.width = size.x;
    screen.height = size.y;
    UiCanvas& canvas = world_->Service<UiCanvas>();
    canvas.FitToScreen();
    // The window stands for a phone's screen: ads and touch sizes follow its scale, not the monitor's.
    screen.dpi = 420 * canvas.scaleFactor;
    const float pixels = FontPixels(size.y);
    if (!atlas_ || std::abs(atlas_->Font().PixelHeight() / pixels - 1) > 0.2f) {
        atlas_.emplace(FontAtlas::Load(fontFile_, pixels));
        renderer_.SetAtlas(*atlas_);
    }
}

bool DesktopBackend::Screenshot(const std::filesystem::path& file, std::string& error) {
    // Drawn again and read before it is shown: once presented, the back buffer holds nothing reliable.
    Render();
    GlesRenderer::ReadPixels(size_.x, size_.y, pixels_);
    window_->Present();
    return WritePng(file, {size_.x, size_.y, pixels_}, error);
}

}  // namespace octo
