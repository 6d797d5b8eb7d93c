/*
 * Lays a rectangle out in interface units and scales the result to pixels. ScreenRect takes the
 * area and the scale from the canvas, and UnitRect works from the outermost ancestor inwards,
 * afresh at each call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiCanvas.h"

namespace octo {

Rect RectTransform::ScreenRect() const {
    const UiCanvas& canvas = GetWorld().Service<UiCanvas>();
    return PixelRectIn(canvas.SafeArea(), canvas.ScaleFactor());
}

Rect RectTransform::PixelRectIn(Rect area, float pixelsPerUnit) const {
    // The scale must not be 0.
    const float unitsPerPixel = 1 / pixelsPerUnit;
    const Rect units = UnitRect({area.min * unitsPerPixel, area.max * unitsPerPixel});
    return {units.min * pixelsPerUnit, units.max * pixelsPerUnit};
}

Rect RectTransform::UnitRect(Rect areaUnits) const {
    const RectTransform* parent = ParentRect();
    const Rect outer = parent != nullptr ? parent->UnitRect(areaUnits) : areaUnits;
    const Vector2 anchorPoint = outer.min + (outer.max - outer.min) * anchor;
    // With the default fields, an outer rectangle from (0, 0) to (1000, 2000) gives the anchor
    // point (500, 1000) and a rectangle from (450, 950) to (550, 1050).
    const Vector2 min = anchorPoint + anchoredPosition - size * pivot;
    return {min, min + size};
}

const RectTransform* RectTransform::ParentRect() const {
    for (const SceneObject* ancestor = Object().Parent(); ancestor != nullptr;
         ancestor = ancestor->Parent()) {
        if (const auto* rect = ancestor->GetComponent<RectTransform>()) {
            return rect;
        }
    }
    return nullptr;
}

void RectTransform::OnEnable() {
    GetWorld().Service<UiCanvas>().Add(*this);
}

void RectTransform::OnDisable() {
    GetWorld().Service<UiCanvas>().Remove(*this);
}

}  // namespace octo
