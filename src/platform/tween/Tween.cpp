/*
 * Writes settings straight into the tween's record and returns the same reference so that calls
 * chain; the callback's argument type picks the number or the color slot.
 */
#include "platform/tween/Tween.h"

#include <utility>

namespace octo {

TweenRef& TweenRef::SetEase(Ease ease) {
    tween_->ease = ease;
    return *this;
}

TweenRef& TweenRef::OnUpdate(TweenCallback<float> onUpdate) {
    tween_->onUpdate = std::move(onUpdate);
    return *this;
}

TweenRef& TweenRef::OnUpdate(TweenCallback<Color> onUpdate) {
    tween_->onUpdateColor = std::move(onUpdate);
    return *this;
}

TweenRef& TweenRef::OnComplete(TweenCallback<> onComplete) {
    tween_->onComplete = std::move(onComplete);
    return *this;
}

}  // namespace octo
