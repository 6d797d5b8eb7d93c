#pragma once

#include <string>

namespace octo::test {

struct CommandRun {
    // The exit status, or -1 when the command did not exit by itself.
    int status = -1;
    std::string out;
};

// Runs a shell command line and takes what it printed on standard output.
CommandRun RunCommand(const std::string& command);

}  // namespace octo::test
