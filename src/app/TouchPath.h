#pragma once

#include <string_view>

#include "platform/core/Vector.h"

namespace octo {

class Block;
class Session;

// Plays the game the way a finger does: every action is touch 0 on the screen, followed by one frame
// so that the game sees it. Shared by the script driver and the bot.
class TouchPath {
public:
    explicit TouchPath(Session& session) : session_(&session) {}

    void Press(Vector2 pixel);
    void Move(Vector2 pixel);
    void Release();
    // Presses on the centre of a tray slot's pick area; false when there is no such slot.
    bool Pick(int slot);
    // One move that brings the held piece's first cube over the centre of the board square, taking
    // the rise and growth of that step into account; false when no piece is held.
    bool Drag(Vector2Int square);
    // Presses and releases on the centre of the named object; false when there is none.
    bool Tap(std::string_view name);

    Vector2 ScreenOf(Vector3 worldPoint) const;

private:
    Vector3 WorldOf(Vector2 pixel) const;
    void Frame();

    Session* session_;
    Vector2 finger_{};
};

}  // namespace octo
