#include "flow/KeyboardPlay.h"

#include <algorithm>
#include <utility>

#include "flow/GameController.h"
#include "flow/PointerTarget.h"
#include "pieces/Block.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "platform/core/World.h"

namespace octo {
namespace {

// The piece's squares from its first cube's: the lowest and the highest offset on each axis.
struct Extent {
    Vector2Int low{};
    Vector2Int high{};
};

Extent ExtentOf(const Block& block) {
    const std::vector<Vector2Int>& coordinates = block.pattern.coordinates;
    Extent extent;
    for (const Vector2Int c : coordinates) {
        const Vector2Int offset = c - coordinates.front();
        extent.low = {std::min(extent.low.x, offset.x), std::min(extent.low.y, offset.y)};
        extent.high = {std::max(extent.high.x, offset.x), std::max(extent.high.y, offset.y)};
    }
    return extent;
}

}  // namespace

void KeyboardPlay::Update() {
    if (const std::optional<Key> key = GetWorld().Service<Input>().KeyDown()) {
        keys_.push_back(*key);
    }
    // One pointer step a frame: the input service plays each before the next frame's updates, so every
    // step starts from where the last one left the piece.
    if (hold_ == Hold::Picking) {
        FinishPick();
    } else if (hold_ == Hold::Held && !Holds()) {
        // The game has let go of the piece: the focus went, an advert covered the game, or it ended.
        hold_ = Hold::None;
        GetWorld().Service<Input>().Cancel(kPointer);
    } else if (pickNext_) {
        Pick(*std::exchange(pickNext_, std::nullopt));
    } else if (!keys_.empty()) {
        const Key key = keys_.front();
        keys_.erase(keys_.begin());
        Handle(key);
    }
}

void KeyboardPlay::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        return;
    }
    // Keys pressed before the focus went are not played after it.
    keys_.clear();
    pickNext_.reset();
    abandonPick_ = hold_ == Hold::Picking;
}

std::optional<Vector2Int> KeyboardPlay::HeldSquare() const {
    return hold_ == Hold::Held ? std::optional<Vector2Int>(square_) : std::nullopt;
}

void KeyboardPlay::Handle(Key key) {
    switch (key) {
        case Key::Digit1:
            Choose(0);
            break;
        case Key::Digit2:
            Choose(1);
            break;
        case Key::Digit3:
            Choose(2);
            break;
        case Key::Tab:
            if (const std::optional<int> next = NextSlot()) {
                Choose(*next);
            }
            break;
        case Key::Left:
            Step({-1, 0});
            break;
        case Key::Right:
            Step({1, 0});
            break;
        case Key::Up:
            Step({0, 1});
            break;
        case Key::Down:
            Step({0, -1});
            break;
        case Key::Enter:
        case Key::Space:
            Drop();
            break;
        case Key::Backspace:
            PutBack();
            break;
    }
}

// A digit of an empty slot does nothing, as a tap on an empty slot would.
void KeyboardPlay::Choose(int slot) {
    const Block* block = SlotBlock(slot);
    if (block == nullptr || block->cells.empty()) {
        return;
    }
    if (hold_ != Hold::Held) {
        Pick(slot);
        return;
    }
    if (slot != slot_) {
        PutBack();
        pickNext_ = slot;
    }
}

std::optional<int> KeyboardPlay::NextSlot() const {
    for (int i = 1; i <= BlockSpawner::Amount; ++i) {
        const int slot = (slot_ + i) % BlockSpawner::Amount;
        const Block* block = SlotBlock(slot);
        if (block != nullptr && !block->cells.empty()) {
            return slot;
        }
    }
    return std::nullopt;
}

// Only where a finger's press would take the piece: not while an advert covers the game, and not on an
// empty slot, one that takes no press now or one under something else. While a finger is on the screen
// the pointer is a second finger, which presses nothing: the pick comes to nothing and is let go.
// A piece still on its way into the tray or back to it is taken once it is there, so that quick keys
// are not lost.
void KeyboardPlay::Pick(int slot) {
    Input& input = GetWorld().Service<Input>();
    const Block* block = SlotBlock(slot);
    if (block != nullptr && !block->cells.empty() && GetWorld().Tweens().RunningCount(block->Object()) > 0) {
        pickNext_ = slot;
        return;
    }
    const std::optional<Vector2> pixel = PointerTarget(GetWorld()).PickPixel(slot);
    if (block == nullptr || block->cells.empty() || !pixel || input.Covered() ||
        input.ObjectUnder(*pixel) != &block->Object()) {
        return;
    }
    pointer_ = *pixel;
    input.Press(pointer_, kPointer);
    hold_ = Hold::Picking;
    slot_ = slot;
    abandonPick_ = false;
}

void KeyboardPlay::FinishPick() {
    if (!abandonPick_ && Holds()) {
        hold_ = Hold::Held;
        MoveTo(MiddleSquare(*SlotBlock(slot_)));
        return;
    }
    hold_ = Hold::None;
    GetWorld().Service<Input>().Cancel(kPointer);
}

void KeyboardPlay::Step(Vector2Int direction) {
    if (hold_ != Hold::Held) {
        return;
    }
    const Vector2Int next = OnBoard(*SlotBlock(slot_), square_ + direction);
    if (next != square_) {
        MoveTo(next);
    }
}

void KeyboardPlay::MoveTo(Vector2Int square) {
    square_ = square;
    if (const std::optional<Vector2> pixel = PointerTarget(GetWorld()).DragPixel(pointer_, square)) {
        pointer_ = *pixel;
        GetWorld().Service<Input>().Move(pointer_, kPointer);
    }
}

void KeyboardPlay::Drop() {
    if (hold_ == Hold::Held) {
        hold_ = Hold::None;
        GetWorld().Service<Input>().Release(kPointer);
    }
}

void KeyboardPlay::PutBack() {
    if (hold_ == Hold::Held) {
        hold_ = Hold::None;
        GetWorld().Service<Input>().Cancel(kPointer);
    }
}

bool KeyboardPlay::Holds() const {
    const Block* block = SlotBlock(slot_);
    return block != nullptr && GameController::controller->selectedBlock == block;
}

Block* KeyboardPlay::SlotBlock(int slot) const {
    const GameController* game = GameController::controller;
    if (game == nullptr || slot < 0 || slot >= static_cast<int>(game->Spawner().blockParents.size())) {
        return nullptr;
    }
    return game->Spawner().blockParents[static_cast<std::size_t>(slot)];
}

Vector2Int KeyboardPlay::MiddleSquare(const Block& block) const {
    const Extent extent = ExtentOf(block);
    const Vector2Int board = BoardController::board->BoardSize();
    const Vector2Int size = extent.high - extent.low + Vector2Int{1, 1};
    return Vector2Int{(board.x - size.x) / 2, (board.y - size.y) / 2} - extent.low;
}

Vector2Int KeyboardPlay::OnBoard(const Block& block, Vector2Int square) const {
    const Extent extent = ExtentOf(block);
    const Vector2Int board = BoardController::board->BoardSize();
    return {std::clamp(square.x, -extent.low.x, board.x - 1 - extent.high.x),
            std::clamp(square.y, -extent.low.y, board.y - 1 - extent.high.y)};
}

}  // namespace octo
