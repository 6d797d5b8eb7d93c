#include "pieces/Pool.h"

#include "pieces/Cell.h"
#include "pieces/Theme.h"
#include "platform/core/SceneObject.h"

namespace octo {

Pool* Pool::Instance = nullptr;

// Room for every cell a game can have at once (a full board, a full tray and the ghosts), so that
// taking cells back never grows the list during play.
void Pool::Awake() {
    Instance = this;
    cellPool.reserve(128);
}

void Pool::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

Cell& Pool::GetCell(bool active, bool hiderender) {
    Cell* cell = nullptr;
    if (cellPool.empty()) {
        cell = Theme::theme->getCellPrefab().Instantiate(GetWorld()).GetComponent<Cell>();
    } else {
        cell = cellPool.front();
        cellPool.erase(cellPool.begin());
    }
    cell->Hide(hiderender);
    cell->Object().SetActive(active);
    return *cell;
}

void Pool::GCCell(Cell& cell) {
    SceneObject& object = cell.Object();
    object.SetPosition(object.Position() + Vector3{0, 0, 10});
    object.SetActive(false);
    cellPool.push_back(&cell);
}

}  // namespace octo
