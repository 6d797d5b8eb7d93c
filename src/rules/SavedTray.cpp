/*
 * Brings a stored tray back as pieces: Split cuts the text at its bars, and Restore reads such
 * parts into slots by position. A bad part costs only its own slot, not the whole tray.
 */
#include "rules/SavedTray.h"

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"

namespace octo {

std::vector<std::string> SavedTray::Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    // The rest after the last bar is added even when empty: "a|b|" gives three parts.
    parts.push_back(text.substr(start));
    return parts;
}

std::vector<BlockPattern> SavedTray::Restore(const std::vector<std::string>& savedata, int amount, int slots,
                                             Vector2Int boardSize) {
    if (static_cast<int>(savedata.size()) < amount) {
        Log::Error("savedata.Length < amount");
    }
    // A negative count would turn into a huge size.
    std::vector<BlockPattern> restored(static_cast<std::size_t>(std::max(slots, 0)));
    // With an amount and slots of 3 but two entries, slots 0 and 1 are read and slot 2 keeps the
    // default.
    for (int i = 0; i < std::min({amount, slots, static_cast<int>(savedata.size())}); ++i) {
        const std::string& text = savedata[static_cast<std::size_t>(i)];
        const std::optional<BlockPattern> pattern = BlockPattern::Parse(text);
        const std::optional<std::string> fault =
            pattern ? pattern->FindStoredFault(boardSize) : "it cannot be read";
        if (fault) {
            Log::Error("the saved piece \"" + text + "\" leaves tray slot " + std::to_string(i) +
                       " empty: " + *fault);
            continue;
        }
        restored[static_cast<std::size_t>(i)] = *pattern;
    }
    return restored;
}

}  // namespace octo
