#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/tween/Tween.h"

namespace octo {

class SceneObject;

// The first game's three puzzles: a prepared board and one piece that may land only where it solves
// the puzzle, with a pointing hand that shows the drag from the piece to its squares, round after
// round while it is shown. Once the third board is clear it removes itself.
class TutorialManager : public Component {
public:
    // One round of the hand: it rests on the piece, presses it, drags it to the squares, lets go and
    // comes back.
    static constexpr float kHandRoundSeconds = 2.6f;
    // How far in front of what it points at the hand hovers, in world units: in front of the tray's
    // pieces and the board's cubes.
    static constexpr float kHandLift = 1.5f;

    std::uint8_t tutStep = 1;
    std::uint8_t cacheStep = 0;
    SceneObject* hand = nullptr;
    // Seconds before the next step is set up; ready at 0 or below.
    float delay = -1;
    std::vector<Vector2Int> MatchAreaList;

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void TurnOnStep(std::uint8_t step);
    void UpdateStep1();
    void Destroy();
    bool BlockMatchArea(Vector2Int cell) const;

private:
    void ShowHandLater();
    void ShowHand();
    void HideHand();
    // Plays a round of the hand from the piece, and the next when it ends.
    void StartHandRound();
    // Where the hand is that far into its round: its fingertip over the piece, over the squares or on
    // the way, on the screen as the camera sees them now.
    void PlaceHand(float seconds);
    Vector3 PiecePlace() const;
    Vector3 SquaresPlace() const;

    // Whether the touch under way has held a piece. The controller lets go of the piece earlier in
    // the frame of the release than the tutorial looks, so the release alone cannot tell.
    bool pieceHeld_ = false;
    TweenId handRound_ = 0;
};

}  // namespace octo
