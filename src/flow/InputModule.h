#pragma once

#include "flow/IInput.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/input/Input.h"

namespace octo {

// The one place the game reads the touch screen and the back key: each frame it follows the first
// touch, turns it into world positions on the board's plane and tells one receiver of the press, the
// moves and the release. With no receiver the gesture is still followed, so that a receiver attached
// mid-gesture sees its true state, but nobody is told.
class InputModule : public Component {
public:
    static InputModule* instance;
    // The board lies this far in front of the main camera, so positions and deltas are read on its plane.
    static constexpr float kBoardDepth = 10;
    // World units a held mouse pointer may wander before its press counts as a move.
    static float clickRadius;

    IInput* inputreceived = nullptr;
    // World-space movement of the last reported step.
    Vector2 delta{};
    // Seconds a held mouse pointer has been dragged since its press.
    float _deltaTime = 0;
    // Any value but BLOCK lets touches through.
    MouseState mousestate = MouseState::CLICK;

    // Before a module exists there is nothing to act on: setting does nothing and the state reads
    // BLOCK, as no touch is read.
    static void SetInputReceiver(IInput* receiver);
    static MouseState State();
    static void State(MouseState value);

    void Awake() override { instance = this; }
    void OnDestroy() override;
    void Update() override;

private:
    // Lets tests drive the held mouse pointer's steps, which the frame loop never runs: the desktop's
    // mouse arrives as touch 0.
    friend struct InputModuleSteps;

    void FollowTouch();
    Vector2 GetScreenPosition(Vector2 mouseposition) const;
    void OnMouseDown(Vector2 mousePosition);
    void OnTouchMove(const Touch& mTouch);
    void OnMouseEnd();
    void OnMouse(Vector2 mousePosition);

    Vector2 lastmouseposition{};
    Vector2 pointerPosition{};
    Vector2 startPosition{};
    Touch touch{};
};

}  // namespace octo
