#pragma once

#include "platform/core/RecordList.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

namespace octo {

// Moves, scales and values over time, and delayed calls. A tween reaches its end value exactly at its
// duration, then runs its completion; whatever that starts begins at the moment the tween ended.
// A cancelled tween runs no callback. Records are recycled, so running tweens allocate nothing.
class TweenService {
public:
    explicit TweenService(WorldClock& clock) : clock_(&clock) {}
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    TweenRef Move(SceneObject& object, Vector3 to, float seconds);
    TweenRef MoveLocal(SceneObject& object, Vector3 to, float seconds);
    TweenRef MoveLocalY(SceneObject& object, float to, float seconds);
    TweenRef MoveLocalZ(SceneObject& object, float to, float seconds);
    TweenRef Scale(SceneObject& object, Vector3 to, float seconds);
    // Value tweens and delayed calls may be bound to an object (cancelled with it) or to none.
    TweenRef Value(SceneObject* object, float from, float to, float seconds);
    TweenRef Value(SceneObject* object, Color from, Color to, float seconds);
    TweenRef DelayedCall(SceneObject* object, float seconds, TweenCallback<> call);

    void Cancel(TweenId id);
    // Cancels every tween and delayed call bound to the object.
    void CancelAll(const SceneObject& object);
    bool IsRunning(TweenId id) const;
    std::size_t RunningCount() const;
    // The tweens and delayed calls still to run that are bound to the object.
    std::size_t RunningCount(const SceneObject& object) const;

    // Advances every tween to the frame's time, in the order they were made.
    void Advance();

private:
    Tween& Make(TweenKind kind, SceneObject* target, float seconds);
    void Apply(Tween& tween, float progress);
    void Finish(Tween& tween);
    void Collect();

    WorldClock* clock_;
    TweenId nextId_ = 1;
    RecordList<Tween> running_;
};

}  // namespace octo
