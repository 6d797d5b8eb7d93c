#pragma once

#include <span>
#include <string>

#include "platform/core/Color.h"

namespace octo {

// One of our own promotions, which the local ad network shows as its ads: a headline, a line of
// text and a call to action, on a background, in a text colour, with an accent for the action and
// the close control.
struct HousePromotion {
    std::string headline;
    std::string message;
    std::string action;
    Color32 background;
    Color32 text;
    Color32 accent;
};

// The promotions in the order the network hands them out, one filled request after another.
std::span<const HousePromotion> HousePromotions();

}  // namespace octo
