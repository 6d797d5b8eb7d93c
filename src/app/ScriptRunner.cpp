/*
 * Runs an input script against a session, line by line as it is read, so the commands before a bad
 * line have already taken effect when the error comes. Run reads and counts the lines, RunLine
 * parses one and carries it out through the touch path, the input service, the frame loop or the
 * world. An empty string from RunLine means success, and quitted_ tells both that the world has
 * been told to quit.
 */
#include "app/ScriptRunner.h"

#include <cstddef>
#include <optional>

#include "app/ScriptCommand.h"
#include "app/Session.h"
#include "app/StateDump.h"
#include "platform/core/RegularFile.h"
#include "platform/input/Input.h"

namespace octo {
namespace {

// As getline, but it counts every character taken against `room` and stops when none is left: a script
// fed through standard input is run as it comes, and must not fill the memory when its lines never end.
bool ReadLine(std::istream& in, std::string& line, std::size_t& room) {
    line.clear();
    // Room is tested before get, so no character is taken from the stream once it is used up.
    for (char c = 0; room > 0 && in.get(c);) {
        --room;
        if (c == '\n') {
            return true;
        }
        line.push_back(c);
    }
    // A last line without a line break still counts. An empty one here means the end of the input;
    // a blank line in the middle has already returned true above.
    return room > 0 && !line.empty();
}

}  // namespace

bool ScriptRunner::Run(std::istream& script, std::string& error) {
    int number = 0;
    // A script may be as long as a script file may be, and no longer.
    std::size_t room = kTextFileLimit + 1;
    // The quit test comes first: after a quit line nothing more is read, which on standard input
    // could mean waiting for a line that never comes.
    for (std::string line; !quitted_ && ReadLine(script, line, room);) {
        ++number;
        if (std::string problem = RunLine(line); !problem.empty()) {
            error = "script line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    // Room began one above the limit: a script of exactly kTextFileLimit characters leaves 1 and
    // passes, one character more leaves 0.
    if (room == 0) {
        error = "the script " + LargerThan(kTextFileLimit);
        return false;
    }
    // Running out of lines quits as a quit line does, but not a second time. A script that failed
    // has returned before this and leaves the world running.
    if (!quitted_) {
        session_->world.Quit();
        quitted_ = true;
    }
    return true;
}

std::string ScriptRunner::RunLine(const std::string& line) {
    using Kind = ScriptCommand::Kind;
    std::string error;
    const std::optional<ScriptCommand> command = ScriptCommand::Parse(line, error);
    // Relies on Parse setting a message with each failure, since an empty one would look like
    // success to Run.
    if (!command) {
        return error;
    }
    switch (command->kind) {
        case Kind::Nothing:
            break;
        case Kind::Wait:
            session_->frames->RunSeconds(command->seconds);
            break;
        case Kind::Frames:
            session_->frames->RunFrames(command->frames);
            break;
        case Kind::Press:
            touch_.Press(command->pixel);
            break;
        case Kind::Move:
            touch_.Move(command->pixel);
            break;
        case Kind::Release:
            touch_.Release();
            break;
        case Kind::Pick:
            if (!touch_.Pick(command->slot)) {
                return std::string(ScriptCommand::kPickUsage);
            }
            break;
        case Kind::Drag:
            if (!touch_.Drag(command->square)) {
                return "drag needs a held piece";
            }
            break;
        case Kind::Tap:
            if (!touch_.Tap(command->name)) {
                return "no object named \"" + command->name + "\"";
            }
            break;
        case Kind::Key:
            // A frame runs at once, so that the key press has had its frame before the next line
            // is carried out.
            session_->world.Service<Input>().PressKey(command->key);
            session_->frames->RunFrames(1);
            break;
        case Kind::Back:
            session_->world.Service<Input>().PressBackKey();
            session_->frames->RunFrames(1);
            break;
        case Kind::Focus:
            session_->world.SetFocus(command->focus);
            break;
        case Kind::Quit:
            session_->world.Quit();
            quitted_ = true;
            break;
        case Kind::Dump:
            *out_ << DumpState(*session_) << '\n';
            break;
    }
    return {};
}

}  // namespace octo
