#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Time.h"
#include "platform/core/Vector.h"
#include "platform/input/Input.h"

namespace octo {

// One line of an input script as it reads, before it runs. The numbers are checked here, so that no
// line can ask for an endless wait; whether there is such a slot, a held piece or an object of that
// name is known only when the line runs.
struct ScriptCommand {
    enum class Kind {
        Nothing,
        Wait,
        Frames,
        Press,
        Move,
        Release,
        Pick,
        Drag,
        Tap,
        Key,
        Back,
        Focus,
        Quit,
        Dump
    };

    // A day of game time: a wait or a frame count beyond it is a slip of the keyboard, not a plan.
    static constexpr float kLongestWaitSeconds = kSecondsPerDay;
    static constexpr int kMostFrames = kFramesPerDay;
    // Said both of a slot that is no number and of one that the game does not have.
    static constexpr std::string_view kPickUsage = "pick takes a tray slot 0 to 2 of a running game";
    static constexpr std::string_view kKeyUsage =
        "key takes 1, 2, 3, tab, left, right, up, down, enter, space, backspace or escape";

    Kind kind = Kind::Nothing;  // a blank line or one that is all comment
    float seconds = 0;          // wait
    int frames = 0;             // frames
    Vector2 pixel{};            // press, move; anywhere, on the screen or off it, but a number
    int slot = -1;              // pick
    Vector2Int square{};        // drag
    std::string name;           // tap; names may hold spaces ("play button")
    Key key = Key::Digit1;      // key; "key escape" is the back key, a Back command
    bool focus = false;         // focus: on or off

    // The command of one line ("#" starts a comment); nothing when the line cannot be read, and then
    // `error` says why.
    static std::optional<ScriptCommand> Parse(const std::string& line, std::string& error);
};

}  // namespace octo
