#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Material.h"

namespace octo {

// A rectangle of the atlas in texture coordinates, v = 0 at its first row.
struct AtlasRegion {
    float u0 = 0;
    float v0 = 0;
    float u1 = 0;
    float v1 = 0;
};

// The one texture every frame is drawn with: the font's glyphs above a strip of shape masks (a solid
// texel for flat surfaces, a disc, a star, a rounded square, the marks of boxes) and a strip of the
// pointing hand's two masks, single-channel coverage, so that a whole frame needs no texture switch.
class TextureAtlas {
public:
    // Side of each shape mask, in texels.
    static constexpr int kShapeSize = 64;
    // Empty texels around each mask, so that filtering at a mask's edge never picks up its neighbour.
    static constexpr int kShapeGap = 2;
    static constexpr int kShapeStride = kShapeSize + 2 * kShapeGap;
    // Uncovered share of the side around the disc and the rounded square, so that their smoothed edge
    // stays inside the mask.
    static constexpr float kDiscMargin = 0.03f;
    // How far the rounded square's corners reach along its side, as a share of the side.
    static constexpr float kSquareRoundness = 0.22f;
    // The hand is drawn far larger than the other shapes, over a board square and more: its masks are
    // finer, so that its rim stays crisp on a phone's screen.
    static constexpr int kHandSize = 128;
    static constexpr int kHandStride = kHandSize + 2 * kShapeGap;
    // Where the index finger's tip lies in the hand's masks, as shares of the side from the left and
    // from the bottom.
    static constexpr Vector2 kHandFingertip{0.4f, 0.93f};
    // Every SurfaceMark but None.
    static constexpr int kMarkCount = static_cast<int>(SurfaceMark::TwoDots);

    explicit TextureAtlas(FontAtlas font);
    // The same masks with another font: they take a good part of a slow phone's start to paint, and
    // the font is baked again as the screen's size changes.
    TextureAtlas WithFont(FontAtlas font) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::span<const std::uint8_t> Pixels() const { return pixels_; }
    const FontAtlas& Font() const { return font_; }

    // A single fully covered texel: sampling it anywhere inside gives full coverage.
    AtlasRegion Solid() const { return solid_; }
    AtlasRegion Disc() const { return disc_; }
    // The disc's circle edge to edge, without the margin around it: a quarter of it, stretched over a
    // corner, ends its arc exactly on the corner's sides, where the straight edges of a rounded
    // rectangle go on.
    AtlasRegion DiscCircle() const { return discCircle_; }
    AtlasRegion Star() const { return star_; }
    AtlasRegion RoundedSquare() const { return roundedSquare_; }
    // A pointing hand, index finger up, thumb out to the left and the other fingers folded to the right:
    // its rim is the whole outline a little widened, its skin the inside without the creases between
    // the fingers, so that the skin drawn over the rim shows the outline and the creases.
    AtlasRegion HandRim() const { return handRim_; }
    AtlasRegion HandSkin() const { return handSkin_; }
    AtlasRegion Mark(SurfaceMark mark) const;
    // A glyph's texture coordinates from the font's own, moved to where the font sits in this atlas.
    AtlasRegion GlyphRegion(const GlyphQuad& glyph) const;

private:
    // The solid block, the disc, the star and the rounded square come before the marks.
    static constexpr int kFirstMarkSlot = 4;
    static constexpr int kShapeSlots = kFirstMarkSlot + kMarkCount;
    // The masks' rows, below the font, are this wide.
    static constexpr int kMasksWidth = std::max(kShapeSlots * kShapeStride, 2 * kHandStride);

    // Masks copied from another atlas, or painted anew without one.
    TextureAtlas(FontAtlas font, const TextureAtlas* masksOf);
    std::vector<std::uint8_t>::iterator RowStart(int row);
    std::vector<std::uint8_t>::const_iterator RowStart(int row) const;
    AtlasRegion Region(int x, int y, int width, int height) const;
    void PaintShapes(int top);
    void PlaceShapes(int top);
    void PaintHand(int top);
    void PlaceHand(int top);

    FontAtlas font_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    AtlasRegion solid_;
    AtlasRegion disc_;
    AtlasRegion discCircle_;
    AtlasRegion star_;
    AtlasRegion roundedSquare_;
    AtlasRegion handRim_;
    AtlasRegion handSkin_;
    std::array<AtlasRegion, kMarkCount> marks_{};
};

}  // namespace octo
