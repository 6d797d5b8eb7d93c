#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace octo {

// Draws its object with a material while it is enabled.
class Renderer : public Component {
public:
    const Material* GetMaterial() const { return material_; }
    void SetMaterial(const Material* material) { material_ = material; }

private:
    const Material* material_ = nullptr;
};

}  // namespace octo
