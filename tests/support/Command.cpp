/*
 * Runs a shell command through popen and reads its output to the end before pclose collects the
 * status, so a full pipe cannot stall the command.
 */
#include "support/Command.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace octo::test {

CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> chunk{};
    while (std::size_t read = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
        run.out.append(chunk.data(), read);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace octo::test
