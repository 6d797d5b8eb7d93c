/*
 * Turns and mirrors piece shapes in place, writes them as a line of comma-separated integers and
 * reads them back, and tells why a shape cannot be used. Parse passes the text through FieldReader
 * and ReadFields and accepts the result only when FindFault has nothing to report; the two
 * stricter checks begin with FindFault as well. The transforms work out each new cell from Size,
 * so they rely on the cells lying inside it.
 */
#include "rules/BlockPattern.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ReadNumber.h"
#include "rules/BoardModel.h"

namespace octo {
namespace {

std::string PairText(Vector2Int pair) {
    return "(" + std::to_string(pair.x) + ", " + std::to_string(pair.y) + ")";
}

bool Inside(Vector2Int cell, Vector2Int size) {
    return cell.x >= 0 && cell.x < size.x && cell.y >= 0 && cell.y < size.y;
}

// Takes a copy because sorting the caller's list would lose the cube order, and with it the
// anchor. Sorting puts equal cells side by side: (1, 0), (0, 0), (1, 0) becomes (0, 0), (1, 0),
// (1, 0), and (1, 0) is returned.
std::optional<Vector2Int> FindRepeatedCell(std::vector<Vector2Int> cells) {
    std::sort(cells.begin(), cells.end(),
              [](Vector2Int a, Vector2Int b) { return std::pair(a.x, a.y) < std::pair(b.x, b.y); });
    auto repeated = std::adjacent_find(cells.begin(), cells.end());
    if (repeated == cells.end()) {
        return std::nullopt;
    }
    return *repeated;
}

// The list must not be empty, since its first cell seeds both corners. Cells (1, 0) and (2, 2)
// differ by (1, 2), and adding one per axis to count both ends gives (2, 3).
Vector2Int BoundingBox(const std::vector<Vector2Int>& cells) {
    Vector2Int low = cells.front();
    Vector2Int high = cells.front();
    for (Vector2Int cell : cells) {
        low = {std::min(low.x, cell.x), std::min(low.y, cell.y)};
        high = {std::max(high.x, cell.x), std::max(high.y, cell.y)};
    }
    return high - low + Vector2Int{1, 1};
}

void AppendField(std::string& text, std::int32_t value) {
    if (!text.empty()) {
        text += ',';
    }
    text += std::to_string(value);
}

// Hands out the comma-separated integers of a pattern text in order. The first field that is missing
// or is not a whole 32-bit decimal integer ends the reading, and the reason is kept for the log.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : rest_(text) {}

    std::optional<std::int32_t> Next() {
        // No rest is different from an empty rest: after "3," an empty field is still there to be
        // taken and checked, while after "3" nothing is left.
        if (!rest_) {
            error_ = "the text ends before field " + std::to_string(index_);
            return std::nullopt;
        }
        std::string_view field = TakeField();
        std::int32_t value = 0;
        if (!ReadNumber(field, value)) {
            // TakeField has already moved index_ on, so the field at fault is one back. Numbering
            // starts at 0, which makes the cube count field 0.
            error_ = "field " + std::to_string(index_ - 1) + " \"" + std::string(field) +
                     "\" is not a 32-bit decimal integer";
            return std::nullopt;
        }
        return value;
    }

    std::optional<Vector2Int> NextPair() {
        std::optional<std::int32_t> x = Next();
        // y is read only when x was good, so the error kept is that of the first bad field.
        std::optional<std::int32_t> y = x ? Next() : std::nullopt;
        if (!y) {
            return std::nullopt;
        }
        return Vector2Int{*x, *y};
    }

    const std::string& Error() const { return error_; }

private:
    // With "2,0,1" left this returns "2" and keeps "0,1"; without a comma it returns all that is
    // left and clears rest_. The views point into the caller's text, which must outlive the
    // reader.
    std::string_view TakeField() {
        std::string_view text = *rest_;
        std::size_t comma = text.find(',');
        ++index_;
        if (comma == std::string_view::npos) {
            rest_.reset();
            return text;
        }
        rest_ = text.substr(comma + 1);
        return text.substr(0, comma);
    }

