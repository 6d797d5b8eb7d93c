// The stored board text, as a resumed game reads it into the board model.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/core/Log.h"
#include "rules/BoardModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace octo;
    const std::string_view text = fuzz::Text(data, size);
    // The shipped board, and boards that the text is too long and too short for.
    for (const Vector2Int boardSize : {Vector2Int{8, 8}, Vector2Int{5, 3}, Vector2Int{12, 12}}) {
        LogCapture log;
        const BoardModel board = BoardModel::FromText(text, boardSize);
        const std::string stored = board.Text();
        const bool wellFormed =
            text.size() == stored.size() &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '8'; });
        fuzz::Require(board.Size() == boardSize, "the board has the size it was read for");
        fuzz::Require(wellFormed == log.Lines().empty(), "a damaged board text, and only one, is logged");
        fuzz::Require(!wellFormed || stored == text, "a board text reads back as it is written");
        LogCapture again;
        fuzz::Require(BoardModel::FromText(stored, boardSize).Text() == stored && again.Lines().empty(),
                      "a board that was read saves a text that reads the same");
    }
    return 0;
}
