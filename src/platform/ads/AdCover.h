#pragma once

#include <functional>
#include <string_view>

#include "platform/core/Component.h"

namespace octo {

struct HousePromotion;
class World;

// What covers the game while a full-screen ad shows: a rectangle over the whole screen and over every
// other rectangle, which takes every touch on the interface, drawn as the ad's promotion (a background
// image and texts). The cover of an interstitial holds its close control, an object named "ad close".
class AdCover : public Component {
public:
    static constexpr int kSortOrder = 1 << 20;
    static constexpr std::string_view kName = "ad cover";
    static constexpr std::string_view kCloseName = "ad close";

    const HousePromotion* creative = nullptr;
    // Told once, when the cover goes, whoever destroyed it.
    std::function<void()> onGone;

    // With onClose empty the cover has no close control. It is kept across scene loads: the ad stays
    // on the screen whatever the game does beneath it.
    static AdCover& Make(World& world, const HousePromotion& promotion, std::function<void()> onClose);

    // A window resized or a phone turned while the ad shows: the cover still spans the whole screen.
    // The network fits it each frame, since the game beneath, and its updates, hold still meanwhile.
    void FitToScreen();
    void OnDestroy() override;
};

}  // namespace octo
