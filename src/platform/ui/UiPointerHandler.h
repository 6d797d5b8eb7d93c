#pragma once

namespace octo {

// What a component on an interface rectangle hears of the first touch: a component that derives
// from Component and from this gets these calls while it is enabled and its object's RectTransform is
// the topmost raycast target under the finger, or the nearest handling ancestor of that target
// (UiPointer). Such a component makes sure the world's UiPointer exists, as UiButton does when it wakes.
class UiPointerHandler {
public:
    virtual ~UiPointerHandler() = default;

    // The finger came onto the rectangle, or went down on it.
    virtual void OnPointerEnter() {}
    // The finger left the rectangle, or was lifted or cancelled over it.
    virtual void OnPointerExit() {}
    // The finger went down on the rectangle and was lifted over it again.
    virtual void OnPointerClick() {}
};

}  // namespace octo
