#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector.h"

namespace octo {

// Places its object's interface element on the screen: a rectangle laid out inside the rectangle of
// its nearest ancestor that has one, or inside the screen's safe area (clear of a phone's notch and
// home indicator). Positions and sizes are in interface
// units, which the canvas scales to pixels (UiCanvas). It is apart from the object's 3D transform.
class RectTransform : public Component {
public:
    // The point of the parent's rectangle that anchoredPosition counts from: (0, 0) its bottom-left
    // corner, (1, 1) its top-right.
    Vector2 anchor{0.5f, 0.5f};
    // The point of this rectangle that sits at the anchored position, in the same terms.
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 size{100, 100};
    // Takes the touch: the topmost target under the finger gets the pointer's events (UiPointer), and
    // whatever lies below it gets none. Off for decoration that must let taps through.
    bool raycastTarget = true;
    // Drawn over every rectangle of a lower order; rectangles of equal order are drawn in the order
    // they first appeared, the newer over the older.
    int sortOrder = 0;

    // The rectangle in screen pixels on the world's canvas.
    Rect ScreenRect() const;
    // The rectangle in screen pixels, laid out in that area of the screen (in pixels) at that many
    // pixels a unit.
    Rect PixelRectIn(Rect area, float pixelsPerUnit) const;
    // Unique within the world from the rectangle's first appearance on; 0 until then. Outlives the
    // component, so that whoever remembers a rectangle can tell whether it is still there.
    std::uint64_t Id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiCanvas;

    Rect UnitRect(Rect areaUnits) const;
    const RectTransform* ParentRect() const;

    std::uint64_t id_ = 0;
};

}  // namespace octo