    std::optional<std::string_view> rest_;  // empty once the last field has been taken
    int index_ = 0;
    std::string error_;
};

// The cube list is grown as fields arrive rather than reserved from the count, so a damaged count
// cannot ask for more memory than the text itself holds.
std::optional<BlockPattern> ReadFields(FieldReader& fields) {
    std::optional<std::int32_t> count = fields.Next();
    if (!count) {
        return std::nullopt;
    }
    BlockPattern pattern;
    // A count that is too high takes the size for a cell. In "3,0,0,1,0,2,1,4" the third cell
    // becomes (2, 1), 4 is read as the width, and the missing height ends the reading.
    for (std::int32_t k = 0; k < *count; ++k) {
        std::optional<Vector2Int> cell = fields.NextPair();
        if (!cell) {
            return std::nullopt;
        }
        pattern.coordinates.push_back(*cell);
    }
    std::optional<Vector2Int> size = fields.NextPair();
    std::optional<std::int32_t> color = size ? fields.Next() : std::nullopt;
    if (!color) {
        return std::nullopt;
    }
    pattern.Size = *size;
    // The cast takes any integer; Parse has FindFault check the range afterwards.
    pattern.color = static_cast<BlockColor>(*color);
    return pattern;
}

}  // namespace

void BlockPattern::RandomFlipAndRotation(Random& random) {
    // The flip must draw before the turn, or the same random sequence would deal different shapes.
    RandomFlip(random);
    RandomRotation(random);
}

int BlockPattern::RandomFlip(Random& random) {
    const int drawn = random.Range(0, 3);
    switch (drawn) {
        case 1:
            HorizontalFlip();
            break;
        case 2:
            VerticalFlip();
            break;
        default:
            break;
    }
    return drawn;
}

int BlockPattern::RandomRotation(Random& random) {
    const int drawn = random.Range(0, 4);
    switch (drawn) {
        case 1:
            Rotate90();
            break;
        case 2:
            Rotate180();
            break;
        case 3:
            Rotate270();
            break;
        default:
            break;
    }
    return drawn;
}

// Mirrors left to right within the width: at width 3, x = 0 becomes 2, 1 stays and 2 becomes 0.
void BlockPattern::HorizontalFlip() {
    const std::int32_t width = Size.x;
    std::transform(coordinates.begin(), coordinates.end(), coordinates.begin(), [width](Vector2Int c) {
        return Vector2Int{width - 1 - c.x, c.y};
    });
}

void BlockPattern::VerticalFlip() {
    const std::int32_t height = Size.y;
    std::transform(coordinates.begin(), coordinates.end(), coordinates.begin(), [height](Vector2Int c) {
        return Vector2Int{c.x, height - 1 - c.y};
    });
}

// A clockwise quarter turn. The size is swapped first, so height below is the old width. In size
// (3, 2) the bottom right cell (2, 0) goes to (0, 3 - 1 - 2) = (0, 0), the bottom left of the new
// size (2, 3).
void BlockPattern::Rotate90() {
    Size = {Size.y, Size.x};
    const std::int32_t height = Size.y;
    std::transform(coordinates.begin(), coordinates.end(), coordinates.begin(), [height](Vector2Int c) {
        return Vector2Int{c.y, height - 1 - c.x};
    });
}

// The same as both flips in a row, so the size stays as it is.
void BlockPattern::Rotate180() {
    const Vector2Int size = Size;
    std::transform(coordinates.begin(), coordinates.end(), coordinates.begin(), [size](Vector2Int c) {
        return Vector2Int{size.x - 1 - c.x, size.y - 1 - c.y};
    });
}

