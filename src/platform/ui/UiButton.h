#pragma once

#include "platform/core/Component.h"
#include "platform/ui/EventList.h"
#include "platform/ui/UiPointerHandler.h"

namespace octo {

// A tappable interface element: put it beside a RectTransform that is a raycast target. A tap (down
// and up again over it) invokes onClick; disabling the button stops its clicks.
class UiButton : public Component, public UiPointerHandler {
public:
    EventList<> onClick;

    void Awake() override;
    void OnPointerClick() override { onClick.Invoke(); }
};

}  // namespace octo
