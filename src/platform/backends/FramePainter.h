#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/render/FrameMesh.h"
#include "platform/render/Screen.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/gles/GlesRenderer.h"

namespace octo {

class World;

// Draws a world's frames into the current GL ES context, as every back end with a screen does: it
// tells the world the screen's size in pixels and its safe area, which the interface and the camera follow,
// and bakes the font again when text would blur at the new size (after a first frame with a small, quickly
// baked font).
class FramePainter {
public:
    // The GL ES context must be current. Throws std::runtime_error when the driver refuses a shader.
    FramePainter(World& world, std::filesystem::path fontFile);

    // Refits the world to a drawable of that many pixels, with that much of each edge covered by the
    // phone's own things, when either changed.
    void Fit(Vector2Int pixels, ScreenInsets insets = {});
    // Makes the GL objects again, the atlas uploaded anew from its pixels, once the context that was
    // lost (a GPU reset, a phone's page in the background) is restored and current.
    void RestoreContext();
    // Builds the frame and draws it; the back end presents it.
    void Paint();
    // What the last frame left in the back buffer, as RGBA rows from the top.
    const std::vector<std::uint8_t>& ReadPixels();
    Vector2Int Size() const { return size_; }

private:
    void BakeFont(float pixels);

    World* world_;
    std::filesystem::path fontFile_;
    GlesRenderer renderer_;
    std::optional<TextureAtlas> atlas_;
    FrameMesh frame_;
    std::vector<std::uint8_t> pixels_;
    Vector2Int size_{};
    // The font's size for this screen, and whether a frame has been painted since the start.
    float fontPixels_ = 0;
    bool painted_ = false;
};

}  // namespace octo
