#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace octo {

// Text drawn in the world, centred on its object's transform and facing the camera, in the look of its
// font material tinted by its colour.
class Text3D : public Component {
public:
    // The height of a line in world units per point of font size.
    static constexpr float kUnitsPerPoint = 0.1f;

    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 10;
    const Material* fontMaterial = nullptr;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace octo
