#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/InplaceFunction.h"
#include "platform/core/Time.h"
#include "platform/core/Vector.h"
#include "platform/tween/Ease.h"

namespace octo {

class SceneObject;

using TweenId = std::uint64_t;

// Tween callbacks live inside the tween's record: making a tween never allocates.
template <class... Value>
using TweenCallback = InplaceFunction<void(Value...)>;

enum class TweenKind { Move, MoveLocal, MoveLocalY, MoveLocalZ, Scale, Value, ValueColor, DelayedCall };

// One running tween: what it changes, from where to where, and when. Records are recycled.
struct Tween {
    TweenId id = 0;
    TweenKind kind = TweenKind::DelayedCall;
    // The object it moves or is bound to; none for an unbound value or delayed call.
    SceneObject* target = nullptr;
    Ticks startTime = 0;
    Ticks duration = 0;
    Ease ease = Ease::Linear;
    Vector3 from{};
    Vector3 to{};
    Color fromColor{};
    Color toColor{};
    // Receives the current value of a float value tween, or the eased progress of any other tween.
    TweenCallback<float> onUpdate;
    TweenCallback<Color> onUpdateColor;
    TweenCallback<> onComplete;
    bool done = false;
};

// Sets up a tween that was just made; valid until the next frame's tween step.
class TweenRef {
public:
    explicit TweenRef(Tween& tween) : tween_(&tween) {}

    TweenId Id() const { return tween_->id; }
    TweenRef& SetEase(Ease ease);
    TweenRef& OnUpdate(TweenCallback<float> onUpdate);
    TweenRef& OnUpdate(TweenCallback<Color> onUpdate);
    TweenRef& OnComplete(TweenCallback<> onComplete);

private:
    Tween* tween_;
};

}  // namespace octo
