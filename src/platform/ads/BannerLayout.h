#pragma once

#include "platform/ads/AdSdk.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector.h"

namespace octo {

class Screen;

// Where a banner of that size at that position lies inside the area of the screen clear of a phone's
// notch and home indicator (in pixels) at that many pixels an inch, for the renderer to draw it and for
// the game to keep clear of it.
Rect BannerRect(AdSize size, AdPosition position, Rect safeArea, float dpi);
// The same on the world's screen, clear of its insets.
Rect BannerRect(AdSize size, AdPosition position, const Screen& screen);

}  // namespace octo
