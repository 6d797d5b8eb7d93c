#pragma once

#include "platform/ads/AdSdk.h"
#include "platform/core/Vector.h"
#include "platform/ui/RectTransform.h"

namespace octo {

// Where a banner of that size at that position lies on a screen of that many pixels at that many
// pixels an inch, for the renderer to draw it and for the game to keep clear of it.
Rect BannerRect(AdSize size, AdPosition position, Vector2 screenPixels, float dpi);

}  // namespace octo
