#include "ads/StarButton.h"

#include "ads/RateUs.h"
#include "platform/core/World.h"
#include "platform/ui/UiPointer.h"

namespace octo {

// The pointer's notifications reach the star only once the world's pointer service exists.
void StarButton::Awake() {
    GetWorld().Service<UiPointer>();
}

void StarButton::OnPointerEnter() {
    if (rate != nullptr) {
        rate->UpdateStarColor(index);
    }
}

void StarButton::OnPointerExit() {
    if (rate != nullptr) {
        rate->UpdateStarColor(-1);
    }
}

}  // namespace octo
