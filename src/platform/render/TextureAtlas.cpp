#include "platform/render/TextureAtlas.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>

namespace octo {
namespace {

// Each mask texel averages this many samples a side, so that edges come out smooth.
constexpr int kSamples = 4;

// Whether a point of the unit square, centred at (0.5, 0.5), lies inside the shape.
using Inside = bool (*)(float x, float y);

bool InDisc(float x, float y) {
    const float dx = x - 0.5f;
    const float dy = y - 0.5f;
    constexpr float kRadius = 0.5f - TextureAtlas::kDiscMargin;
    return dx * dx + dy * dy <= kRadius * kRadius;
}

// A square with rounded corners, as rounded quads of equal sides are drawn: corners of the share of the
// side that the frame builder rounds by, inside the same margin as the disc's.
bool InRoundedSquare(float x, float y) {
    constexpr float kMargin = TextureAtlas::kDiscMargin;
    constexpr float kRadius = TextureAtlas::kSquareRoundness * (1 - 2 * kMargin);
    constexpr float kStraight = 0.5f - kMargin - kRadius;
    const float dx = std::max(std::abs(x - 0.5f) - kStraight, 0.0f);
    const float dy = std::max(std::abs(y - 0.5f) - kStraight, 0.0f);
    return std::max(std::abs(x - 0.5f), std::abs(y - 0.5f)) <= 0.5f - kMargin &&
           dx * dx + dy * dy <= kRadius * kRadius;
}

// A five-pointed star, point up, by the crossing count of its ten-sided outline.
bool InStar(float x, float y) {
    constexpr int kCorners = 10;
    constexpr float kOuter = 0.48f;
    constexpr float kInner = 0.2f;
    bool inside = false;
    float px = 0;
    float py = 0;
    for (int i = 0; i <= kCorners; ++i) {
        const float angle = std::numbers::pi_v<float> * (0.5f + 2.0f * static_cast<float>(i) / kCorners);
        const float radius = i % 2 == 0 ? kOuter : kInner;
        // Rows run downwards in the texture, so the star's point up is towards smaller y.
        const float cx = 0.5f + radius * std::cos(angle);
        const float cy = 0.5f - radius * std::sin(angle) + 0.03f;
        if (i > 0 && ((cy > y) != (py > y)) && x < px + (cx - px) * (y - py) / (cy - py)) {
            inside = !inside;
        }
        px = cx;
        py = cy;
    }
    return inside;
}

// How far a point lies outside the segment from a to b widened by the radius; negative inside it.
float Capsule(Vector2 p, Vector2 a, Vector2 b, float radius) {
    const Vector2 along = b - a;
    const Vector2 offset = p - a;
    const float t = std::clamp(
        (offset.x * along.x + offset.y * along.y) / (along.x * along.x + along.y * along.y), 0.0f, 1.0f);
    return std::hypot(offset.x - along.x * t, offset.y - along.y * t) - radius;
}

// The same for a box of those half sides about the centre, its corners rounded by the radius.
float RoundedBox(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    const float qx = std::abs(p.x - centre.x) - half.x + radius;
    const float qy = std::abs(p.y - centre.y) - half.y + radius;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// How far a point of the hand's mask, in shares of its side from the bottom-left corner, lies outside
// the hand: the pointing finger, the back of the fist, the three folded fingers one above the other and
// the thumb.
float HandDistance(Vector2 p) {
    constexpr float kFolded = 0.068f;
    return std::min({Capsule(p, {0.4f, 0.86f}, {0.4f, 0.5f}, 0.09f),
                     RoundedBox(p, {0.46f, 0.3f}, {0.16f, 0.22f}, 0.12f),
                     Capsule(p, {0.52f, 0.455f}, {0.72f, 0.455f}, kFolded),
                     Capsule(p, {0.52f, 0.32f}, {0.72f, 0.32f}, kFolded),
                     Capsule(p, {0.52f, 0.185f}, {0.72f, 0.185f}, kFolded),
                     Capsule(p, {0.36f, 0.25f}, {0.19f, 0.43f}, 0.075f)});
}

// How far it lies from the lines where the folded fingers meet, and where the pointing finger leaves the
// fist.
float CreaseDistance(Vector2 p) {
    return std::min({Capsule(p, {0.58f, 0.3875f}, {0.8f, 0.3875f}, 0),
                     Capsule(p, {0.58f, 0.2525f}, {0.8f, 0.2525f}, 0),
                     Capsule(p, {0.495f, 0.54f}, {0.495f, 0.6f}, 0)});
}

// The share of a texel that far across covered by a shape at the distance from its edge (negative
// inside): a smooth edge from one distance each, where the other masks take many samples a texel.
std::uint8_t EdgeCoverage(float outside, float texel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(0.5f - outside / texel, 0.0f, 1.0f) * 255));
}

// The marks of boxes: bold shapes that keep inside the middle of a face, so that they read at a cube's
// size and leave its colour all around them.
bool InDot(float x, float y) {
    const float dx = x - 0.5f;
    const float dy = y - 0.5f;
    return dx * dx + dy * dy <= 0.2f * 0.2f;
}

bool InRing(float x, float y) {
    const float dx = x - 0.5f;
    const float dy = y - 0.5f;
    const float d2 = dx * dx + dy * dy;
    return d2 <= 0.3f * 0.3f && d2 >= 0.17f * 0.17f;
}

bool InBar(float x, float y) {
    return std::abs(x - 0.5f) <= 0.3f && std::abs(y - 0.5f) <= 0.09f;
}

bool InCross(float x, float y) {
    const float dx = std::abs(x - 0.5f);
    const float dy = std::abs(y - 0.5f);
    return std::max(dx, dy) <= 0.3f && std::min(dx, dy) <= 0.08f;
}

// Point up: rows run downwards in the texture.
bool InTriangle(float x, float y) {
    constexpr float kTop = 0.2f;
    constexpr float kBottom = 0.76f;
    constexpr float kHalfBase = 0.32f;
    return y >= kTop && y <= kBottom && std::abs(x - 0.5f) <= kHalfBase * (y - kTop) / (kBottom - kTop);
}

bool InDiamond(float x, float y) {
    return std::abs(x - 0.5f) + std::abs(y - 0.5f) <= 0.3f;
}

bool InTwoDots(float x, float y) {
    constexpr float kRadius = 0.14f;
    const float dy = y - 0.5f;
    const float left = x - 0.3f;
    const float right = x - 0.7f;
    return std::min(left * left, right * right) + dy * dy <= kRadius * kRadius;
}

// In the order of SurfaceMark, from Dot.
constexpr std::array<Inside, TextureAtlas::kMarkCount> kMarks = {InDot,      InRing,    InBar,    InCross,
                                                                 InTriangle, InDiamond, InTwoDots};

}  // namespace

