#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace octo {

class SceneObject;

// The first game's three puzzles: a prepared board and one piece that may land only where it solves
// the puzzle, with a pointing hand. Once the third board is clear it removes itself.
class TutorialManager : public Component {
public:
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
    void HideHand();

    // Whether the touch under way has held a piece. The controller lets go of the piece earlier in
    // the frame of the release than the tutorial looks, so the release alone cannot tell.
    bool pieceHeld_ = false;
};

}  // namespace octo
