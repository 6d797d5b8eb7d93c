#pragma once

#include "platform/core/Component.h"

namespace octo {

class SceneObject;

// Lays out what lies under its object (the board's cubes, the ghosts, a line highlight) so that, as the
// main camera sees it, the face of a cube turned towards the camera covers its square exactly on a screen
// of any shape and at any field of view. A cube is nearer the camera than the square it stands on, so
// drawn at the square's size it would look larger than the square and set off it away from the camera's
// axis, over the board's frame at the edges. The layer takes the cubes as if they were sunk into the
// board with their faces on the squares, then scales that about the camera's eye until their backs rest
// on the board: the camera sees each point where it saw it before, so the faces lie exactly over the
// squares and the sides recede towards the camera's axis, inside the board. Children are laid out in the
// board's own units about the point of the board under the object's parent, which is unscaled; the main
// camera sees in perspective.
class CubeLayer : public Component {
public:
    // The squares lie in this object's plane z = 0, facing the camera along its -z.
    const SceneObject* board = nullptr;
    // How far a cube reaches from its middle to its back, in the board's units.
    float cubeHalfDepth = 0.5f;

    // A layer shown again may be over another place of the board: it fits at once, before it is drawn.
    void OnEnable() override { Fit(); }
    // The camera may move or turn with the screen's shape; the layer follows it in the same frame.
    void Update() override { Fit(); }

private:
    void Fit();
};

}  // namespace octo
