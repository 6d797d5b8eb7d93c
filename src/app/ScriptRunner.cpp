#include "app/ScriptRunner.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/Session.h"
#include "app/StateDump.h"
#include "platform/core/RegularFile.h"
#include "platform/input/Input.h"

namespace octo {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream stream(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

template <class T>
bool Read(const std::string& text, T& value) {
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size();
}

// The browser build's standard library reads no floating point with from_chars.
bool Read(const std::string& text, float& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && errno == 0;
}

// A day of game time: a wait or a frame count beyond it is a slip of the keyboard, not a plan.
constexpr float kLongestWaitSeconds = 24 * 60 * 60;
constexpr int kMostFrames = static_cast<int>(kLongestWaitSeconds) * 60;

// As getline, but it counts every character taken against `room` and stops when none is left: a script
// fed through standard input is run as it comes, and must not fill the memory when its lines never end.
bool ReadLine(std::istream& in, std::string& line, std::size_t& room) {
    line.clear();
    for (char c = 0; room > 0 && in.get(c);) {
        --room;
        if (c == '\n') {
            return true;
        }
        line.push_back(c);
    }
    return room > 0 && !line.empty();
}

}  // namespace

bool ScriptRunner::Run(std::istream& script, std::string& error) {
    int number = 0;
    // A script may be as long as a script file may be, and no longer.
    std::size_t room = kTextFileLimit + 1;
    for (std::string line; !quitted_ && ReadLine(script, line, room);) {
        ++number;
        if (std::string problem = RunLine(line); !problem.empty()) {
            error = "script line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    if (room == 0) {
        error = "the script " + LargerThan(kTextFileLimit);
        return false;
    }
    if (!quitted_) {
        session_->world.Quit();
        quitted_ = true;
    }
    return true;
}

std::string ScriptRunner::RunLine(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) {
        return {};
    }
    const std::string& command = words[0];
    const std::size_t arguments = words.size() - 1;
    TouchPath& touch = touch_;
    auto number = [&](std::size_t i, auto& value) { return arguments >= i && Read(words[i], value); };
    if (command == "wait" && arguments == 1) {
        float seconds = 0;
        if (!number(1, seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > kLongestWaitSeconds) {
            return "wait takes a number of seconds from 0 to a day (86400)";
        }
        session_->frames->RunSeconds(seconds);
    } else if (command == "frames" && arguments == 1) {
        int frames = 0;
        if (!number(1, frames) || frames < 0 || frames > kMostFrames) {
            return "frames takes a number of frames from 0 to a day's (5184000)";
        }
        session_->frames->RunFrames(frames);
    } else if ((command == "press" || command == "move") && arguments == 2) {
        Vector2 pixel{};
        if (!number(1, pixel.x) || !number(2, pixel.y)) {
            return command + " takes a screen pixel X Y";
        }
        command == "press" ? touch.Press(pixel) : touch.Move(pixel);
    } else if (command == "release" && arguments == 0) {
        touch.Release();
    } else if (command == "pick" && arguments == 1) {
        int slot = -1;
        if (!number(1, slot) || !touch.Pick(slot)) {
            return "pick takes a tray slot 0 to 2 of a running game";
        }
    } else if (command == "drag" && arguments == 2) {
        Vector2Int square{};
        if (!number(1, square.x) || !number(2, square.y)) {
            return "drag takes a board square X Y";
        }
        if (!touch.Drag(square)) {
            return "drag needs a held piece";
        }
    } else if (command == "tap" && arguments >= 1) {
        // Names may hold spaces ("play button").
        std::string name = words[1];
        for (std::size_t i = 2; i < words.size(); ++i) {
            name += ' ' + words[i];
        }
        if (!touch.Tap(name)) {
            return "no object named \"" + name + "\"";
        }
    } else if (command == "back" && arguments == 0) {
        session_->world.Service<Input>().PressBackKey();
        session_->frames->RunFrames(1);
    } else if (command == "focus" && arguments == 1 && (words[1] == "off" || words[1] == "on")) {
        session_->world.SetFocus(words[1] == "on");
    } else if (command == "quit" && arguments == 0) {
        session_->world.Quit();
        quitted_ = true;
    } else if (command == "dump" && arguments == 0) {
        *out_ << DumpState(*session_) << '\n';
    } else {
        return "cannot read \"" + line + "\"";
    }
    return {};
}

}  // namespace octo
