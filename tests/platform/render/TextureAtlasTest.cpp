#include "platform/render/TextureAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace octo {
namespace {

// The atlas as the window bakes it, read back at shares of a mask's side from its bottom-left corner.
class TextureAtlasTest : public ::testing::Test {
protected:
    TextureAtlasTest() : atlas_(FontAtlas::Load(OCTO_FONT_FILE, 24)) {}

    // The coverage of the mask's texel at that share across and up.
    int Coverage(AtlasRegion mask, float across, float up) const {
        const auto column = static_cast<int>(
            std::floor((mask.u0 + (mask.u1 - mask.u0) * across) * static_cast<float>(atlas_.Width())));
        const auto row = static_cast<int>(
            std::floor((mask.v0 + (mask.v1 - mask.v0) * up) * static_cast<float>(atlas_.Height())));
        return atlas_.Pixels()[static_cast<std::size_t>(row * atlas_.Width() + column)];
    }

    // Every texel of the hand's masks, by its share across and up.
    template <class Visit>
    void ForEachHandTexel(Visit&& visit) const {
        constexpr int kSide = TextureAtlas::kHandSize;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                visit((static_cast<float>(x) + 0.5f) / kSide, (static_cast<float>(y) + 0.5f) / kSide);
            }
        }
    }

    TextureAtlas atlas_;
};

TEST_F(TextureAtlasTest, TheHandsSkinLiesWithinItsRimWhichShowsAllRoundIt) {
    int rimOnly = 0;
    int skin = 0;
    ForEachHandTexel([&](float across, float up) {
        const int rim = Coverage(atlas_.HandRim(), across, up);
        const int inside = Coverage(atlas_.HandSkin(), across, up);
        EXPECT_LE(inside, rim) << across << ", " << up;
        rimOnly += rim == 255 && inside == 0 ? 1 : 0;
        skin += inside == 255 ? 1 : 0;
    });
    // A rim a few texels wide round a hand that fills about a third of its mask.
    EXPECT_GT(skin, TextureAtlas::kHandSize * TextureAtlas::kHandSize / 4);
    EXPECT_GT(rimOnly, TextureAtlas::kHandSize * 8);
    // Nothing reaches the mask's edges, where filtering would draw it cut off.
    for (const float edge : {0.002f, 0.998f}) {
        for (float share = 0; share < 1; share += 0.01f) {
            EXPECT_EQ(Coverage(atlas_.HandRim(), edge, share), 0) << edge << ", " << share;
            EXPECT_EQ(Coverage(atlas_.HandRim(), share, edge), 0) << share << ", " << edge;
        }
    }
}

TEST_F(TextureAtlasTest, TheHandsFingertipIsTheTopOfItsPointingFinger) {
    const Vector2 tip = TextureAtlas::kHandFingertip;
    EXPECT_EQ(Coverage(atlas_.HandSkin(), tip.x, tip.y - 0.02f), 255);
    EXPECT_EQ(Coverage(atlas_.HandSkin(), tip.x, tip.y + 0.03f), 0);
    EXPECT_EQ(Coverage(atlas_.HandRim(), tip.x, tip.y + 0.03f), 255) << "the rim caps the finger";
    // Nothing else of the hand rises as high: the finger stands alone.
    for (float across = 0; across < 1; across += 0.01f) {
        if (std::abs(across - tip.x) > 0.15f) {
            EXPECT_EQ(Coverage(atlas_.HandRim(), across, tip.y - 0.3f), 0) << across;
        }
    }
}

// The folded fingers are told apart by dark lines between them, inside the hand's outline.
TEST_F(TextureAtlasTest, CreasesInsideTheHandSeparateItsFoldedFingers) {
    int creases = 0;
    const float texel = 1.0f / TextureAtlas::kHandSize;
    ForEachHandTexel([&](float across, float up) {
        if (up < 4 * texel || up > 1 - 4 * texel) {
            return;
        }
        const bool rimAround = Coverage(atlas_.HandRim(), across, up - 4 * texel) == 255 &&
                               Coverage(atlas_.HandRim(), across, up + 4 * texel) == 255;
        const bool skinAround = Coverage(atlas_.HandSkin(), across, up - 4 * texel) == 255 &&
                                Coverage(atlas_.HandSkin(), across, up + 4 * texel) == 255;
        creases += rimAround && skinAround && Coverage(atlas_.HandSkin(), across, up) == 0 ? 1 : 0;
    });
    EXPECT_GT(creases, 2 * 10) << "two lines across the folded fingers, each some texels long";
}

// A font baked again for another screen keeps the masks where a fresh atlas of that font has them, with
// the same texels, whether the new font is wider than the masks or narrower.
TEST(TextureAtlasWithFont, IsTheAtlasMadeWithThatFont) {
    const TextureAtlas small(FontAtlas::Load(OCTO_FONT_FILE, 20));
    for (const float pixels : {16.0f, 140.0f}) {
        const TextureAtlas fresh(FontAtlas::Load(OCTO_FONT_FILE, pixels));
        const TextureAtlas remade = small.WithFont(FontAtlas::Load(OCTO_FONT_FILE, pixels));
        ASSERT_EQ(remade.Width(), fresh.Width()) << pixels;
        ASSERT_EQ(remade.Height(), fresh.Height()) << pixels;
        EXPECT_TRUE(std::ranges::equal(remade.Pixels(), fresh.Pixels())) << pixels;
        const auto same = [pixels](AtlasRegion a, AtlasRegion b) {
            EXPECT_EQ(a.u0, b.u0) << pixels;
            EXPECT_EQ(a.v0, b.v0) << pixels;
            EXPECT_EQ(a.u1, b.u1) << pixels;
            EXPECT_EQ(a.v1, b.v1) << pixels;
        };
        same(remade.Solid(), fresh.Solid());
        same(remade.Disc(), fresh.Disc());
        same(remade.DiscCircle(), fresh.DiscCircle());
        same(remade.Star(), fresh.Star());
        same(remade.RoundedSquare(), fresh.RoundedSquare());
        same(remade.HandRim(), fresh.HandRim());
        same(remade.HandSkin(), fresh.HandSkin());
        for (int mark = 1; mark <= TextureAtlas::kMarkCount; ++mark) {
            same(remade.Mark(static_cast<SurfaceMark>(mark)), fresh.Mark(static_cast<SurfaceMark>(mark)));
        }
    }
}

}  // namespace
}  // namespace octo
