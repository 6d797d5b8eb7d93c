#pragma once

#include <functional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/ui/EventList.h"
#include "rules/BlockColor.h"
#include "rules/BoardModel.h"
#include "rules/MatchResult.h"

namespace octo {

class Cell;
class SceneObject;

// The playing field on screen: the board model with the cubes that show it, where each square lies in
// the scene, the tint of lines a held piece would complete, the clearing of full lines with a ripple,
// and the grey sweep that ends a game. Square (0, 0) is bottom left; the board is centred on its
// parent's origin. Which squares are free is the model's answer, never the cubes' animated state.
class BoardController : public Component {
public:
    static BoardController* board;

    Vector2Int boardSize = BoardModel::kSize;
    // Width and height of the board in scene units.
    Vector2 boardArea{};
    // The board's place: the squares lie in its plane z = 0, centred on its origin. Unrotated and
    // unscaled, so that the positions below are offsets in the scene from its position as well.
    SceneObject* boardParent = nullptr;
    // Every board cell lives under it, at the positions below: a layer under boardParent that shows the
    // cubes standing on their squares as the camera sees them (see CubeLayer).
    SceneObject* cubeParent = nullptr;
    Vector2 cellsize{1, 1};
    Vector2 cellmargin{0, 0};
    Vector2 cellspace{};
    SceneObject* Root = nullptr;
    // Indexed [x][y]; an occupied square holds its cell. The pool owns the cells. A cleared line's
    // cubes stay in it until their clear plays, though the model has freed their squares at the drop:
    // a cube landing there meanwhile takes the square over.
    std::vector<std::vector<Cell*>> Cells;
    // Delay between neighbouring cells of a clearing line.
    float destroyduraion = 0.03f;
    BoardModel model;
    // The squares the piece being dropped lands on, in cell order, until its drop is committed.
    std::vector<Vector2Int> landing;

    // Whether a cube may drop on a square; unset, every square is allowed.
    std::function<bool(Vector2Int)> areaCheck;
    // A clear's points, once its praise shows: the points and the completing piece's display colour.
    EventList<int, Color> clearScored;
    // The grey sweep has emptied the board.
    EventList<> swept;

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
    // A square's middle: under boardParent where a finger over the square points, under cubeParent where
    // the square's cube stands.
    Vector3 GetCellPosition(Vector2Int coordinate) const;
    // The square under a scene point, floored, so points left of or below the board give negative
    // squares; isOnboard tells whether a cube may drop there.
    Vector2Int GetCellCoordinate(Vector2 position, bool& isOnboard) const;

    // Takes a landing cube into its square; the drop is committed once its piece has landed whole.
    void SetCellToBoard(Cell& cell);
    // A square of a loaded board: the cube pops in.
    void CreateCellAndShow(int x, int y, BlockColor color);
    void ResetBoard();

    void UpdateMatchRowColor(int y, BlockColor color);
    void UpdateMatchColumnColor(int x, BlockColor color);
    void CancelUpdateMatchRowColor(int y);
    void CancelUpdateMatchColumnColor(int x);

    // Clears the listed lines after the delay: the sound, the cubes leaving the grid and bursting in a
    // ripple out from each result's square, and 0.3 s later the praise and the points. The cubes are
    // chosen now, so a cube that lands on a freed square meanwhile is not taken. color, when not NONE,
    // colours the bursts: the colour of the piece that completed the lines.
    void ProcessResult(const std::vector<MatchResult>& matchResults, int combo, BlockColor color,
                       float delay);

    void HideRoots();
    void RootShowAnimate();
    void AnimateGameOver();

private:
    void BoardSetup();
    void RowDestroy(const MatchResult& result, BlockColor color, float lead);
    void ColumnDestroy(const MatchResult& result, BlockColor color, float lead);
    void Ripple(Vector2Int origin, bool alongRow, BlockColor color, float lead);
    void CellDestroy(int x, int y, float delay, BlockColor color, float lead);
    // The cubes one clear has taken, so that a square where two of its lines cross bursts once.
    std::vector<Cell*> taken_;
    template <class Call>
    void After(float seconds, Call&& call);
    Routine GameOverSweep();
    template <class Visit>
    void ForEachCellOfRow(int y, Visit&& visit);
    template <class Visit>
    void ForEachCellOfColumn(int x, Visit&& visit);
};

}  // namespace octo
