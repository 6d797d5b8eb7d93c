#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/routine/Routine.h"
#include "rules/BlockColor.h"
#include "rules/MatchResult.h"

namespace octo {

class Cell;
class SceneObject;

// The playing field: which squares hold a cube, where each square lies in the scene, the tint of lines
// a held piece would complete, the clearing of full lines with a ripple, and the grey sweep that ends
// a game. Square (0, 0) is bottom left; the board is centred on its parent's origin.
class BoardController : public Component {
public:
    static BoardController* board;

    Vector2Int boardSize{8, 8};
    // Width and height of the board in scene units.
    Vector2 boardArea{};
    // Every board cell lives under it; the positions below are local to it.
    SceneObject* boardParent = nullptr;
    Vector2 cellsize{1, 1};
    Vector2 cellmargin{0, 0};
    Vector2 cellspace{};
    SceneObject* Root = nullptr;
    // Indexed [x][y]; an occupied square holds its cell. The pool owns the cells.
    std::vector<std::vector<Cell*>> Cells;
    // Delay between neighbouring cells of a clearing line.
    float destroyduraion = 0.03f;

    void Awake() override { board = this; }
    void Start() override { BoardSetup(); }
    void OnDestroy() override;

    Vector2Int BoardSize() const { return boardSize; }
    Vector2 CellSpace() const { return cellspace; }
    bool CoordinateCheck(int x, int y) const;
    bool CoordinateCheck(Vector2Int v) const { return CoordinateCheck(v.x, v.y); }
    // Off the board is never blank.
    bool BlankCellCheck(int x, int y) const;
    bool BlankCellCheck(Vector2Int v) const { return BlankCellCheck(v.x, v.y); }
    Vector3 GetCellPosition(Vector2Int coordinate) const;
    // The square under a scene point, floored, so points left of or below the board give negative
    // squares; isOnboard tells whether a cube may drop there.
    Vector2Int GetCellCoordinate(Vector2 position, bool& isOnboard) const;

    void SetCellToBoard(Cell& cell);
    // A square of a loaded board: the cube pops in.
    void CreateCellAndShow(int x, int y, BlockColor color);
    void ResetBoard();

    void UpdateMatchRowColor(int y, BlockColor color);
    void UpdateMatchColumnColor(int x, BlockColor color);
    void CancelUpdateMatchRowColor(int y);
    void CancelUpdateMatchColumnColor(int x);

    // Clears the listed lines, each rippling out from its result's square. color, when not NONE,
    // colours the bursts: the colour of the piece that completed the lines.
    void ProcessResult(const std::vector<MatchResult>& matchResults, int combo, BlockColor color);
    // The points of a clear: the combo times the lines times 20, plus 25.
    static int ClearScore(int combo, int lines);

    void HideRoots();
    void RootShowAnimate();
    void AnimateGameOver();

private:
    void BoardSetup();
    void RowDestroy(const MatchResult& result, BlockColor color);
    void ColumnDestroy(const MatchResult& result, BlockColor color);
    void Ripple(Vector2Int origin, bool alongRow, BlockColor color);
    void CellDestroy(int x, int y, float delay, BlockColor color);
    Routine GameOverSweep();
    template <class Visit>
    void ForEachCellOfRow(int y, Visit&& visit);
    template <class Visit>
    void ForEachCellOfColumn(int x, Visit&& visit);
};

}  // namespace octo
