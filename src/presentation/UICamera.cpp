/*
 * Gives static access to the interface camera through the component that woke last.
 */
#include "presentation/UICamera.h"

namespace octo {

UICamera* UICamera::uiCam = nullptr;

Camera* UICamera::main() {
    return uiCam != nullptr ? uiCam->uiCamera : nullptr;
}

void UICamera::OnDestroy() {
    if (uiCam == this) {
        uiCam = nullptr;
    }
}

}  // namespace octo
