/*
 * Activates one object and deactivates the other according to a flag, skipping null ones.
 */
#include "presentation/ToggleFaces.h"

#include "platform/core/SceneObject.h"

namespace octo {

void ShowToggleFace(SceneObject* on, SceneObject* off, bool value) {
    if (on != nullptr) {
        on->SetActive(value);
    }
    if (off != nullptr) {
        off->SetActive(!value);
    }
}

}  // namespace octo
