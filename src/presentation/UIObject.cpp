/*
 * Slides a scene object between two positions and signals when it starts and arrives. Show and
 * Hide raise isFade, then either start a tween or finish at once; both ways end in ShowEvent or
 * HideEvent, which lower the flag. While the flag is up, further Show and Hide calls are dropped.
 */
#include "presentation/UIObject.h"

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace octo {

bool UIObject::Animates(MotionType skipped) const {
    return duration > 0 && motionType != skipped;
}

void UIObject::Show() {
    if (isFade) {
        return;
    }
    isFade = true;
    Object().SetActive(true);
    OnStart.Invoke();
    if (Animates(MotionType::HideOnly)) {
        Object().SetPosition(defautPosition);
        GetWorld().Tweens().Move(Object(), showPosition, duration).OnComplete([this] { ShowEvent(); });
    } else {
        ShowEvent();
    }
}

void UIObject::ShowEvent() {
    // Lowered before the listeners run, so a ShowComplete listener that calls Hide is not turned
    // away.
    isFade = false;
    PlaceAt(showPosition);
    ShowComplete.Invoke();
}

void UIObject::Hide() {
    if (isFade) {
        return;
    }
    isFade = true;
    if (Animates(MotionType::ShowOnly)) {
        GetWorld().Tweens().Move(Object(), defautPosition, duration).OnComplete([this] { HideEvent(); });
    } else {
        HideEvent();
    }
}

void UIObject::HideEvent() {
    isFade = false;
    HideComplete.Invoke();
    Object().SetActive(false);
}

void UIObject::ResetObject() {
    isFade = false;
    // A move left running would pull the object away from the position set next.
    GetWorld().Tweens().CancelAll(Object());
    PlaceAt(defautPosition);
    Object().SetActive(false);
}

void UIObject::PlaceAt(Vector3 position) {
    if (isRectranform) {
        if (auto* rect = Object().GetComponent<RectTransform>()) {
            rect->anchoredPosition = {position.x, position.y};
        }
        return;
    }
    Object().SetPosition(position);
}

}  // namespace octo