TextureAtlas::TextureAtlas(FontAtlas font) : TextureAtlas(std::move(font), nullptr) {}

TextureAtlas TextureAtlas::WithFont(FontAtlas font) const {
    return TextureAtlas(std::move(font), this);
}

TextureAtlas::TextureAtlas(FontAtlas font, const TextureAtlas* masksOf) : font_(std::move(font)) {
    width_ = std::max({font_.Width(), kMasksWidth});
    const int top = font_.Height();
    height_ = top + kShapeStride + kHandStride;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    const auto fontPixels = font_.Pixels();
    for (int row = 0; row < font_.Height(); ++row) {
        std::copy_n(fontPixels.begin() + row * font_.Width(), font_.Width(), RowStart(row));
    }
    if (masksOf == nullptr) {
        PaintShapes(top + kShapeGap);
        PaintHand(top + kShapeStride + kShapeGap);
    } else {
        const int from = masksOf->font_.Height();
        for (int row = 0; row < kShapeStride + kHandStride; ++row) {
            std::copy_n(masksOf->RowStart(from + row), kMasksWidth, RowStart(top + row));
        }
    }
    PlaceShapes(top + kShapeGap);
    PlaceHand(top + kShapeStride + kShapeGap);
}

std::vector<std::uint8_t>::iterator TextureAtlas::RowStart(int row) {
    return pixels_.begin() + static_cast<std::ptrdiff_t>(row) * width_;
}

std::vector<std::uint8_t>::const_iterator TextureAtlas::RowStart(int row) const {
    return pixels_.begin() + static_cast<std::ptrdiff_t>(row) * width_;
}

AtlasRegion TextureAtlas::GlyphRegion(const GlyphQuad& glyph) const {
    const float scale = static_cast<float>(font_.Height()) / static_cast<float>(height_);
    const float across = static_cast<float>(font_.Width()) / static_cast<float>(width_);
    return {glyph.u0 * across, glyph.v0 * scale, glyph.u1 * across, glyph.v1 * scale};
}

