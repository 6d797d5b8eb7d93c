#pragma once

#include <filesystem>
#include <string>

#include "platform/backends/FramePainter.h"
#include "platform/backends/FrameRunner.h"
#include "platform/backends/desktop/DesktopWindow.h"
#include "platform/core/Time.h"

namespace octo {

class World;

// Runs a world in a window and draws every frame: on the real clock for play, or on the fixed 1/60 s
// clock for scripts, which then run as they do headless and can be photographed. Either way the
// world's local date and time are the system's.
class DesktopBackend : public FrameRunner {
public:
    // The window's GL context must be current. The font is baked for the window's size.
    DesktopBackend(World& world, DesktopWindow& window, std::filesystem::path fontFile);

    // Fixed frames, each drawn; the window takes no input meanwhile, but may be closed.
    void RunFrames(int frames) override;
    // Real frames until the window closes: each steps the world by the time the last one took.
    void RunUntilClosed();
    // One frame of play: what the player did to the window since the last one reaches the world, which
    // then steps by delta and is drawn. Once the window has closed nothing more is stepped.
    void PlayFrame(Ticks delta);
    // One fixed frame, drawn and held on the screen for its sixtieth of a second of the wall clock, as
    // a recorded game is watched at its own pace; the window takes no input meanwhile.
    void WatchFrame();
    // The frame on the screen now, as a PNG file; false, with the reason, when it cannot be written.
    bool Screenshot(const std::filesystem::path& file, std::string& error);

private:
    void Frame(Ticks delta, bool takeInput);
    void Draw();
    void Render();

    World* world_;
    DesktopWindow* window_;
    FramePainter painter_;
};

}  // namespace octo
