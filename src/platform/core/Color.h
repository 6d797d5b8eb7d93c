#pragma once

#include <cstdint>

namespace octo {

// A colour with four channels from 0 to 1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static constexpr Color Lerp(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    friend constexpr bool operator==(Color, Color) = default;
};

// A colour with four 8-bit channels, as authored content stores it.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    friend constexpr bool operator==(Color32, Color32) = default;
};

// How bright a colour looks, from 0 (black) to 1 (white): the relative luminance of its red, green and
// blue as WCAG counts it.
float RelativeLuminance(Color color);
// How far apart two colours read, from 1 (alike) to 21 (black beside white), as WCAG counts it; a text
// needs 4.5 to be read with ease.
float ContrastRatio(Color a, Color b);
// The colour mixed with white, a twentieth at a time, until it stands `ratio` apart from a darker
// backdrop; white when nothing less does.
Color Lightened(Color color, Color backdrop, float ratio);

}  // namespace octo
