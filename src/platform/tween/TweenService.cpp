/*
 * Keeps the tweens in one list and steps them to the clock's frame time. The starting methods take
 * a record from Make and fill in its start and end values; Advance then hands each unfinished one
 * to Apply, or to Finish once its duration is up. Ending and cancelling only set done, and Collect
 * removes such records after the pass, so the indexes that Advance walks hold still while
 * callbacks run.
 */
#include "platform/tween/TweenService.h"

#include <algorithm>
#include <utility>

#include "platform/core/SceneObject.h"

namespace octo {
namespace {

// The end value is returned as it is, because from + (to - from) can miss it by a rounding error.
float Lerp(float from, float to, float t) {
    return t >= 1 ? to : from + (to - from) * t;
}

Vector3 Lerp(Vector3 from, Vector3 to, float t) {
    return t >= 1 ? to : Vector3::Lerp(from, to, t);
}

}  // namespace

Tween& TweenService::Make(TweenKind kind, SceneObject* target, float seconds) {
    Tween& tween = running_.Add();
    tween.id = nextId_++;
    tween.kind = kind;
    tween.target = target;
    // Event time, not frame time: inside a completion it is the moment the earlier tween ended, so
    // chains do not drift. If a tween of 100 ticks started at 0 ends in a frame at 130, the one
    // its completion starts begins at 100 and is 30 ticks along in the same pass.
    tween.startTime = clock_->eventTime;
    // A negative time counts as 0, which ends the tween at the first step that reaches it.
    tween.duration = std::max<Ticks>(0, SecondsToTicks(seconds));
    tween.ease = Ease::Linear;
    // Nothing runs for an object that is already gone.
    tween.done = target != nullptr && target->IsDestroyed();
    return tween;
}

TweenRef TweenService::Move(SceneObject& object, Vector3 to, float seconds) {
    Tween& tween = Make(TweenKind::Move, &object, seconds);
    // Read at the call, not at the first step, so moving the object in between does not change
    // where the tween starts.
    tween.from = object.Position();
    tween.to = to;
    return TweenRef(tween);
}

TweenRef TweenService::MoveLocal(SceneObject& object, Vector3 to, float seconds) {
    Tween& tween = Make(TweenKind::MoveLocal, &object, seconds);
    tween.from = object.LocalPosition();
    tween.to = to;
    return TweenRef(tween);
}

TweenRef TweenService::MoveLocalY(SceneObject& object, float to, float seconds) {
    Tween& tween = Make(TweenKind::MoveLocalY, &object, seconds);
    // Tweens of a single number keep it in the x of from and to, whichever axis they move.
    tween.from.x = object.LocalPosition().y;
    tween.to.x = to;
    return TweenRef(tween);
}

TweenRef TweenService::MoveLocalZ(SceneObject& object, float to, float seconds) {
    Tween& tween = Make(TweenKind::MoveLocalZ, &object, seconds);
    tween.from.x = object.LocalPosition().z;
    tween.to.x = to;
    return TweenRef(tween);
}

TweenRef TweenService::Scale(SceneObject& object, Vector3 to, float seconds) {
    Tween& tween = Make(TweenKind::Scale, &object, seconds);
    tween.from = object.LocalScale();
    tween.to = to;
    return TweenRef(tween);
}

TweenRef TweenService::Value(SceneObject* object, float from, float to, float seconds) {
    Tween& tween = Make(TweenKind::Value, object, seconds);
    tween.from.x = from;
    tween.to.x = to;
    return TweenRef(tween);
}

TweenRef TweenService::Value(SceneObject* object, Color from, Color to, float seconds) {
    Tween& tween = Make(TweenKind::ValueColor, object, seconds);
    tween.fromColor = from;
    tween.toColor = to;
    return TweenRef(tween);
}

TweenRef TweenService::DelayedCall(SceneObject* object, float seconds, TweenCallback<> call) {
    Tween& tween = Make(TweenKind::DelayedCall, object, seconds);
    // The call is stored as the completion, so Finish runs it like any other tween's.
    tween.onComplete = std::move(call);
    return TweenRef(tween);
}

// Marks without removing, so a callback may cancel during Advance, even its own tween. An unknown
// id changes nothing.
void TweenService::Cancel(TweenId id) {
    for (std::size_t i = 0; i < running_.Size(); ++i) {
        if (running_[i].id == id) {
            running_[i].done = true;
        }
    }
}

void TweenService::CancelAll(const SceneObject& object) {
    for (std::size_t i = 0; i < running_.Size(); ++i) {
        if (running_[i].target == &object) {
            running_[i].done = true;
        }
    }
}

// Checks done as well as the id, since a cancelled record stays in the list until Collect.
bool TweenService::IsRunning(TweenId id) const {
    for (std::size_t i = 0; i < running_.Size(); ++i) {
        if (running_[i].id == id && !running_[i].done) {
            return true;
        }
    }
    return false;
}

std::size_t TweenService::RunningCount() const {
    std::size_t running = 0;
    for (std::size_t i = 0; i < running_.Size(); ++i) {
        running += running_[i].done ? 0 : 1;
    }
    return running;
}

std::size_t TweenService::RunningCount(const SceneObject& object) const {
    std::size_t running = 0;
    for (std::size_t i = 0; i < running_.Size(); ++i) {
        running += !running_[i].done && running_[i].target == &object ? 1 : 0;
    }
    return running;
}

void TweenService::Advance() {
    // Tweens made by a callback during this pass join it and catch up to the frame's time.
    for (std::size_t i = 0; i < running_.Size(); ++i) {
        // Still used after callbacks that may add tweens, so the list has to keep a record in
        // place while it grows.
        Tween& tween = running_[i];
        if (tween.done) {
            continue;
        }
        const Ticks elapsed = clock_->frameTime - tween.startTime;
        if (elapsed >= tween.duration) {
            Finish(tween);
        } else {
            // Divided as doubles and narrowed last, so large tick counts keep their precision. A
            // duration of 0 goes to Finish and does not reach this division.
            Apply(tween,
                  static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(tween.duration)));
        }
    }
    Collect();
}

