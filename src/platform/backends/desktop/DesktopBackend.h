#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/FrameRunner.h"
#include "platform/backends/desktop/DesktopWindow.h"
#include "platform/core/Time.h"
#include "platform/render/FrameMesh.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/gles/GlesRenderer.h"

namespace octo {

class World;

// Runs a world in a window and draws every frame: on the real clock for play, or on the fixed 1/60 s
// clock for scripts, which then run exactly as they do headless and can be photographed.
class DesktopBackend : public FrameRunner {
public:
    // The window's GL context must be current. The font is baked for the window's size.
    DesktopBackend(World& world, DesktopWindow& window, std::filesystem::path fontFile);

    // Fixed frames, each drawn; the window takes no input meanwhile, but may be closed.
    void RunFrames(int frames) override;
    // Real frames until the window closes: each steps the world by the time the last one took.
    void RunUntilClosed();
    // The frame on the screen now, as a PNG file; false, with the reason, when it cannot be written.
    bool Screenshot(const std::filesystem::path& file, std::string& error);

private:
    void Frame(Ticks delta, bool takeInput);
    // Tells the world the drawable's size, and bakes the font again when text would blur.
    void FitScreen();
    void Draw();
    void Render();

    World* world_;
    DesktopWindow* window_;
    std::filesystem::path fontFile_;
    GlesRenderer renderer_;
    std::optional<TextureAtlas> atlas_;
    FrameMesh frame_;
    std::vector<std::uint8_t> pixels_;
    Vector2Int size_{};
};

}  // namespace octo
