/*
 * Turns the first touch of each frame into press, move and release calls on one receiver, with
 * positions projected onto the board's plane. Update hands the touch to FollowTouch, whose
 * handlers keep the gesture's state and the last position, from which the next step's delta is
 * measured. The static calls act on the module that woke last.
 */
#include "flow/InputModule.h"

#include <cassert>
#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace octo {
namespace {

Vector3 OnPlane(Vector2 position) {
    return {position.x, position.y, 0};
}

float Distance(Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

InputModule* InputModule::instance = nullptr;
float InputModule::clickRadius = 0.1f;

void InputModule::SetInputReceiver(IInput* receiver) {
    if (instance != nullptr) {
        instance->inputreceived = receiver;
    }
}

MouseState InputModule::State() {
    return instance != nullptr ? instance->mousestate : MouseState::BLOCK;
}

void InputModule::State(MouseState value) {
    if (instance != nullptr) {
        instance->mousestate = value;
    }
}

void InputModule::OnDestroy() {
    // A newer module may have taken the slot before this one is destroyed, and its registration
    // must stay.
    if (instance == this) {
        instance = nullptr;
    }
}

void InputModule::Update() {
    const Input& input = GetWorld().Service<Input>();
    // What covers the game takes its touches: the game follows none of them.
    if (mousestate != MouseState::BLOCK && !input.Covered() && input.touchCount() > 0) {
        touch = input.GetTouch(0);
        FollowTouch();
    }
    // Kept outside the test above, so the back key still works while touches are blocked, covered
    // or absent.
    if (input.BackKeyDown() && inputreceived != nullptr) {
        inputreceived->BackPress();
    }
}

void InputModule::FollowTouch() {
    switch (touch.phase) {
        case TouchPhase::Began:
            OnMouseDown(touch.position);
            break;
        case TouchPhase::Moved:
            OnTouchMove(touch);
            break;
        case TouchPhase::Ended:
            OnMouseEnd();
            break;
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            break;
    }
}

Vector2 InputModule::GetScreenPosition(Vector2 mouseposition) const {
    const Camera* camera = Camera::Main(GetWorld());
    assert(camera != nullptr && "the board scene has a main camera");
    if (camera == nullptr) {
        return {};
    }
    const Vector3 world = camera->ScreenToWorldPoint({mouseposition.x, mouseposition.y, kBoardDepth});
    return {world.x, world.y};
}

void InputModule::OnMouseDown(Vector2 mousePosition) {
    // Set before the receiver is told, so that a receiver that blocks touches from its callback is
    // not overruled when the call returns.
    mousestate = MouseState::CLICK;
    const Vector2 p = GetScreenPosition(mousePosition);
    lastmouseposition = p;
    _deltaTime = 0;
    if (inputreceived != nullptr) {
        inputreceived->OnMouseDown(OnPlane(p));
    }
    startPosition = lastmouseposition;
}

void InputModule::OnTouchMove(const Touch& mTouch) {
    pointerPosition = GetScreenPosition(mTouch.position);
    mousestate = MouseState::MOVE;
    delta = pointerPosition - lastmouseposition;
    if (inputreceived != nullptr) {
        inputreceived->OnMouse(OnPlane(pointerPosition), delta, mTouch.deltaTime);
    }
    lastmouseposition = pointerPosition;
}

void InputModule::OnMouseEnd() {
    if (inputreceived != nullptr) {
        inputreceived->OnMouseUp(OnPlane(pointerPosition), mousestate);
    }
    delta = pointerPosition - lastmouseposition;
}

void InputModule::OnMouse(Vector2 mousePosition) {
    pointerPosition = GetScreenPosition(mousePosition);
    delta = pointerPosition - lastmouseposition;
    // The distance from the press catches a slow drag that no single step would: with a radius of
    // 0.1, two steps of 0.06 along x each stay under it but end 0.12 from the start. The state
    // does not fall back to CLICK here, so a drag that returns to its start still counts as a
    // move.
    if (std::fabs(delta.x) > clickRadius || Distance(startPosition, pointerPosition) > clickRadius) {
        mousestate = MouseState::MOVE;
    }
    if (inputreceived != nullptr) {
        inputreceived->OnMouse(OnPlane(pointerPosition), delta, _deltaTime);
    }
    lastmouseposition = pointerPosition;
    // Added after the report, so the first step after a press reports 0 seconds.
    _deltaTime += GetWorld().DeltaTime();
}

}  // namespace octo
