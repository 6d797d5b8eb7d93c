#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/render/Material.h"

namespace octo {

// The shapes a renderer can give its object.
enum class Mesh {
    // A box: the cubes of the board and the pieces.
    Cube,
    // A flat rectangle facing the camera: panels, highlights, the ground.
    Quad,
    // A flat rectangle with rounded corners.
    RoundedQuad,
    // A flat disc.
    Disc,
    // A flat pointing hand, index finger up, in its material's colour with a darker rim and creases.
    // Its fingertip, not its middle, lies at the object's origin: the hand stands where it points.
    Hand,
};

// Draws its object with a material while it is enabled.
class Renderer : public Component {
public:
    Mesh mesh = Mesh::Cube;
    // The mesh's extent in the object's own units, before the object's scale: a cube of 0.9 leaves a
    // seam between neighbours one unit apart.
    Vector3 size = Vector3::One();
    // A rounded quad without its middle: only the rim, where something nearer covers the inside, so
    // that those pixels are not painted twice.
    bool fillCenter = true;

    const Material* GetMaterial() const { return material_; }
    void SetMaterial(const Material* material) { material_ = material; }

    void Awake() override;
    void OnDestroy() override;

private:
    const Material* material_ = nullptr;
};

}  // namespace octo
