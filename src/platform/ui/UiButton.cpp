#include "platform/ui/UiButton.h"

#include "platform/core/World.h"
#include "platform/ui/UiPointer.h"

namespace octo {

// Touches reach the interface only once the pointer service exists.
void UiButton::Awake() {
    GetWorld().Service<UiPointer>();
}

}  // namespace octo
