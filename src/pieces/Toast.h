#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace octo {

struct Material;
class SceneObject;
class Text3D;

// A floating text that rises and fades out, then goes back to the effects manager.
class Toast : public Component {
public:
    Text3D* text = nullptr;
    // The child the rise moves; the text sits under it.
    SceneObject* motionParent = nullptr;

    void Default(const Material* material, float fontsize);
    void ShowScore(std::string txt, Color color);
    void MoveMotion();

private:
    void ColorUpdate(float v);
    void GC();
};

}  // namespace octo
