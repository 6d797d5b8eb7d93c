/*
 * Keeps an interface rectangle attached below a scene surface. Every enable and update projects
 * the surface's corners through the camera, takes their bounding box in pixels and converts its
 * bottom middle into the rectangle's anchored position.
 */
#include "presentation/BelowSurface.h"

#include <algorithm>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiCanvas.h"

namespace octo {

Rect BelowSurface::ScreenRectOf(const Renderer& surface, const Camera& camera) {
    const Matrix4x4 m = surface.Object().LocalToWorld();
    constexpr float kFar = std::numeric_limits<float>::max();
    // Starts inside out, so the first corner projected replaces both min and max.
    Rect rect{{kFar, kFar}, {-kFar, -kFar}};
    for (const float x : {-0.5f, 0.5f}) {
        for (const float y : {-0.5f, 0.5f}) {
            const Vector3 pixel =
                camera.WorldToScreenPoint(m.MultiplyPoint({surface.size.x * x, surface.size.y * y, 0}));
            rect.min = {std::min(rect.min.x, pixel.x), std::min(rect.min.y, pixel.y)};
            rect.max = {std::max(rect.max.x, pixel.x), std::max(rect.max.y, pixel.y)};
        }
    }
    return rect;
}

void BelowSurface::OnEnable() {
    Place();
}

void BelowSurface::Update() {
    Place();
}

void BelowSurface::Place() {
    auto* rect = Object().GetComponent<RectTransform>();
    if (surface == nullptr || camera == nullptr || rect == nullptr) {
        return;
    }
    const Rect under = ScreenRectOf(*surface, *camera);
    const float scale = GetWorld().Service<UiCanvas>().ScaleFactor();
    // Anchor and position count from the parent's lower left corner, and dividing by the scale
    // turns pixels into interface units. With scale 2, gap 10 and a bottom middle at (400, 300),
    // the position is (200, 140).
    rect->anchor = {0, 0};
    rect->pivot = {0.5f, 1};
    rect->anchoredPosition = Vector2{under.Center().x, under.min.y} * (1 / scale) - Vector2{0, gap};
}

}  // namespace octo
