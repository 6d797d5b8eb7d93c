#pragma once

#include "platform/system/Haptics.h"

namespace octo {

// The phone's vibration through the page's navigator.vibrate. A browser without it (a desktop's, an
// iPhone's) feels nothing, and neither does a page the player has not touched yet: the browser would
// refuse it with a complaint in the console.
class PageVibrator final : public Vibrator {
public:
    void Vibrate(std::span<const int> patternMs) override;
};

}  // namespace octo
