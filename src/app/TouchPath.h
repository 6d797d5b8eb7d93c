#pragma once

#include <optional>
#include <string_view>

#include "flow/PointerTarget.h"
#include "platform/core/Vector.h"

namespace octo {

class Session;

// Touch 0 on the screen the way a finger moves it: each call works out the pixel and hands one press,
// move or release to the input service, which the game sees on the next frame. It runs no frame, so
// that a caller that does not own the frame loop (the bot in a browser) can use it.
class TouchInput {
public:
    explicit TouchInput(Session& session) : session_(&session) {}

    void Press(Vector2 pixel);
    void Move(Vector2 pixel);
    void Release();
    // The system takes the touch away, as when the game loses focus.
    void Cancel();
    // Presses on the centre of a tray slot's pick area; false when there is no such slot.
    bool Pick(int slot);
    // One move that brings the held piece's first cube over the centre of the board square, taking
    // the rise and growth of the frame that reads it into account; false when no piece is held.
    bool Drag(Vector2Int square);
    // The pixels these touch: the centre of a tray slot's pick area, of a board square, and where a
    // finger now at `finger` moves to in one step for the held piece's first cube to land on a square.
    // None when there is no such slot, no board, or no piece held.
    std::optional<Vector2> PickPixel(int slot) const;
    std::optional<Vector2> SquarePixel(Vector2Int square) const;
    std::optional<Vector2> DragPixel(Vector2 finger, Vector2Int square) const;
    // Where a tap on the named object lands: the centre of its rectangle, its collider or itself.
    std::optional<Vector2> TapPixel(std::string_view name) const;

    Vector2 ScreenOf(Vector3 worldPoint) const;

private:
    PointerTarget Targets() const;

    Session* session_;
    Vector2 finger_{};
};

// Plays the game the way a finger does: every action is touch 0 on the screen, followed by one frame
// so that the game sees it. Used by the script driver and the tests, which own their frames.
class TouchPath {
public:
    explicit TouchPath(Session& session) : session_(&session), input_(session) {}

    void Press(Vector2 pixel);
    void Move(Vector2 pixel);
    void Release();
    // Presses on the centre of a tray slot's pick area; false when there is no such slot.
    bool Pick(int slot);
    // One move that brings the held piece's first cube over the centre of the board square; false
    // when no piece is held.
    bool Drag(Vector2Int square);
    // Presses and releases on the centre of the named object; false when there is none.
    bool Tap(std::string_view name);

    Vector2 ScreenOf(Vector3 worldPoint) const { return input_.ScreenOf(worldPoint); }

private:
    void Frame();

    Session* session_;
    TouchInput input_;
};

}  // namespace octo
