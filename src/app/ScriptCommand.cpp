/*
 * Turns one line of an input script into a checked command without touching the running game.
 * Parse splits the line into words, chooses a branch by the first word and the number of
 * arguments, and fills just the fields that branch uses. A value that does not fit ends the parse
 * through Fail, which sets the message and returns nothing. No state carries over from one line to
 * the next.
 */
#include "app/ScriptCommand.h"

#include <cmath>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ReadNumber.h"

namespace octo {
namespace {

using Kind = ScriptCommand::Kind;

std::vector<std::string> Words(const std::string& line) {
    // With no "#" find gives npos, and substr then keeps the whole line. The cut ignores context,
    // so a "#" inside a name ends it too: "tap a#b" gives "tap" and "a".
    std::istringstream stream(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

std::optional<Key> KeyNamed(const std::string& name) {
    static const std::pair<std::string_view, Key> kKeys[] = {
        {"1", Key::Digit1},
        {"2", Key::Digit2},
        {"3", Key::Digit3},
        {"tab", Key::Tab},
        {"left", Key::Left},
        {"right", Key::Right},
        {"up", Key::Up},
        {"down", Key::Down},
        {"enter", Key::Enter},
        {"space", Key::Space},
        {"backspace", Key::Backspace},
    };
    // Names match exactly, in lower case. "escape" is not in the table because Parse turns it into
    // a Back command before it asks here.
    for (const auto& [named, key] : kKeys) {
        if (named == name) {
            return key;
        }
    }
    return std::nullopt;
}

std::optional<ScriptCommand> Fail(std::string& error, std::string problem) {
    error = std::move(problem);
    return std::nullopt;
}

}  // namespace

std::optional<ScriptCommand> ScriptCommand::Parse(const std::string& line, std::string& error) {
    const std::vector<std::string> words = Words(line);
    ScriptCommand parsed;
    if (words.empty()) {
        // The default kind is Nothing, so a blank line succeeds as a command that does nothing
        // instead of failing.
        return parsed;
    }
    const std::string& command = words[0];
    const std::size_t arguments = words.size() - 1;
    // Argument i is words[i], since words[0] is the command. The count is tested first, so a
    // missing argument reads as false and never indexes past the end.
    auto number = [&](std::size_t i, auto& value) { return arguments >= i && ReadNumber(words[i], value); };
    if (command == "wait" && arguments == 1) {
        parsed.kind = Kind::Wait;
        // The finite test is needed beside the range: NaN compares false with both bounds and
        // would slip through.
        if (!number(1, parsed.seconds) || !std::isfinite(parsed.seconds) || parsed.seconds < 0 ||
            parsed.seconds > kLongestWaitSeconds) {
            return Fail(error, "wait takes a number of seconds from 0 to a day (" +
                                   std::to_string(kSecondsPerDay) + ")");
        }
    } else if (command == "frames" && arguments == 1) {
        parsed.kind = Kind::Frames;
        if (!number(1, parsed.frames) || parsed.frames < 0 || parsed.frames > kMostFrames) {
            return Fail(error, "frames takes a number of frames from 0 to a day's (" +
                                   std::to_string(kMostFrames) + ")");
        }
    } else if ((command == "press" || command == "move") && arguments == 2) {
        parsed.kind = command == "press" ? Kind::Press : Kind::Move;
        if (!number(1, parsed.pixel.x) || !number(2, parsed.pixel.y) || !std::isfinite(parsed.pixel.x) ||
            !std::isfinite(parsed.pixel.y)) {
            return Fail(error, command + " takes a screen pixel X Y");
        }
    } else if (command == "release" && arguments == 0) {
        parsed.kind = Kind::Release;
    } else if (command == "pick" && arguments == 1) {
        parsed.kind = Kind::Pick;
        // Just the number's form is checked: "pick 7" parses with slot 7 and is left to the run.
        if (!number(1, parsed.slot)) {
            return Fail(error, std::string(kPickUsage));
        }
    } else if (command == "drag" && arguments == 2) {
        parsed.kind = Kind::Drag;
        if (!number(1, parsed.square.x) || !number(2, parsed.square.y)) {
            return Fail(error, "drag takes a board square X Y");
        }
    } else if (command == "tap" && arguments >= 1) {
        parsed.kind = Kind::Tap;
        parsed.name = words[1];
        // The words are joined again with single spaces, so a name typed with several spaces
        // between its words comes out with one.
        for (std::size_t i = 2; i < words.size(); ++i) {
            parsed.name += ' ' + words[i];
        }
    } else if (command == "key" && arguments == 1 && words[1] == "escape") {
        parsed.kind = Kind::Back;
    } else if (command == "key") {
        parsed.kind = Kind::Key;
        // The count is tested before words[1] is read, so a bare "key" gets the usage message as
        // an unknown name does.
        const std::optional<Key> key = arguments == 1 ? KeyNamed(words[1]) : std::nullopt;
        if (!key) {
            return Fail(error, std::string(kKeyUsage));
        }
        parsed.key = *key;
    } else if (command == "back" && arguments == 0) {
        parsed.kind = Kind::Back;
    } else if (command == "focus" && arguments == 1 && (words[1] == "off" || words[1] == "on")) {
        parsed.kind = Kind::Focus;
        parsed.focus = words[1] == "on";
    } else if (command == "quit" && arguments == 0) {
        parsed.kind = Kind::Quit;
    } else if (command == "dump" && arguments == 0) {
        parsed.kind = Kind::Dump;
    } else {
        // A known command with the wrong number of arguments mostly ends here too, as "wait" or
        // "wait 1 2" does. The message quotes the line whole, comment included.
        return Fail(error, "cannot read \"" + line + "\"");
    }
    return parsed;
}

}  // namespace octo
