#pragma once

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace octo::test {

// The board scene's camera: perspective, 60 degrees, 10 units in front of the board plane z = 0.
inline Camera& AddMainCamera(World& world, Vector3 position = {0, 0, -10}) {
    SceneObject& object = world.CreateObject("Main Camera");
    object.SetLocalPosition(position);
    Camera& camera = object.AddComponent<Camera>();
    camera.isMain = true;
    return camera;
}

}  // namespace octo::test
