#pragma once

#include "platform/core/Component.h"

namespace octo {

class SceneObject;
class Text3D;

// The game-over panel: the final score counts up from 0, then a new best (stored already at the game
// over) counts up from the best before it, and only then is the play button shown.
class GameOver : public Component {
public:
    Text3D* textScore = nullptr;
    Text3D* textHiScore = nullptr;
    int hiscore = 0;
    int score = 0;
    SceneObject* playButton = nullptr;
    // A daily game's panel shows the day's best beside the best, which moves aside for it.
    SceneObject* bestLabel = nullptr;
    SceneObject* dailyBest = nullptr;
    Text3D* textDailyBest = nullptr;

    void OnStart();
    void Count();

private:
    void ShowDailyBest();
    void CountUpdate(float v);
    void CountComplete();
    void SwitchHiscore();
    void CountHiScoreUpdate(float v);
    void AllDone();
};

}  // namespace octo
