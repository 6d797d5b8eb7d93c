#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace octo {

class World;

// A half-line from a point along a unit direction.
struct Ray {
    Vector3 origin{};
    Vector3 direction{0, 0, 1};
};

// Where a camera is and how it is turned, without its scale: a scaled camera sees as an unscaled one.
struct CameraView {
    Vector3 position{};
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    Vector3 forward{0, 0, 1};
};

// Sees along its object's +z, with +x to the right of the screen and +y up, over the whole screen.
// Screen points are (x, y) in pixels from the bottom-left corner and z, the distance in front of the
// camera; pixels are square, so the screen's shape sets the width the camera sees.
class Camera : public Component {
public:
    // The distances within which a camera draws, unless it is given its own.
    static constexpr float kDefaultNearClipPlane = 0.3f;
    static constexpr float kDefaultFarClipPlane = 1000;

    // Vertical, in degrees, over the whole screen.
    float fieldOfView = 60;
    // Where the camera's axis meets the screen, in pixels from the screen's centre: off the centre when
    // the view is fitted into a part of the screen (clear of a phone's notch) that the ground still
    // fills all of. The picture moves on the screen; what the camera sees from where it stands does not.
    Vector2 lensShift{};
    float nearClipPlane = kDefaultNearClipPlane;
    float farClipPlane = kDefaultFarClipPlane;
    // Without perspective the camera sees orthographicSize world units above and below its centre at
    // every distance, as the interface is drawn.
    bool orthographic = false;
    float orthographicSize = 5;
    // The scene's camera, through which touches find the board and the pieces.
    bool isMain = false;
    // What shows where nothing is drawn.
    Color backgroundColor{0.06f, 0.06f, 0.1f, 1};

    // The first camera of the world, in the order they woke, that is marked main and enabled on an
    // active object; none if there is no such camera.
    static Camera* Main(World& world);

    void Awake() override;
    void OnDestroy() override;

    CameraView View() const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // A point in the camera's own plane (depth 0) has no pixel: its x and y come out not finite.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Starts on the near plane, so that nothing behind the lens is hit.
    Ray ScreenPointToRay(Vector2 pixel) const;

private:
    float UnitsPerPixel(float depth) const;
};

}  // namespace octo
