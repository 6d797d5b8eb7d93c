#include "presentation/ButtonGameObject.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace octo {
namespace {

bool Contains(const Bounds& box, Vector3 point) {
    const Vector3 low = box.Min();
    const Vector3 high = box.Max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
           point.z >= low.z && point.z <= high.z;
}

}  // namespace

void ButtonGameObject::OnEnable() {
    Box = Object().GetComponent<BoxCollider>();
    state = kIdle;
    if (fadeObject != nullptr) {
        lastpos = fadeObject->Position();
        restLocalZ_ = fadeObject->LocalPosition().z;
    }
}

// A button switched off while down hears nothing of the release: without this its part would stay
// sunk, and the sunk place would become its rest at the next press.
void ButtonGameObject::OnDisable() {
    GetWorld().Tweens().Cancel(motion_);
    if (fadeObject != nullptr && state != kIdle) {
        Vector3 position = fadeObject->LocalPosition();
        position.z = restLocalZ_;
        fadeObject->SetLocalPosition(position);
    }
    state = kIdle;
}

void ButtonGameObject::OnPointerDown() {
    if (state != kIdle || (waitFadeObject != nullptr && waitFadeObject->state != kIdle)) {
        return;
    }
    state = kPressed;
    FadeIn();
    Log::Info("OnMouseDown");
}

void ButtonGameObject::OnPointerUp() {
    if (state != kPressed) {
        return;
    }
    state = kReleased;
    FadeOut();
    if (isOnCollider(GetWorld().Service<Input>().ToldTouch().position)) {
        OnClick.Invoke();
    }
}

// A touch the platform takes away is no choice of the player's: the button springs back unclicked.
void ButtonGameObject::OnPointerCancel() {
    if (state != kPressed) {
        return;
    }
    state = kReleased;
    FadeOut();
}

void ButtonGameObject::FadeIn() {
    if (fadeObject == nullptr) {
        return;
    }
    lastpos = fadeObject->Position();
    restLocalZ_ = fadeObject->LocalPosition().z;
    motion_ = GetWorld().Tweens().MoveLocalZ(*fadeObject, restLocalZ_ + pressZ, fadeDuration).Id();
}

void ButtonGameObject::FadeOut() {
    if (fadeObject == nullptr) {
        // Nothing springs back, so nothing else would ever make the button pressable again.
        state = kIdle;
        return;
    }
    TweenService& tweens = GetWorld().Tweens();
    // A quick tap lifts before the press-in has ended: the spring-back starts from where it got to.
    tweens.Cancel(motion_);
    motion_ =
        tweens.MoveLocalZ(*fadeObject, restLocalZ_, fadeDuration).OnComplete([this] { state = kIdle; }).Id();
}

bool ButtonGameObject::isOnCollider(Vector2 mousePosition) const {
    const Camera* camera = Camera::Main(GetWorld());
    if (camera == nullptr || Box == nullptr) {
        return false;
    }
    const float buttonZ = Object().Position().z;
    const float depth = std::abs(buttonZ - camera->Object().Position().z);
    Vector3 point = camera->ScreenToWorldPoint({mousePosition.x, mousePosition.y, depth});
    point.z = buttonZ;
    return Contains(Box->WorldBounds(), point);
}

}  // namespace octo
