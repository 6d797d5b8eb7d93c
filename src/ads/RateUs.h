#pragma once

#include <array>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace octo {

class SceneObject;
class UiImage;

// The rate-us popup: colours the stars, sends a rating of three stars or more to the store page,
// switches to the thank-you panel, records that the player has rated and logs "Rate" through
// GAdsManager. UIController shows and hides it.
class RateUs : public Component {
public:
    static constexpr int kStarCount = 5;
    static constexpr int kLowestRating = 3;
    static constexpr Color32 kLitStar{255, 218, 8, 255};
    static constexpr Color32 kUnlitStar{123, 123, 123, 255};

    // The popup was opened at the player's request; UIController.ShowRatePopup writes it just before
    // the popup shows.
    static bool isCick;

    SceneObject* stars = nullptr;
    SceneObject* thanks = nullptr;
    // First star first.
    std::array<UiImage*, kStarCount> startImage{};

    void OnDestroy() override { isCick = false; }

    // Run as the popup begins to show: each showing starts with the star panel, every star unlit, and
    // the card's controls taking taps.
    void Open();
    void StarClick(int index);
    void UpdateStarColor(int index);
    void Rate(int Stars);
    void ShowThanks();
    // Once per showing: a closed card takes no taps while it leaves, and a second close does nothing.
    void Close();

private:
    bool isOpen_ = false;
};

}  // namespace octo