AtlasRegion TextureAtlas::Region(int x, int y, int width, int height) const {
    const auto w = static_cast<float>(width_);
    const auto h = static_cast<float>(height_);
    return {static_cast<float>(x) / w, static_cast<float>(y + height) / h, static_cast<float>(x + width) / w,
            static_cast<float>(y) / h};
}

void TextureAtlas::PaintShapes(int top) {
    auto paint = [this, top](int slot, Inside inside) {
        for (int y = 0; y < kShapeSize; ++y) {
            for (int x = 0; x < kShapeSize; ++x) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const float fx =
                            (static_cast<float>(x * kSamples + sx) + 0.5f) / (kShapeSize * kSamples);
                        const float fy =
                            (static_cast<float>(y * kSamples + sy) + 0.5f) / (kShapeSize * kSamples);
                        hits += inside(fx, fy) ? 1 : 0;
                    }
                }
                pixels_[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width_) +
                        static_cast<std::size_t>(slot * kShapeStride + kShapeGap + x)] =
                    static_cast<std::uint8_t>(hits * 255 / (kSamples * kSamples));
            }
        }
    };
    paint(0, [](float, float) { return true; });
    paint(1, InDisc);
    paint(2, InStar);
    paint(3, InRoundedSquare);
    for (int i = 0; i < kMarkCount; ++i) {
        paint(kFirstMarkSlot + i, kMarks[static_cast<std::size_t>(i)]);
    }
}

void TextureAtlas::PlaceShapes(int top) {
    // The solid block's centre texel: bilinear sampling there never reaches an uncovered neighbour.
    const float half = 0.5f;
    const AtlasRegion block = Region(kShapeGap, top, kShapeSize, kShapeSize);
    const float u = (block.u0 + block.u1) * half;
    const float v = (block.v0 + block.v1) * half;
    solid_ = {u, v, u, v};
    disc_ = Region(kShapeStride + kShapeGap, top, kShapeSize, kShapeSize);
    const float marginU = (disc_.u1 - disc_.u0) * kDiscMargin;
    const float marginV = (disc_.v1 - disc_.v0) * kDiscMargin;
    discCircle_ = {disc_.u0 + marginU, disc_.v0 + marginV, disc_.u1 - marginU, disc_.v1 - marginV};
    star_ = Region(2 * kShapeStride + kShapeGap, top, kShapeSize, kShapeSize);
    roundedSquare_ = Region(3 * kShapeStride + kShapeGap, top, kShapeSize, kShapeSize);
    for (int i = 0; i < kMarkCount; ++i) {
        const int slot = kFirstMarkSlot + i;
        marks_[static_cast<std::size_t>(i)] =
            Region(slot * kShapeStride + kShapeGap, top, kShapeSize, kShapeSize);
    }
}

AtlasRegion TextureAtlas::Mark(SurfaceMark mark) const {
    assert(mark != SurfaceMark::None && "a surface without a mark samples nothing");
    return marks_[static_cast<std::size_t>(mark) - 1];
}

void TextureAtlas::PaintHand(int top) {
    constexpr float kRimWidth = 0.03f;
    constexpr float kCreaseHalfWidth = 0.011f;
    constexpr float kTexel = 1.0f / kHandSize;
    const auto row = [this](int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); };
    for (int y = 0; y < kHandSize; ++y) {
        for (int x = 0; x < kHandSize; ++x) {
            // Rows run downwards in the texture, so the hand's finger up is towards smaller y.
            const Vector2 p{(static_cast<float>(x) + 0.5f) * kTexel,
                            1 - (static_cast<float>(y) + 0.5f) * kTexel};
            const float hand = HandDistance(p);
            const float skin = std::max(hand, kCreaseHalfWidth - CreaseDistance(p));
            pixels_[row(top + y) + static_cast<std::size_t>(kShapeGap + x)] =
                EdgeCoverage(hand - kRimWidth, kTexel);
            pixels_[row(top + y) + static_cast<std::size_t>(kHandStride + kShapeGap + x)] =
                EdgeCoverage(skin, kTexel);
        }
    }
}

void TextureAtlas::PlaceHand(int top) {
    handRim_ = Region(kShapeGap, top, kHandSize, kHandSize);
    handSkin_ = Region(kHandStride + kShapeGap, top, kHandSize, kHandSize);
}

}  // namespace octo
