#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/input/Input.h"

namespace octo {

class Block;

// Plays the tray with the keyboard: 1, 2 and 3 take the piece of tray slot 0, 1 or 2, and Tab the
// next piece along (while one is held, Tab and a digit put it back and take the other); the arrows move
// the held piece a square at a time, never past the board's edges; Enter or Space drop it and
// Backspace puts it back. The keys work a pointer of their own through the input service: pressed on
// the slot's pick area, moved so that the piece's first cube sits over the chosen square, lifted to
// drop and cancelled to put back. So a keyed move is a finger's move for the game: the same pick, the
// same ghost and line tint, the same rules, sounds and timings, and the tutorial sees it as a finger.
//
// The pointer takes one step a frame, as a finger does; keys that come while a step is under way
// wait their turn. It is the input's stand-in pointer: a key pick while a finger is on the screen
// takes nothing, and a finger that goes down while the keys hold a piece still takes the controls
// (the toggles, Privacy, Restart), but the tray and the board are the keys' until they let go.
class KeyboardPlay : public Component {
public:
    static constexpr int kPointer = Input::kStandIn;

    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

    // The square under the held piece's first cube; none while the keys hold no piece.
    std::optional<Vector2Int> HeldSquare() const;

private:
    enum class Hold { None, Picking, Held };

    void Handle(Key key);
    void Choose(int slot);
    // The slot after the last one taken that holds a piece, going round; none for an empty tray.
    std::optional<int> NextSlot() const;
    void Pick(int slot);
    void FinishPick();
    void Step(Vector2Int direction);
    void MoveTo(Vector2Int square);
    void Drop();
    void PutBack();
    bool Holds() const;
    Block* SlotBlock(int slot) const;
    // Where the first cube goes for the piece to lie in the middle of the board, and the nearest square
    // to `square` that keeps the whole piece on the board.
    Vector2Int MiddleSquare(const Block& block) const;
    Vector2Int OnBoard(const Block& block, Vector2Int square) const;

    // Presses not yet played, in order.
    std::vector<Key> keys_;
    Hold hold_ = Hold::None;
    // The slot held or being taken; otherwise the last one taken.
    int slot_ = -1;
    // The slot to take once the held piece has been put back.
    std::optional<int> pickNext_;
    // Focus went while a pick was under way: the piece goes back as soon as it is taken.
    bool abandonPick_ = false;
    Vector2Int square_{};
    Vector2 pointer_{};
};

}  // namespace octo
