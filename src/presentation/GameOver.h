#pragma once

#include <string>
#include <string_view>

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
    // Beside the play button: hands the game's replay to the platform's share sheet.
    SceneObject* shareButton = nullptr;
    static constexpr const char* kShareLabel = "Share";

    void OnStart();
    void Count();
    void Share();
    // "octoblock: 3,420", or for the daily game of a date (YYYY-MM-DD; empty for any other game)
    // "octoblock daily 2027-01-01: 3,420".
    static std::string ShareText(int score, std::string_view daily);

private:
    void ShowDailyBest();
    void CountUpdate(float v);
    void CountComplete();
    void SwitchHiscore();
    void CountHiScoreUpdate(float v);
    void AllDone();
    // Only a recorded game can be shared: one resumed from an earlier run has no replay.
    void OfferShare();
    void SayOnShareButton(const std::string& said);
};

}  // namespace octo
