#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UiPointerHandler.h"

namespace octo {

class RateUs;

// One star of the rate-us popup: while the finger is over it, the stars up to it light up, as the
// rating it would give. Its click goes through the star's UiButton, bound with its number.
class StarButton : public Component, public UiPointerHandler {
public:
    RateUs* rate = nullptr;
    // 1 to 5.
    int index = 0;

    void Awake() override;
    void OnPointerEnter() override;
    void OnPointerExit() override;
};

}  // namespace octo
