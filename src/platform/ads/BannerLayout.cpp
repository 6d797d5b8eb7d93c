#include "platform/ads/BannerLayout.h"

#include "platform/render/Screen.h"

namespace octo {
namespace {

// Density-independent points are laid out at 160 to the inch.
constexpr float kPointsPerInch = 160;

// The smart banner spans the safe area's width, and its height follows that area's height in points, as
// phones' banners do.
float SmartHeightPoints(float screenHeightPoints) {
    if (screenHeightPoints <= 400) {
        return 32;
    }
    return screenHeightPoints <= 720 ? 50 : 90;
}

Vector2 SizePixels(AdSize size, Vector2 areaPixels, float pixelsPerPoint) {
    if (size.smart) {
        return {areaPixels.x, SmartHeightPoints(areaPixels.y / pixelsPerPoint) * pixelsPerPoint};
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

Rect BannerRect(AdSize size, AdPosition position, Rect safeArea, float dpi) {
    const Vector2 area = safeArea.Size();
    const Vector2 pixels = SizePixels(size, area, dpi / kPointsPerInch);
    const Vector2 place = Placement(position);
    const Vector2 min = safeArea.min + Vector2{(area.x - pixels.x) * place.x, (area.y - pixels.y) * place.y};
    return {min, min + pixels};
}

Rect BannerRect(AdSize size, AdPosition position, const Screen& screen) {
    return BannerRect(size, position, screen.SafeRect(), screen.dpi);
}

}  // namespace octo
