#include "pieces/Theme.h"

#include <gtest/gtest.h>

#include "support/BoardWorld.h"

namespace octo {
namespace {

// The least contrast at which a shape on a surface reads, as WCAG asks of the parts of an interface.
constexpr float kLegible = 3.0f;

// A see-through colour laid over another, as the GPU blends them.
Color Over(Color top, Color under) {
    return Color::Lerp(under, {top.r, top.g, top.b, 1}, top.a);
}

class ThemeMarks : public ::testing::TestWithParam<bool> {};

// The marks are what tell the palette's closest colours apart: each must stand out from its own cube,
// dark on a light one and light on a dark one.
TEST_P(ThemeMarks, EveryMarkStandsOutFromItsCube) {
    test::BoardWorld w;
    w.theme->ShowPalette(GetParam());
    for (int i = 1; i <= 8; ++i) {
        const auto color = static_cast<BlockColor>(i);
        const Material& material = *w.MaterialOf(color);
        EXPECT_GE(ContrastRatio(Over(material.markColor, material.color), material.color), kLegible)
            << "colour " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, ThemeMarks, ::testing::Values(false, true),
                         [](const auto& c) { return std::string(c.param ? "ColourBlind" : "Standard"); });

}  // namespace
}  // namespace octo
