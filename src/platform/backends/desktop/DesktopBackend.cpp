#include "platform/backends/desktop/DesktopBackend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/PngFile.h"
#include "platform/system/LocalClock.h"

namespace octo {
namespace {

// A longer step would make the game jump after a stall; the game slows down instead.
constexpr Ticks kLongestStep = 6 * kTicksPerFrame;
// Without a display refresh to wait for, frames are paced to about 60 a second.
constexpr Uint32 kUnsyncedFrameMs = 16;

// A window that waits for the screen's refresh keeps the pace itself; otherwise the frame sleeps out the
// rest of its sixtieth of a second.
void WaitOutFrame(const DesktopWindow& window, Uint64 started) {
    if (window.Synchronised()) {
        return;
    }
    const Uint64 spentMs = (SDL_GetPerformanceCounter() - started) * 1000 / SDL_GetPerformanceFrequency();
    if (spentMs < kUnsyncedFrameMs) {
        SDL_Delay(kUnsyncedFrameMs - static_cast<Uint32>(spentMs));
    }
}

}  // namespace

DesktopBackend::DesktopBackend(World& world, DesktopWindow& window, std::filesystem::path fontFile)
    : world_(&world), window_(&window), painter_(world, std::move(fontFile)) {
    // A window has a player at it, whose dates (analytics, the ads' pacing) are the real ones, even
    // while a script runs its frames on the fixed clock.
    world.Service<LocalClock>().UseSystemClock();
    painter_.Fit(window_->DrawableSize());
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
        PlayFrame(delta);
        WaitOutFrame(*window_, started);
    }
}

void DesktopBackend::WatchFrame() {
    const Uint64 started = SDL_GetPerformanceCounter();
    Frame(kTicksPerFrame, false);
    WaitOutFrame(*window_, started);
}

void DesktopBackend::PlayFrame(Ticks delta) {
    Frame(delta, true);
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
    painter_.Fit(window_->DrawableSize());
    painter_.Paint();
}

bool DesktopBackend::Screenshot(const std::filesystem::path& file, std::string& error) {
    // Drawn again and read before it is shown: once presented, the back buffer holds nothing reliable.
    Render();
    const std::vector<std::uint8_t>& pixels = painter_.ReadPixels();
    window_->Present();
    return WritePng(file, {painter_.Size().x, painter_.Size().y, pixels}, error);
}

}  // namespace octo
