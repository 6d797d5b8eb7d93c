#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "app/TouchPath.h"

namespace octo {

class Session;

// Runs a line-oriented input script against a session: waits, touches, picks and drags, taps, the
// back key, focus changes, quit and state dumps. A bad line stops the run with its line number.
class ScriptRunner {
public:
    ScriptRunner(Session& session, std::ostream& out) : session_(&session), out_(&out), touch_(session) {}

    // True when the script ran to its end or to "quit"; otherwise `error` says which line and why, or that
    // the script goes on beyond what a script file may hold.
    bool Run(std::istream& script, std::string& error);
    bool quitted() const { return quitted_; }

private:
    // Empty when the line worked, else what was wrong with it.
    std::string RunLine(const std::string& line);

    Session* session_;
    std::ostream* out_;
    // One finger for the whole script: a drag moves on from where the last touch left it.
    TouchPath touch_;
    bool quitted_ = false;
};

}  // namespace octo
