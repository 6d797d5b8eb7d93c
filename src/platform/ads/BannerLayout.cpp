#include "platform/ads/BannerLayout.h"

namespace octo {
namespace {

// Density-independent points are laid out at 160 to the inch.
constexpr float kPointsPerInch = 160;

// The smart banner's height follows the screen's height in points, as phones' banners do.
float SmartHeightPoints(float screenHeightPoints) {
    if (screenHeightPoints <= 400) {
        return 32;
    }
    return screenHeightPoints <= 720 ? 50 : 90;
}

Vector2 SizePixels(AdSize size, Vector2 screenPixels, float pixelsPerPoint) {
    if (size.smart) {
        return {screenPixels.x, SmartHeightPoints(screenPixels.y / pixelsPerPoint) * pixelsPerPoint};
    }
    return {static_cast<float>(size.width) * pixelsPerPoint,
            static_cast<float>(size.height) * pixelsPerPoint};
}

// Across and up, 0 at the left or bottom edge, 0.5 centred, 1 at the right or top edge.
Vector2 Placement(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0};
}

}  // namespace

Rect BannerRect(AdSize size, AdPosition position, Vector2 screenPixels, float dpi) {
    const Vector2 pixels = SizePixels(size, screenPixels, dpi / kPointsPerInch);
    const Vector2 place = Placement(position);
    const Vector2 min{(screenPixels.x - pixels.x) * place.x, (screenPixels.y - pixels.y) * place.y};
    return {min, min + pixels};
}

}  // namespace octo
