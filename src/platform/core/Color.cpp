/*
 * Judges colours by their light: channels are linearised and weighed into a luminance, and two
 * luminances give the ratio that Lightened tests at each mix. Alpha has no part in it.
 */
#include "platform/core/Color.h"

#include <algorithm>
#include <cmath>

namespace octo {
namespace {

// A channel as the screen's light, undoing the sRGB curve.
float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float RelativeLuminance(Color color) {
    return 0.2126f * Linear(color.r) + 0.7152f * Linear(color.g) + 0.0722f * Linear(color.b);
}

float ContrastRatio(Color a, Color b) {
    const float x = RelativeLuminance(a);
    const float y = RelativeLuminance(b);
    // The brighter one goes on top, so argument order is free; 0.05 keeps black from dividing by
    // zero.
    return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

Color Lightened(Color color, Color backdrop, float ratio) {
    constexpr int kSteps = 20;
    const Color white{1, 1, 1, color.a};
    // Step 0 tests the colour unmixed and step 19 is 95% white; pure white is returned untested.
    for (int step = 0; step < kSteps; ++step) {
        const Color mixed = Color::Lerp(color, white, static_cast<float>(step) / kSteps);
        if (ContrastRatio(mixed, backdrop) >= ratio) {
            return mixed;
        }
    }
    return white;
}

}  // namespace octo