void TweenService::Apply(Tween& tween, float progress) {
    // Full progress skips the curve, so the end value is exact whatever the ease.
    const float t = progress >= 1 ? 1.0f : Evaluate(tween.ease, progress);
    SceneObject* target = tween.target;
    switch (tween.kind) {
        case TweenKind::Move:
            target->SetPosition(Lerp(tween.from, tween.to, t));
            break;
        case TweenKind::MoveLocal:
            target->SetLocalPosition(Lerp(tween.from, tween.to, t));
            break;
        case TweenKind::MoveLocalY: {
            // The position is read afresh at each step and only one axis replaced, so a Y and a Z
            // tween can run on the same object together.
            Vector3 position = target->LocalPosition();
            position.y = Lerp(tween.from.x, tween.to.x, t);
            target->SetLocalPosition(position);
            break;
        }
        case TweenKind::MoveLocalZ: {
            Vector3 position = target->LocalPosition();
            position.z = Lerp(tween.from.x, tween.to.x, t);
            target->SetLocalPosition(position);
            break;
        }
        case TweenKind::Scale:
            target->SetLocalScale(Lerp(tween.from, tween.to, t));
            break;
        case TweenKind::Value:
            if (tween.onUpdate) {
                tween.onUpdate(Lerp(tween.from.x, tween.to.x, t));
            }
            // Returns past the shared onUpdate below, which would pass the eased progress instead
            // of the value.
            return;
        case TweenKind::ValueColor:
            if (tween.onUpdateColor) {
                tween.onUpdateColor(t >= 1 ? tween.toColor : Color::Lerp(tween.fromColor, tween.toColor, t));
            }
            return;
        case TweenKind::DelayedCall:
            return;
    }
    if (tween.onUpdate) {
        tween.onUpdate(t);
    }
}

void TweenService::Finish(Tween& tween) {
    const Ticks outer = clock_->eventTime;
    // Callbacks run as if at the tween's exact end, which Make then takes as the start of whatever
    // they begin.
    clock_->eventTime = tween.startTime + tween.duration;
    Apply(tween, 1);
    // The last step may have cancelled it.
    if (!tween.done) {
        // Set before the completion runs, so inside it IsRunning is already false for this tween.
        tween.done = true;
        if (tween.onComplete) {
            tween.onComplete();
        }
    }
    // Put back so that the next tweens made outside a completion start from the clock's own event
    // time.
    clock_->eventTime = outer;
}

void TweenService::Collect() {
    // Releases what the callbacks captured.
    running_.RemoveIf([](const Tween& tween) { return tween.done; },
                      [](Tween& tween) {
                          // Make does not reset the callbacks, so one left here could run for the
                          // next tween to use the record.
                          tween.onUpdate = nullptr;
                          tween.onUpdateColor = nullptr;
                          tween.onComplete = nullptr;
                      });
}

}  // namespace octo
