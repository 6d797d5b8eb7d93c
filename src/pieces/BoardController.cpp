/*
 * Ties the model, which decides what squares are free, to the grid of cubes that shows it, and
 * turns scene points into squares and back. A landing cube enters the grid here without touching
 * the model, while a cleared cube may leave the grid some time after its square was freed, so the
 * delayed step checks that the square still holds the cube it chose. Setup has to run before
 * squares are used, as it sizes the grid and the spacing. Delayed steps are tied to the board's
 * object, which lets a reset cancel them together.
 */
#include "pieces/BoardController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/AudioManager.h"
#include "audio/Sounds.h"
#include "audio/Vibrations.h"
#include "pieces/Cell.h"
#include "pieces/FXManager.h"
#include "pieces/Pool.h"
#include "pieces/Theme.h"
#include "platform/core/World.h"
#include "rules/Score.h"

namespace octo {
namespace {

// A square index along one axis, floored. A finger can be anywhere, and a script can put it at any
// number or at none, so a point far off the board stays off it on its own side, on a square an int holds.
int SquareIndex(float squares) {
    // The clamp comes before the cast because converting a float outside the range of int is
    // undefined. Flooring matters just left of the board: -0.2 becomes -1, where a plain cast
    // would give 0, a real square.
    constexpr float kFar = 1 << 20;
    return std::isnan(squares) ? -1 : static_cast<int>(std::clamp(std::floor(squares), -kFar, kFar));
}

}  // namespace

BoardController* BoardController::board = nullptr;

void BoardController::OnDestroy() {
    // A newer board may have registered itself already; its pointer must survive the end of this
    // one.
    if (board == this) {
        board = nullptr;
    }
}

void BoardController::BoardSetup() {
    Cells.assign(static_cast<std::size_t>(boardSize.x),
                 std::vector<Cell*>(static_cast<std::size_t>(boardSize.y), nullptr));
    const Vector2 count{static_cast<float>(boardSize.x), static_cast<float>(boardSize.y)};
    // The margins lie only between squares, one fewer than the squares: 8 squares with a margin of
    // 0.1 on a width of 8.7 are (8.7 - 0.7) / 8 = 1 wide, and their middles are 1.1 apart.
    cellsize = (boardArea - (count - Vector2{1, 1}) * cellmargin) / count;
    cellspace = cellsize + cellmargin;
    model = BoardModel(boardSize);
}

bool BoardController::CoordinateCheck(int x, int y) const {
    return x >= 0 && x < boardSize.x && y >= 0 && y < boardSize.y;
}

bool BoardController::BlankCellCheck(int x, int y) const {
    return model.Blank({x, y});
}

// Centres the middles on the origin: 8 squares spaced 1 apart run from -3.5 to 3.5.
Vector3 BoardController::GetCellPosition(Vector2Int coordinate) const {
    const Vector2 s = cellspace;
    return {s.x * static_cast<float>(coordinate.x) - s.x * static_cast<float>(boardSize.x - 1) * 0.5f,
            s.y * static_cast<float>(coordinate.y) - s.y * static_cast<float>(boardSize.y - 1) * 0.5f, 0};
}

Vector2Int BoardController::GetCellCoordinate(Vector2 position, bool& isOnboard) const {
    isOnboard = false;
    const Vector3 b = boardParent->Position();
    const Vector2 s = cellspace;
    // The reverse of GetCellPosition, shifted by half the whole board so that a square reaches to
    // both sides of its middle: with 8 squares spaced 1 apart, x from -4 up to but not including
    // -3 is square 0. The coordinate is returned even when the cube may not drop there.
    const Vector2Int coordinate{
        SquareIndex((position.x - b.x + s.x * static_cast<float>(boardSize.x) * 0.5f) / s.x),
        SquareIndex((position.y - b.y + s.y * static_cast<float>(boardSize.y) * 0.5f) / s.y)};
    if (!areaCheck || areaCheck(coordinate)) {
        isOnboard = BlankCellCheck(coordinate);
    }
    return coordinate;
}

// The coordinate must be on the grid, as it is used unchecked; Cell::MoveToBoard asks
// BlankCellCheck first. A cube waiting to be cleared may still be in the slot, and its pointer is
// simply replaced.
void BoardController::SetCellToBoard(Cell& cell) {
    Cells[static_cast<std::size_t>(cell.coordinate.x)][static_cast<std::size_t>(cell.coordinate.y)] = &cell;
    landing.push_back(cell.coordinate);
}

void BoardController::CreateCellAndShow(int x, int y, BlockColor color) {
    Cell& cell = Pool::Instance->GetCell(true, false);
    cell._CellColor(color);
    // Model and grid are filled at once, so the square counts as taken while its cube is still
    // growing.
    model.Set({x, y}, color);
    Cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = &cell;
    SceneObject& object = cell.Object();
    object.SetParent(cubeParent, false);
    object.SetLocalPosition(GetCellPosition({x, y}));
    object.SetLocalScale({0, 0, 0});
    GetWorld().Tweens().Scale(object, Vector3::One(), 0.3f);
}

// A clear still to come belongs to the game that made it: its sound, praise and points are dropped.
void BoardController::ResetBoard() {
    GetWorld().Tweens().CancelAll(Object());
    model.Empty();
    landing.clear();
    for (auto& column : Cells) {
        for (Cell*& slot : column) {
            if (slot == nullptr) {
                continue;
            }
            // The callback needs its own copy of the pointer, as slot refers into the grid and is
            // null long before the shrinking ends.
            Cell* cell = slot;
            // A cube of a clear still to come shrinks away with the rest instead of bursting.
            GetWorld().Tweens().CancelAll(cell->Object());
            GetWorld().Tweens().Scale(cell->Object(), {0, 0, 0}, 0.3f).OnComplete([cell] {
                cell->GC(false);
            });
            slot = nullptr;
        }
    }
}

// The grid is stored by column, so a row takes one element from each. A row off the board visits
// nothing.
template <class Visit>
void BoardController::ForEachCellOfRow(int y, Visit&& visit) {
    if (y < 0 || y >= boardSize.y) {
        return;
    }
    for (auto& column : Cells) {
        if (Cell* cell = column[static_cast<std::size_t>(y)]) {
            visit(*cell);
        }
    }
}

template <class Visit>
void BoardController::ForEachCellOfColumn(int x, Visit&& visit) {
    if (x < 0 || x >= boardSize.x) {
        return;
    }
    for (Cell* cell : Cells[static_cast<std::size_t>(x)]) {
        if (cell != nullptr) {
            visit(*cell);
        }
    }
}

// A tint changes only the material shown; the cube keeps its own colour, which the cancel calls
// below bring back.
void BoardController::UpdateMatchRowColor(int y, BlockColor color) {
    ForEachCellOfRow(y, [color](Cell& cell) { cell.ChangeColorMatch(color); });
}

void BoardController::UpdateMatchColumnColor(int x, BlockColor color) {
    ForEachCellOfColumn(x, [color](Cell& cell) { cell.ChangeColorMatch(color); });
}

void BoardController::CancelUpdateMatchRowColor(int y) {
    ForEachCellOfRow(y, [](Cell& cell) { cell.ChangeColorBack(); });
}

void BoardController::CancelUpdateMatchColumnColor(int x) {
    ForEachCellOfColumn(x, [](Cell& cell) { cell.ChangeColorBack(); });
}

// With no delay the call runs at once, so its effect is in place before the next statement;
// otherwise it waits as a tween of the board.
template <class Call>
void BoardController::After(float seconds, Call&& call) {
    if (seconds == 0) {
        call();
        return;
    }
    GetWorld().Tweens().DelayedCall(&Object(), seconds, std::forward<Call>(call));
}

void BoardController::ProcessResult(const std::vector<MatchResult>& matchResults, int combo, BlockColor color,
                                    float delay) {
    After(delay, [] {
        AudioManager::PlayOneShot(Sounds::kClear);
        AudioManager::Vibrate(Vibrations::kClear);
    });
    // Starts afresh for this clear. Pooled cubes come back into play, and one left listed from an
    // earlier clear would be skipped.
    taken_.clear();
    for (const MatchResult& result : matchResults) {
        if (result.result == Result::Row) {
            RowDestroy(result, color, delay);
        } else if (result.result == Result::Column) {
            ColumnDestroy(result, color, delay);
        }
    }
    const int lines = static_cast<int>(matchResults.size());
    const int score = ClearScore(combo, lines);
    const Color display = Theme::theme->GetCellColor(color).ToColor();
    // Score and colour are worked out now and carried along by value. The points are sent even
    // when there is no FXManager to show the praise.
    GetWorld().Tweens().DelayedCall(&Object(), delay + 0.3f, [this, lines, score, display] {
        if (FXManager::manager != nullptr) {
            FXManager::manager->PushComboText(lines);
        }
        clearScored.Invoke(score, display);
    });
}

void BoardController::RowDestroy(const MatchResult& result, BlockColor color, float lead) {
    Ripple(result.coordinate, true, color, lead);
}

void BoardController::ColumnDestroy(const MatchResult& result, BlockColor color, float lead) {
    Ripple(result.coordinate, false, color, lead);
}

// The line bursts outward from the origin square, one delay step per square of distance; the 0.01
// keeps even the origin's delay above zero, so every cube swells and bursts.
void BoardController::Ripple(Vector2Int origin, bool alongRow, BlockColor color, float lead) {
    if (!CoordinateCheck(origin)) {
        return;
    }
    // From square 2 with a step of 0.03, square 5 bursts after 0.03 * 3.01 = 0.0903 s. Both loops
    // below visit the start square; the second visit finds the cube already taken or its slot
    // empty.
    const int start = alongRow ? origin.x : origin.y;
    const int length = alongRow ? boardSize.x : boardSize.y;
    auto destroyAt = [&](int i) {
        const int x = alongRow ? i : origin.x;
        const int y = alongRow ? origin.y : i;
        if (Cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != nullptr) {
            CellDestroy(x, y, destroyduraion * (static_cast<float>(std::abs(i - start)) + 0.01f), color,
                        lead);
        }
    };
    for (int i = start; i < length; ++i) {
        destroyAt(i);
    }
    for (int i = start; i >= 0; --i) {
        destroyAt(i);
    }
}

void BoardController::CellDestroy(int x, int y, float delay, BlockColor color, float lead) {
    Cell* cell = Cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    // Where two lines cross, the line handled first keeps the cube and sets its delay.
    if (std::find(taken_.begin(), taken_.end(), cell) != taken_.end()) {
        return;
    }
    taken_.push_back(cell);
    // Written straight to the field, not through _CellColor, so the cube keeps its look while it
    // waits and only the burst takes the new colour.
    if (color != BlockColor::NONE) {
        cell->_cellColor = color;
    }
    After(lead, [this, x, y, cell] {
        Cell*& slot = Cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        // A new cube may have landed here during the lead; it must stay in the grid.
        if (slot == cell) {
            slot = nullptr;
        }
    });
    cell->Destroy(lead + delay);
}

void BoardController::HideRoots() {
    Root->SetActive(false);
}

// Both calls belong to the board's object, so a ResetBoard within the 0.08 s would cancel them and
// leave Root hidden. Reset first, then show.
void BoardController::RootShowAnimate() {
    TweenService& tweens = GetWorld().Tweens();
    tweens.DelayedCall(&Object(), 0.08f, [this] { Root->SetActive(true); });
    tweens.DelayedCall(&Object(), 0.08f, [] { AudioManager::PlayOneShot(Sounds::kPick); });
}

void BoardController::AnimateGameOver() {
    StartRoutine(GameOverSweep());
}

// Goes from the bottom row up, 0.2 s for each row that holds cubes: three such rows take 0.6 s.
// The grid lets go of a cube as it turns grey, and the cube then bursts by its own timer.
Routine BoardController::GameOverSweep() {
    for (int y = 0; y < boardSize.y; ++y) {
        bool rowHeldCells = false;
        for (int x = 0; x < boardSize.x; ++x) {
            // The squares go with their cubes, or the next game would begin on this one's board.
            model.Set({x, y}, BlockColor::NONE);
            Cell*& slot = Cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (slot != nullptr) {
                slot->ChangeGrayGC();
                slot = nullptr;
                rowHeldCells = true;
            }
        }
        // An empty row costs no time.
        if (rowHeldCells) {
            AudioManager::PlayOneShot(Sounds::kGreyRow);
            co_await Wait{0.2f};
        }
    }
    // Comes 0.2 s after the last row turned grey, while its cubes, which wait 0.4 s, are still on
    // screen. With no cubes in the grid it comes without any wait.
    swept.Invoke();
}

}  // namespace octo
