/*
 * Queues what the back end reports between frames, plays it out one step per finger, and turns
 * presses into pointer calls on scene objects. Press, Move, Release and Cancel only append to
 * pending_, so they change no touch until the next BeginFrame. The steps there depend on their
 * order: lifted touches leave and the rest turn Stationary, queued events set new phases, times
 * are stamped, keys are taken, and the pointer is routed from those phases. Each gesture remembers
 * the object its press reached, so that the lift finds it again wherever the finger has gone.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/BoxCollider.h"
#include "platform/render/Camera.h"

namespace octo {
namespace {

bool Lifted(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

float Axis(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Each returns false while the touch has already taken another step this frame.
bool MoveTouch(Touch& touch, Vector2 pixel) {
    // A Stationary touch at (5,5) given moves to (6,5) and (9,5) ends up Moved at (9,5). A touch
    // that began this frame refuses the move, which then waits a frame.
    const bool moves = touch.phase == TouchPhase::Moved ||
                       (touch.phase == TouchPhase::Stationary && pixel != touch.position);
    if (moves) {
        touch.phase = TouchPhase::Moved;
        touch.position = pixel;
    }
    return moves || touch.phase == TouchPhase::Stationary;
}

bool LiftTouch(Touch& touch, TouchPhase lifted) {
    // Only a finger that has taken no step this frame can lift. After a refusal the event is tried
    // again next frame, once DropLifted has made the touch Stationary.
    if (touch.phase != TouchPhase::Stationary) {
        return false;
    }
    touch.phase = lifted;
    return true;
}

// How far along the ray it enters the box (0 if it starts inside); none if it misses.
std::optional<float> HitDistance(const Ray& ray, const Bounds& box) {
    // Each axis narrows the stretch of the ray that can lie inside the box. From z = 0 with
    // direction z = 2, a box spanning z 4 to 6 is entered at 2 and left at 3, counted in lengths
    // of the direction vector.
    const Vector3 low = box.Min();
    const Vector3 high = box.Max();
    float enter = 0;
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = Axis(ray.origin, axis);
        const float direction = Axis(ray.direction, axis);
        // A ray parallel to these two faces is between them all along or not at all. Dividing by
        // zero here could give NaN for an origin lying on a face.
        if (direction == 0) {
            if (origin < Axis(low, axis) || origin > Axis(high, axis)) {
                return std::nullopt;
            }
            continue;
        }
        const float a = (Axis(low, axis) - origin) / direction;
        const float b = (Axis(high, axis) - origin) / direction;
        // Against the axis the high face comes first, hence the min and max: from z = 10 with
        // direction z = -2, the same box gives a = 3 and b = 2.
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
        if (enter > leave) {
            return std::nullopt;
        }
    }
    return enter;
}

// A handler may switch off or destroy the object, or switch off its other components: those hear
// nothing more.
void Notify(SceneObject& object, void (Component::*handler)()) {
    const auto& components = object.Components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && !object.IsDestroyed(); ++i) {
        Component& component = *components[i];
        if (component.IsActiveAndEnabled()) {
            (component.*handler)();
        }
    }
}

}  // namespace

Input::Input(World& world) : world_(&world) {}

void Input::Press(Vector2 pixel, int fingerId) {
    // The cover's state is recorded with the event because a press may wait several frames before
    // Apply reads it.
    pending_.push_back({EventKind::Press, fingerId, pixel, covered_});
}

void Input::Move(Vector2 pixel, int fingerId) {
    pending_.push_back({EventKind::Move, fingerId, pixel, covered_});
}

void Input::Release(int fingerId) {
    pending_.push_back({EventKind::Release, fingerId, {}, covered_});
}

void Input::Cancel(int fingerId) {
    pending_.push_back({EventKind::Cancel, fingerId, {}, covered_});
}

void Input::PressBackKey() {
    ++pendingBackPresses_;
}

void Input::PressKey(Key key) {
    pendingKeys_.push_back(key);
}

int Input::touchCount() const {
    return static_cast<int>(std::count_if(fingers_.begin(), fingers_.end(),
                                          [this](const Finger& finger) { return Seen(finger); }));
}

Touch Input::GetTouch(int index) const {
    // The index must be below touchCount(), which counts by the same Seen test that Nth uses.
    const Finger* finger = Nth(index);
    assert(finger != nullptr && "no such touch this frame");
    return finger != nullptr ? finger->touch : Touch{};
}

const Input::Finger* Input::Nth(int index) const {
    for (const Finger& finger : fingers_) {
        // The index counts down only for seen fingers, so one that belongs to a departed cover
        // takes up no place.
        if (Seen(finger) && index-- == 0) {
            return &finger;
        }
    }
    return nullptr;
}

const Input::Finger* Input::FirstOf(bool standIn) const {
    for (const Finger& finger : fingers_) {
        if (Seen(finger) && (finger.touch.fingerId == kStandIn) == standIn) {
            return &finger;
        }
    }
    return nullptr;
}

std::optional<Touch> Input::FirstFinger() const {
    const Finger* finger = FirstOf(false);
    return finger != nullptr ? std::optional<Touch>(finger->touch) : std::nullopt;
}

void Input::SetCovered(bool covered) {
    covered_ = covered;
    for (Finger& finger : fingers_) {
        // The mark is only ever set here, so uncovering leaves it on. It goes when the finger
        // lifts and DropLifted removes its entry.
        finger.coversOwn = finger.coversOwn || covered;
    }
}

bool Input::BackKeyDown() const {
    return backKeyDown_;
}

void Input::BeginFrame() {
    DropLifted();
    ApplyPending();
    StampTimes();
    TakeKeys();
    RoutePointer();
}

void Input::AddCollider(BoxCollider& collider) {
    colliders_.push_back(&collider);
}

void Input::RemoveCollider(BoxCollider& collider) {
    std::erase(colliders_, &collider);
    // Colliders leave only with their object, which must not be told of a release once it is gone.
    for (Gesture* gesture : {&finger_, &standIn_}) {
        // The gesture keeps its fingerId, so the finger's later lift still ends it but tells
        // nobody.
        if (gesture->pressed == &collider.Object()) {
            gesture->pressed = nullptr;
        }
    }
}

Input::Finger* Input::Find(int fingerId) {
    for (Finger& finger : fingers_) {
        if (finger.touch.fingerId == fingerId) {
            return &finger;
        }
    }
    return nullptr;
}

void Input::DropLifted() {
    // A lifted touch has now been shown for one frame. Removing it before ApplyPending lets a
    // queued press of the same finger start a new touch.
    std::erase_if(fingers_, [](const Finger& finger) { return Lifted(finger.touch.phase); });
    for (Finger& finger : fingers_) {
        finger.touch.phase = TouchPhase::Stationary;
    }
}

// The lists are members and swapped, not rebuilt, so that reading input allocates nothing per frame.
void Input::ApplyPending() {
    // For press 0, release 0, press 1 in one gap, both presses apply now and only the release
    // waits: a held-back finger does not delay the others.
    later_.clear();
    waiting_.clear();
    for (const Event& event : pending_) {
        // Once one event of a finger waits, the rest of that finger's wait behind it, in order.
        const bool behind = std::find(waiting_.begin(), waiting_.end(), event.fingerId) != waiting_.end();
        if (behind || !Apply(event)) {
            later_.push_back(event);
            if (!behind) {
                waiting_.push_back(event.fingerId);
            }
        }
    }
    pending_.swap(later_);
}

bool Input::Apply(const Event& event) {
    // True means the event is used up, even if it changed nothing; false keeps it for the next
    // frame.
    Finger* finger = Find(event.fingerId);
    if (event.kind == EventKind::Press) {
        if (finger == nullptr) {
            fingers_.push_back({{event.fingerId, event.pixel, TouchPhase::Began, 0},
                                world_->Now(),
                                event.covered || covered_});
            return true;
        }
        // A repeated press of a finger still down is dropped. If the finger lifted this very
        // frame, the press is a new touch and must wait for the old entry to go.
        return !Lifted(finger->touch.phase);
    }
    if (finger == nullptr) {
        return true;
    }
    if (event.kind == EventKind::Move) {
        return MoveTouch(finger->touch, event.pixel);
    }
    return LiftTouch(finger->touch,
                     event.kind == EventKind::Release ? TouchPhase::Ended : TouchPhase::Canceled);
}

void Input::StampTimes() {
    const Ticks now = world_->Now();
    for (Finger& finger : fingers_) {
        // Measured before changedAt is renewed, or every step would show 0. A touch changed at 1.0
        // s that moves at 1.5 s shows 0.5, then 0.1 if it rests at 1.6 s.
        finger.touch.deltaTime = TicksToSeconds(now - finger.changedAt);
        if (finger.touch.phase != TouchPhase::Stationary) {
            finger.changedAt = now;
        }
    }
}

void Input::TakeKeys() {
    backKeyDown_ = pendingBackPresses_ > 0;
    if (backKeyDown_) {
        --pendingBackPresses_;
    }
    keyDown_.reset();
    if (!pendingKeys_.empty()) {
        keyDown_ = pendingKeys_.front();
        pendingKeys_.erase(pendingKeys_.begin());
    }
}

void Input::RoutePointer() {
    for (Gesture* gesture : {&finger_, &standIn_}) {
        // An object switched off or destroyed while pressed hears nothing of the release.
        SceneObject* pressed = gesture->pressed;
        // Checked before the cover's cancel below, so that such an object does not hear the cancel
        // either.
        if (pressed != nullptr && (pressed->IsDestroyed() || !pressed->ActiveInHierarchy())) {
            gesture->pressed = nullptr;
        }
        if (covered_ && gesture->fingerId) {
            // The gesture is emptied before the handlers run. If its finger is no longer listed,
            // the cancel carries the touch last told.
            const Finger* down = Find(*std::exchange(gesture->fingerId, std::nullopt));
            Tell(std::exchange(gesture->pressed, nullptr), down != nullptr ? down->touch : told_,
                 &Component::OnPointerCancel);
        }
    }
    if (covered_) {
        return;
    }
    const Finger* standIn = FirstOf(true);
    Route(finger_, FirstOf(false), true);
    Route(standIn_, standIn, standIn == Nth(0));
}

void Input::Route(Gesture& gesture, const Finger* finger, bool mayPress) {
    if (finger == nullptr) {
        return;
    }
    const Touch& touch = finger->touch;
    if (touch.phase == TouchPhase::Began) {
        if (mayPress) {
            gesture.fingerId = touch.fingerId;
            // Stored before the handlers run, so that if one of them destroys the object,
            // RemoveCollider can still clear the pointer.
            gesture.pressed = ObjectUnder(touch.position);
            Tell(gesture.pressed, touch, &Component::OnPointerDown);
        }
        return;
    }
    // An empty fingerId equals no id. If finger 0 pressed and lifts while finger 1 stays down,
    // finger 1 becomes the first finger, yet its own lift matches no gesture and tells nobody.
    if (gesture.fingerId != touch.fingerId || !Lifted(touch.phase)) {
        return;
    }
    gesture.fingerId.reset();
    Tell(std::exchange(gesture.pressed, nullptr), touch,
         touch.phase == TouchPhase::Ended ? &Component::OnPointerUp : &Component::OnPointerCancel);
}

void Input::Tell(SceneObject* object, const Touch& touch, void (Component::*handler)()) {
    if (object != nullptr) {
        // Set before the handlers are called, since they read it through ToldTouch.
        told_ = touch;
        Notify(*object, handler);
    }
}

SceneObject* Input::ObjectUnder(Vector2 pixel) const {
    const Camera* camera = Camera::Main(*world_);
    if (camera == nullptr) {
        return nullptr;
    }
    const Ray ray = camera->ScreenPointToRay(pixel);
    SceneObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (BoxCollider* collider : colliders_) {
        // Colliders stay listed while switched off, so their state is tested at each press.
        if (!collider->IsActiveAndEnabled() || collider->Object().IsDestroyed()) {
            continue;
        }
        const std::optional<float> distance = HitDistance(ray, collider->WorldBounds());
        // Strictly nearer: of equally near colliders the earlier keeps the press.
        if (distance && *distance < nearestDistance) {
            nearest = &collider->Object();
            nearestDistance = *distance;
        }
    }
    return nearest;
}

}  // namespace octo
