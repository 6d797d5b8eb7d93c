/*
 * Turns tray slots, board squares and named objects into screen pixels and feeds them to the input
 * service as one finger. TouchInput does the work and remembers where the finger last went;
 * TouchPath wraps it and runs a frame after each action that succeeded.
 */
#include "app/TouchPath.h"

#include "app/Session.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace octo {

void TouchInput::Press(Vector2 pixel) {
    finger_ = pixel;
    session_->world.Service<Input>().Press(pixel);
}

void TouchInput::Move(Vector2 pixel) {
    finger_ = pixel;
    session_->world.Service<Input>().Move(pixel);
}

void TouchInput::Release() {
    session_->world.Service<Input>().Release();
}

void TouchInput::Cancel() {
    session_->world.Service<Input>().Cancel();
}

// Built afresh for each question, so nothing is kept between calls.
PointerTarget TouchInput::Targets() const {
    return PointerTarget(session_->world);
}

Vector2 TouchInput::ScreenOf(Vector3 worldPoint) const {
    return Targets().ScreenOf(worldPoint);
}

std::optional<Vector2> TouchInput::PickPixel(int slot) const {
    return Targets().PickPixel(slot);
}

bool TouchInput::Pick(int slot) {
    const std::optional<Vector2> pixel = PickPixel(slot);
    if (pixel) {
        Press(*pixel);
    }
    return pixel.has_value();
}

std::optional<Vector2> TouchInput::SquarePixel(Vector2Int square) const {
    return Targets().SquarePixel(square);
}

// Starts from the pixel last given to Press or Move on this same object, so a Pick through another
// TouchInput would not count.
bool TouchInput::Drag(Vector2Int square) {
    const std::optional<Vector2> pixel = DragPixel(finger_, square);
    if (pixel) {
        Move(*pixel);
    }
    return pixel.has_value();
}

std::optional<Vector2> TouchInput::DragPixel(Vector2 finger, Vector2Int square) const {
    return Targets().DragPixel(finger, square);
}

// Tries rectangle, collider, then position. The rectangle's centre is used as a pixel directly;
// the other two are world points and go through ScreenOf.
std::optional<Vector2> TouchInput::TapPixel(std::string_view name) const {
    SceneObject* object = session_->world.Find(name);
    if (object == nullptr) {
        return std::nullopt;
    }
    if (const auto* rect = object->GetComponent<RectTransform>()) {
        return rect->ScreenRect().Center();
    }
    if (const auto* collider = object->GetComponent<BoxCollider>()) {
        return ScreenOf(collider->WorldBounds().center);
    }
    return ScreenOf(object->Position());
}

// Looks up the session's runner on each call, so one replaced after construction, such as a
// window's, is used.
void TouchPath::Frame() {
    session_->frames->RunFrames(1);
}

void TouchPath::Press(Vector2 pixel) {
    input_.Press(pixel);
    Frame();
}

void TouchPath::Move(Vector2 pixel) {
    input_.Move(pixel);
    Frame();
}

void TouchPath::Release() {
    input_.Release();
    Frame();
}

// A slot that cannot be picked costs no frame, so a failed call leaves the game where it was.
bool TouchPath::Pick(int slot) {
    if (!input_.Pick(slot)) {
        return false;
    }
    Frame();
    return true;
}

bool TouchPath::Drag(Vector2Int square) {
    if (!input_.Drag(square)) {
        return false;
    }
    Frame();
    return true;
}

bool TouchPath::Tap(std::string_view name) {
    const std::optional<Vector2> pixel = input_.TapPixel(name);
    if (!pixel) {
        return false;
    }
    // Press and Release run a frame each, so the game sees the touch go down before it lifts.
    Press(*pixel);
    Release();
    return true;
}

}  // namespace octo
