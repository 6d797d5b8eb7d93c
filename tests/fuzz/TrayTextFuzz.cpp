// The stored tray text, as a resumed game splits it and puts its pieces back into the slots.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "pieces/BlockSpawner.h"
#include "platform/core/Log.h"
#include "rules/SavedTray.h"

namespace octo {
namespace {

// The same 8 by 8 size goes to the restore and to the later check of each piece, so both judge by
// one board.
constexpr Vector2Int kBoardSize{8, 8};

// Saved text ends every entry with a bar, which leaves one extra part after the last one; the
// count passed on drops it. "0|0|0|" splits into four parts and counts as three entries.
std::vector<BlockPattern> Restore(const std::string& text) {
    const std::vector<std::string> parts = SavedTray::Split(text);
    return SavedTray::Restore(parts, static_cast<int>(parts.size()) - 1, BlockSpawner::Amount, kBoardSize);
}

// The tray text of the slots as the game saves it: "0" for a slot without cubes.
std::string Saved(const std::vector<BlockPattern>& tray) {
    std::string text;
    for (const BlockPattern& piece : tray) {
        // The bar follows the last piece too, because Restore counts the bars as entries.
        text += (piece.coordinates.empty() ? std::string("0") : piece.ToString()) + "|";
    }
    return text;
}

}  // namespace
}  // namespace octo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace octo;
    const std::string text(fuzz::Text(data, size));
    const std::vector<std::string> parts = SavedTray::Split(text);
    // Split has to give at least one part, even for an empty text, since front() is read before
    // any check.
    std::string joined = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        joined += "|" + parts[i];
    }
    fuzz::Require(joined == text, "the parts of a tray text are the whole text");
    LogCapture log;
    const std::vector<BlockPattern> tray = Restore(text);
    fuzz::Require(tray.size() == BlockSpawner::Amount,
                  "the tray gets a piece or an empty slot for each slot");
    for (const BlockPattern& piece : tray) {
        fuzz::Require(!piece.FindStoredFault(kBoardSize), "every piece put back can lie in the tray");
    }
    // Damaged input may log errors on the first read; dropping them leaves only those of the
    // second read for the check below.
    log.Clear();
    const std::vector<BlockPattern> again = Restore(Saved(tray));
    fuzz::Require(!log.Contains(LogLevel::Error, ""),
                  "a restored tray saves a text that reads without error");
    for (std::size_t slot = 0; slot < tray.size(); ++slot) {
        fuzz::Require(again[slot].coordinates == tray[slot].coordinates, "a restored tray saves its cubes");
        // A slot without cubes is saved as "0", which keeps nothing else of its pattern, so only
        // slots with cubes are compared whole.
        fuzz::Require(tray[slot].coordinates.empty() || again[slot] == tray[slot],
                      "a restored piece saves as it was");
    }
    return 0;
}
