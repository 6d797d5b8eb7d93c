#pragma once

#include "platform/core/Component.h"

namespace octo {

class SceneObject;
class Text3D;

// The game-over panel: the final score counts up from 0, then a new best is stored and counted up
// too, and only then is the play button shown.
class GameOver : public Component {
public:
    Text3D* textScore = nullptr;
    Text3D* textHiScore = nullptr;
    int hiscore = 0;
    int score = 0;
    SceneObject* playButton = nullptr;

    void OnStart();
    void Count();

    // Leaving while the panel comes in or counts up must not lose a new best.
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override { KeepNewBest(); }

private:
    void CountUpdate(float v);
    void CountComplete();
    void SwitchHiscore();
    void CountHiScoreUpdate(float v);
    void AllDone();
    void KeepNewBest();

    // From the panel's start until the score count-up has ended: the final score is known but a new
    // best is not stored yet.
    bool bestPending_ = false;
};

}  // namespace octo
