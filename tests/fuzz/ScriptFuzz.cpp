// A --script file, line by line as the script driver reads it before running each line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "app/ScriptCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace octo;
    using Kind = ScriptCommand::Kind;
    std::istringstream script{std::string(fuzz::Text(data, size))};
    for (std::string line; std::getline(script, line);) {
        std::string error;
        const std::optional<ScriptCommand> command = ScriptCommand::Parse(line, error);
        if (!command) {
            fuzz::Require(!error.empty(), "a line that cannot be read says why");
            continue;
        }
        // What keeps a script from stalling the game for ever.
        fuzz::Require(
            command->kind != Kind::Wait || (std::isfinite(command->seconds) && command->seconds >= 0 &&
                                            command->seconds <= ScriptCommand::kLongestWaitSeconds),
            "a wait lasts a day at most");
        fuzz::Require(command->kind != Kind::Frames ||
                          (command->frames >= 0 && command->frames <= ScriptCommand::kMostFrames),
                      "a frame count is a day's at most");
        // A finger may go anywhere, but to somewhere.
        fuzz::Require(std::isfinite(command->pixel.x) && std::isfinite(command->pixel.y),
                      "a pixel is a number");
    }
    return 0;
}
