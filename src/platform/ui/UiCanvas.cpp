/*
 * Tracks the enabled rectangles, which add and remove themselves, and finds the topmost one under
 * a pixel. Sizes are read from the Screen at each call, so the layout follows it without being
 * told.
 */
#include "platform/ui/UiCanvas.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

namespace octo {

bool UiCanvas::DrawnOver(const RectTransform& above, const RectTransform& below) {
    if (above.sortOrder != below.sortOrder) {
        return above.sortOrder > below.sortOrder;
    }
    return above.Id() > below.Id();
}

UiCanvas::UiCanvas(World& world) : screen_(&world.Service<Screen>()) {}

float UiCanvas::ScaleFactor() const {
    const Vector2 fit = SafeArea().Size() / kReferenceSize;
    // The smaller ratio lets both sides fit: a safe area of 1080 by 2400 gives 1 and 1.25, so the
    // factor is 1.
    return std::min(fit.x, fit.y);
}

Vector2 UiCanvas::ScreenSize() const {
    return {static_cast<float>(screen_->width), static_cast<float>(screen_->height)};
}

Rect UiCanvas::SafeArea() const {
    return screen_->SafeRect();
}

RectTransform* UiCanvas::Raycast(Vector2 pixel) const {
    RectTransform* top = nullptr;
    for (RectTransform* rect : rects_) {
        // ScreenRect climbs the ancestors, so it is left for last, for rectangles that would
        // become the top.
        if (rect->raycastTarget && !rect->Object().IsDestroyed() &&
            (top == nullptr || DrawnOver(*rect, *top)) && rect->ScreenRect().Contains(pixel)) {
            top = rect;
        }
    }
    return top;
}

RectTransform* UiCanvas::Find(std::uint64_t id) const {
    const auto found = std::find_if(rects_.begin(), rects_.end(),
                                    [id](const RectTransform* rect) { return rect->Id() == id; });
    return found != rects_.end() ? *found : nullptr;
}

void UiCanvas::Add(RectTransform& rect) {
    // A rectangle enabled again keeps its id, and so its place in the drawing order, though it
    // moves to the end of rects_.
    if (rect.id_ == 0) {
        rect.id_ = nextId_++;
    }
    rects_.push_back(&rect);
}

void UiCanvas::Remove(RectTransform& rect) {
    std::erase(rects_, &rect);
}

}  // namespace octo
