// A replay file, as --replay reads it before the game starts, and the same bytes as a link's fragment
// and as the data a deflated link carries: whatever a link holds ends in its text or an error.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "app/ReplayLink.h"
#include "rules/BoardModel.h"
#include "rules/Replay.h"

namespace {

// The link's text, or its error; a link read back as made.
void ReadLink(const std::string& link) {
    using namespace octo;
    std::string error;
    const std::optional<std::string> text = ReplayLink::Read(link, error);
    fuzz::Require(text ? error.empty() && text->size() <= ReplayLink::kMostText : !error.empty(),
                  "a link reads as a replay's text within its limit, or says why not");
    if (text) {
        std::string again;
        fuzz::Require(ReplayLink::Read(ReplayLink::Fragment(*text), again) == text,
                      "a text's link reads back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace octo;
    const std::string bytes(fuzz::Text(data, size));
    ReadLink(bytes);
    // Bytes as the data of a deflated link, the stream an inflater meets.
    ReadLink(ReplayLink::Fragment(bytes, false)
                 .replace(ReplayLink::kFragment.size(), ReplayLink::kPlain.size(), ReplayLink::kDeflated));
    std::string error;
    const std::optional<Replay> replay = Replay::Parse(bytes, error);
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
