#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace octo {

class Camera;
class Renderer;

// Hangs its object's interface rectangle under a flat surface of the scene as the camera shows it: the
// rectangle's top edge a gap below the surface's lowest corner on the screen, its middle under the
// surface's middle. The surface's place on the screen follows the camera's fit to the screen's shape,
// which the interface's scale does not, so no one place of the reference screen keeps clear of it on
// every screen. Laid out whenever it is shown and every frame, so that it follows resizes and turns.
class BelowSurface : public Component {
public:
    const Renderer* surface = nullptr;
    Camera* camera = nullptr;
    // Interface units between the surface's bottom edge and the rectangle's top one.
    float gap = 0;

    // The surface's four corners as the camera shows them, in screen pixels.
    static Rect ScreenRectOf(const Renderer& surface, const Camera& camera);

    void OnEnable() override;
    void Update() override;

private:
    void Place();
};

}  // namespace octo
