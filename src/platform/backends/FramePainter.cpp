#include "platform/backends/FramePainter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiCanvas.h"

namespace octo {
namespace {

// The font's pixel height for a screen this many pixels high: the game's largest texts take about a
// sixteenth of the height, so glyphs baked at that size are drawn about one to one.
float FontPixels(int screenHeight) {
    return std::clamp(static_cast<float>(screenHeight) * 0.06f, 20.0f, 160.0f);
}

// The first frame's font is baked small, which takes a fraction of the time, so that the first frame
// comes sooner; the next frame bakes it at the screen's size.
constexpr float kFirstFramePixels = 32;

}  // namespace

FramePainter::FramePainter(World& world, std::filesystem::path fontFile)
    : world_(&world), fontFile_(std::move(fontFile)) {}

void FramePainter::Fit(Vector2Int pixels, ScreenInsets insets) {
    Screen& screen = world_->Service<Screen>();
    if (pixels == size_ && insets == screen.safeInsets && atlas_) {
        return;
    }
    size_ = pixels;
    screen.width = pixels.x;
    screen.height = pixels.y;
    screen.safeInsets = insets;
    // The screen stands for a phone's: ads and touch sizes follow its scale, not the monitor's.
    screen.dpi = 420 * world_->Service<UiCanvas>().ScaleFactor();
    fontPixels_ = FontPixels(pixels.y);
    if (!atlas_) {
        BakeFont(std::min(fontPixels_, kFirstFramePixels));
    }
}

void FramePainter::Paint() {
    if (painted_ && std::abs(atlas_->Font().PixelHeight() / fontPixels_ - 1) > 0.2f) {
        BakeFont(fontPixels_);
    }
    painted_ = true;
    frame_.Build(*world_, *atlas_);
    renderer_.Draw(frame_, size_.x, size_.y);
}

void FramePainter::RestoreContext() {
    renderer_.MakeObjects();
    if (atlas_) {
        renderer_.SetAtlas(*atlas_);
    }
}

void FramePainter::BakeFont(float pixels) {
    FontAtlas font = FontAtlas::Load(fontFile_, pixels);
    if (atlas_) {
        atlas_ = atlas_->WithFont(std::move(font));
    } else {
        atlas_.emplace(std::move(font));
    }
    renderer_.SetAtlas(*atlas_);
}

const std::vector<std::uint8_t>& FramePainter::ReadPixels() {
    GlesRenderer::ReadPixels(size_.x, size_.y, pixels_);
    return pixels_;
}

}  // namespace octo