// The counter-clockwise quarter turn, which undoes Rotate90. Here width is the old height: in size
// (3, 2) the cell (2, 0) goes to (2 - 1 - 0, 2) = (1, 2), the top right of the new size (2, 3).
void BlockPattern::Rotate270() {
    Size = {Size.y, Size.x};
    const std::int32_t width = Size.x;
    std::transform(coordinates.begin(), coordinates.end(), coordinates.begin(), [width](Vector2Int c) {
        return Vector2Int{width - 1 - c.y, c.x};
    });
}

// The field order must match ReadFields. Green cells (0, 0) and (1, 0) in size (2, 1) give
// "2,0,0,1,0,2,1,4".
std::string BlockPattern::ToString() const {
    std::string text;
    AppendField(text, static_cast<std::int32_t>(coordinates.size()));
    for (Vector2Int cell : coordinates) {
        AppendField(text, cell.x);
        AppendField(text, cell.y);
    }
    AppendField(text, Size.x);
    AppendField(text, Size.y);
    AppendField(text, static_cast<std::int32_t>(color));
    return text;
}

std::optional<BlockPattern> BlockPattern::Parse(std::string_view text) {
    Log::Info(text);
    if (text.size() <= 1) {
        return BlockPattern();
    }
    FieldReader fields(text);
    std::optional<BlockPattern> pattern = ReadFields(fields);
    // A text that was read to the end can still describe an impossible piece, so it goes through
    // FindFault; the reader's error counts only when the reading stopped early.
    std::optional<std::string> fault = pattern ? pattern->FindFault() : fields.Error();
    if (fault) {
        Log::Error("BlockPattern.Parse: " + *fault + " in \"" + std::string(text) + "\"");
        return std::nullopt;
    }
    return pattern;
}

std::optional<std::string> BlockPattern::FindFault() const {
    if (Size.x < 1 || Size.y < 1) {
        return "size " + PairText(Size) + " is smaller than one cell";
    }
    for (Vector2Int cell : coordinates) {
        if (!Inside(cell, Size)) {
            return "cell " + PairText(cell) + " lies outside its size " + PairText(Size);
        }
    }
    if (std::optional<Vector2Int> repeated = FindRepeatedCell(coordinates)) {
        return "cell " + PairText(*repeated) + " is given twice";
    }
    if (!IsBlockColor(static_cast<std::int32_t>(color))) {
        return "colour " + std::to_string(static_cast<std::int32_t>(color)) + " is not a block colour";
    }
    return std::nullopt;
}

std::optional<std::string> BlockPattern::FindDrawableFault() const {
    if (std::optional<std::string> fault = FindFault()) {
        return fault;
    }
    // Has to come before the bounding box, which reads the first cell.
    if (coordinates.empty()) {
        return "the shape has no cells";
    }
    // Cells (1, 0) and (2, 0) in size (3, 1) pass FindFault, but their box is (2, 1), so the shape
    // is refused here.
    if (Vector2Int box = BoundingBox(coordinates); box != Size) {
        return "size " + PairText(Size) + " is not the bounding box " + PairText(box) + " of its cells";
    }
    // The tray deals a shape turned either way, so each of its sides must fit the board's shorter one.
    if (std::max(Size.x, Size.y) > std::min(BoardModel::kSize.x, BoardModel::kSize.y)) {
        return "size " + PairText(Size) + " is larger than the board " + PairText(BoardModel::kSize) +
               ": no piece of it could ever be placed";
    }
    return std::nullopt;
}

std::optional<std::string> BlockPattern::FindStoredFault(Vector2Int boardSize) const {
    if (std::optional<std::string> fault = FindFault()) {
        return fault;
    }
    // An empty tray slot, with neither cubes nor colour, passes.
    if (color == BlockColor::NONE && !coordinates.empty()) {
        return "the piece has cubes but no colour (colour 0)";
    }
    // FindFault held the cells only to the pattern's own size, which may itself be larger than the
    // board.
    for (Vector2Int cell : coordinates) {
        if (!Inside(cell, boardSize)) {
            return "cell " + PairText(cell) + " lies outside the board's size " + PairText(boardSize);
        }
    }
    return std::nullopt;
}

}  // namespace octo
