#pragma once

#include <optional>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/Vector.h"
#include "platform/core/WorldService.h"
#include "platform/input/FingerSlots.h"

namespace octo {

class BoxCollider;
class Component;
class SceneObject;
class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the game plays with, besides the back key.
enum class Key { Digit1, Digit2, Digit3, Tab, Left, Right, Up, Down, Enter, Space, Backspace };

// Whether the system's repeats of a held key count as presses: an arrow held down goes on moving, the
// other keys act once a press.
constexpr bool KeyRepeats(Key key) {
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
}

// One finger on the screen, in pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position{};
    TouchPhase phase = TouchPhase::Began;
    // Seconds since this touch last changed phase or position.
    float deltaTime = 0;
};

// The touch screen, the back key and the keyboard as the game reads them during a frame. The back end
// reports what happened between frames; at the start of the next frame it becomes that frame's input,
// and the first finger's press and release reach the colliders under it through the main camera.
//
// A press tells every enabled component of the object whose collider is nearest under the first finger;
// that finger's release or cancel goes to the same object wherever it lifts, unless the object was
// destroyed or found switched off at a frame's start in between. Later fingers press nothing.
//
// The stand-in pointer (kStandIn) is one a program moves in place of a finger, as the keys do. It
// presses as the first finger does, but only when it goes down while no finger is on the screen, and
// it never keeps a finger from being the first: a finger that goes down while the stand-in holds
// something presses what is under it, and the interface follows that finger, not the stand-in.
//
// A frame shows one step of each finger, so that a player's quick tap or flick is never lost between
// two frames: what the back end reports in one gap is played out over the following frames in the
// order it came, one press, one release or one move a frame, and only moves that follow each other
// merge into one (at the last position). A press and its release in the same gap are a Began frame and
// an Ended frame; press, move, release are three frames. Back key presses queue in the same way, and
// so do the other keys' presses, in the order they came, apart from the back key's.
class Input : public WorldService {
public:
    // The back ends give fingers the ids of their slots: this one is never a finger's.
    static constexpr int kStandIn = FingerSlots::kSlots;

    explicit Input(World& world);

    // What the back end saw since the last frame (touch 0 unless said otherwise). A press of a finger
    // that is down, a move to where the finger already is, and a move or release of a finger that is
    // not down say nothing new and are dropped.
    void Press(Vector2 pixel, int fingerId = 0);
    void Move(Vector2 pixel, int fingerId = 0);
    void Release(int fingerId = 0);
    void Cancel(int fingerId = 0);
    void PressBackKey();
    void PressKey(Key key);

    int touchCount() const;
    // The index-th touch of this frame, in the order the fingers went down.
    Touch GetTouch(int index) const;
    // The touch of the first finger on the screen this frame, leaving the stand-in out; none while no
    // finger is down.
    std::optional<Touch> FirstFinger() const;
    // The touch whose press, release or cancel the pressed object is being told of.
    const Touch& ToldTouch() const { return told_; }
    bool BackKeyDown() const;
    // The key pressed in this frame, if any.
    std::optional<Key> KeyDown() const { return keyDown_; }

    // While the platform covers the game (a full-screen ad), the first touch reaches the interface
    // only, where the cover takes it: no collider is pressed, and one pressed before the cover came
    // hears a cancel. Touches are still read, for the interface.
    //
    // A finger down while the cover shows is the cover's until it lifts, and so is one whose press was
    // reported while the cover showed, however late it is played out: once the cover has gone, such a
    // finger is no touch of the game's at all, so nothing beneath takes its press, its moves or its
    // release.
    void SetCovered(bool covered);
    bool Covered() const { return covered_; }

    void BeginFrame() override;

    // A collider can be pressed from the moment it wakes until it is destroyed; a press finds the
    // nearest, and of equally near ones the one that woke first.
    void AddCollider(BoxCollider& collider);
    void RemoveCollider(BoxCollider& collider);
    // The object a press at the pixel would press now while nothing covers the game; none when it would
    // press nothing.
    SceneObject* ObjectUnder(Vector2 pixel) const;

private:
    enum class EventKind { Press, Move, Release, Cancel };
    struct Event {
        EventKind kind;
        int fingerId;
        Vector2 pixel;
        // The game was covered when the back end reported it.
        bool covered;
    };
    struct Finger {
        Touch touch;
        Ticks changedAt;
        bool coversOwn = false;
    };

    // A press routed to an object, until its finger lifts.
    struct Gesture {
        std::optional<int> fingerId;
        SceneObject* pressed = nullptr;
    };

    Finger* Find(int fingerId);
    // Whether the game sees the finger now: not once the cover it belongs to has gone.
    bool Seen(const Finger& finger) const { return !finger.coversOwn || covered_; }
    const Finger* Nth(int index) const;
    const Finger* FirstOf(bool standIn) const;
    void DropLifted();
    void ApplyPending();
    // False when the finger has already taken its step this frame.
    bool Apply(const Event& event);
    void StampTimes();
    void TakeKeys();
    void RoutePointer();
    // One step of the gesture's finger, which may start the gesture only if mayPress.
    void Route(Gesture& gesture, const Finger* finger, bool mayPress);
    // Tells the object, if any, of the touch's press, release or cancel.
    void Tell(SceneObject* object, const Touch& touch, void (Component::*handler)());

    World* world_;
    std::vector<Event> pending_;
    std::vector<Event> later_;
    std::vector<int> waiting_;
    // This frame's touches, in the order the fingers went down.
    std::vector<Finger> fingers_;
    int pendingBackPresses_ = 0;
    bool backKeyDown_ = false;
    std::vector<Key> pendingKeys_;
    std::optional<Key> keyDown_;
    std::vector<BoxCollider*> colliders_;
    Gesture finger_;
    Gesture standIn_;
    Touch told_{};
    bool covered_ = false;
};

}  // namespace octo
