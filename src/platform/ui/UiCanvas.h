#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/core/WorldService.h"
#include "platform/ui/RectTransform.h"

namespace octo {

class Screen;
class World;

// The interface laid out on the world's screen, and the rectangles on it now: every enabled
// RectTransform of an active object.
class UiCanvas : public WorldService {
public:
    explicit UiCanvas(World& world);

    // The screen the interface is laid out for: on any other, the layout scales to fit it whole.
    static constexpr Vector2 kReferenceSize{1080, 1920};

    // Screen pixels per interface unit, so that one layout fits screens of any density: the reference
    // screen fitted whole into the safe area as it is now, so the layout follows every resize and turn.
    float ScaleFactor() const;

    // The screen's size in pixels, as the back end last set it.
    Vector2 ScreenSize() const;
    // The part of the screen the interface is laid out in, clear of a phone's notch and home
    // indicator, in pixels from the bottom-left.
    Rect SafeArea() const;
    // The topmost raycast target whose rectangle holds the pixel, or none; a destroyed object's
    // rectangle is gone at once.
    RectTransform* Raycast(Vector2 pixel) const;
    // The rectangle with that id while it is on the screen, or none.
    RectTransform* Find(std::uint64_t id) const;
    // The rectangles on the screen now, in the order they appeared.
    std::span<RectTransform* const> Rects() const { return rects_; }
    // Whether `above` is drawn over `below`: a higher sort order, or the same and newer.
    static bool DrawnOver(const RectTransform& above, const RectTransform& below);

private:
    friend class RectTransform;

    void Add(RectTransform& rect);
    void Remove(RectTransform& rect);

    const Screen* screen_;
    std::vector<RectTransform*> rects_;
    std::uint64_t nextId_ = 1;
};

}  // namespace octo
