#pragma once

#include <algorithm>

#include "platform/core/Rect.h"
#include "platform/core/WorldService.h"

namespace octo {

class World;

// How far in from each edge of the screen, in pixels, the phone's own things reach: a notch or a
// camera hole, rounded corners, the home indicator.
struct ScreenInsets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    friend constexpr bool operator==(ScreenInsets, ScreenInsets) = default;
};

// The display the world is drawn on. The back end sets it when the window or page takes its size; the
// headless default is a portrait phone. Neither side is ever 0: cameras divide by them.
class Screen : public WorldService {
public:
    explicit Screen(World& /*world*/) {}

    int width = 1080;
    int height = 1920;
    // Pixels per inch, for sizes that should feel the same under the finger on every phone.
    float dpi = 420;
    // None on a desktop window and headless, unless a test sets them. The ground may be drawn under
    // them; the board, the controls and the banner are laid out clear of them.
    ScreenInsets safeInsets{};

    // The screen inside its insets, in pixels from the bottom-left; at least a pixel each way, however
    // large the insets.
    Rect SafeRect() const {
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        const float left = std::clamp(safeInsets.left, 0.0f, w - 1);
        const float bottom = std::clamp(safeInsets.bottom, 0.0f, h - 1);
        return {{left, bottom},
                {std::max(w - std::max(safeInsets.right, 0.0f), left + 1),
                 std::max(h - std::max(safeInsets.top, 0.0f), bottom + 1)}};
    }
};

}  // namespace octo
