// A replay file, as --replay reads it before the game starts.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "rules/BoardModel.h"
#include "rules/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace octo;
    std::string error;
    const std::optional<Replay> replay = Replay::Parse(fuzz::Text(data, size), error);
    if (!replay) {
        fuzz::Require(error.rfind("line ", 0) == 0, "a refused replay names its line");
        return 0;
    }
    // What playback counts on: slots and squares of the game, frames that never go back.
    std::int64_t frame = 0;
    for (const Replay::Step& step : replay->steps) {
        fuzz::Require(step.frame >= frame, "frames never go back");
        frame = step.frame;
        fuzz::Require(step.slot >= 0 && step.slot < Replay::kSlots, "a slot of the tray");
        fuzz::Require(step.square.x >= 0 && step.square.y >= 0 && step.square.x < BoardModel::kSize.x &&
                          step.square.y < BoardModel::kSize.y,
                      "a square of the board");
    }
    std::string again;
    const std::optional<Replay> reread = Replay::Parse(replay->Write(), again);
    fuzz::Require(reread && *reread == *replay, "a replay reads back as written");
    return 0;
}
