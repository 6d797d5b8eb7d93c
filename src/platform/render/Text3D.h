#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace octo {

// Text drawn in the world at its object's transform, facing the camera, in the look of its font
// material tinted by its colour.
class Text3D : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 10;
    const Material* fontMaterial = nullptr;
};

}  // namespace octo
