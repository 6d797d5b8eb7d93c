#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace octo {

// One glyph of laid-out text, in pixels of the baked size. Positions are relative to the pen origin, the
// left end of the first line's baseline, with x to the right and y up, so that the renderer only has to
// scale them into world units. The corner (x0, y0) is the bottom left and samples the atlas at (u0, v0);
// (x1, y1) is the top right and samples (u1, v1). Texture coordinates run from 0 to 1 with v = 0 at the
// first row of Pixels(), the row glTexImage2D uploads first, so v0 is greater than v1.
struct GlyphQuad {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    float u0 = 0;
    float v0 = 0;
    float u1 = 0;
    float v1 = 0;
};

// The box a text takes, in pixels: from x = 0 to width, and from Ascent() above the first baseline down
// to height below that top. A text is centred on its anchor by starting the pen at
// (-width / 2, height / 2 - Ascent()).
struct TextExtent {
    float width = 0;
    float height = 0;
};

// The game's typeface rasterised once at one pixel height into a single-channel 8-bit atlas, and the
// layout of UTF-8 text with it. It holds printable ASCII and the commonest accented letters of French,
// German and Spanish; any other character, and any byte sequence that is not UTF-8, is drawn as '?'.
class FontAtlas {
public:
    // pixelHeight is the distance from the font's ascender to its descender, not its em size: pick it
    // for the pixels the text covers on screen, so that it is drawn crisp. The file is read once and
    // not kept. ContentError, naming the file, when it is not a regular file of at most 64 MiB, cannot be
    // read or is not a usable font.
    static FontAtlas Load(const std::filesystem::path& file, float pixelHeight);

    // A power of two, at least 64, so every row starts on the 4-byte boundary GL unpacks by default.
    int Width() const { return width_; }
    // As tall as the glyphs need, at most the width, and usually not a power of two: GL ES 2 samples such
    // a texture only clamped to its edges and without mipmaps, which is how text is drawn anyway.
    int Height() const { return height_; }
    // Width() * Height() coverage values, row by row from the top, without gaps between rows.
    std::span<const std::uint8_t> Pixels() const { return pixels_; }

    float PixelHeight() const { return pixelHeight_; }
    // Above the baseline: positive.
    float Ascent() const { return ascent_; }
    // Below the baseline: negative, as y is up.
    float Descent() const { return descent_; }
    float LineGap() const { return lineGap_; }
    // From one baseline down to the next.
    float LineAdvance() const { return ascent_ - descent_ + lineGap_; }

    // Replaces the contents of quads with one quad per visible glyph of the text, in reading order;
    // spaces move the pen and add none. Kerned, and '\n' starts a new line LineAdvance() lower. Once
    // quads has room for as many glyphs as the text has bytes, as after one layout of it, it allocates
    // nothing.
    void Layout(std::string_view utf8, std::vector<GlyphQuad>& quads) const;
    // The width of the widest line, by its glyphs' advances rather than their ink, and the height of all
    // the lines: an empty text or line still has a line's height.
    TextExtent Measure(std::string_view utf8) const;

private:
    struct Glyph {
        GlyphQuad quad;
        float advance = 0;
        bool inked = false;
    };

    FontAtlas() = default;

    // Walks the text glyph by glyph, calling visit(glyph, penX, baselineY), and returns its extent.
    template <class Visit>
    TextExtent Walk(std::string_view utf8, Visit&& visit) const;
    // The index in glyphs_ of the glyph that draws the codepoint: its own or the fallback '?'.
    int GlyphFor(char32_t codepoint) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    float pixelHeight_ = 0;
    float ascent_ = 0;
    float descent_ = 0;
    float lineGap_ = 0;
    std::vector<Glyph> glyphs_;
    // The glyph of each codepoint below 256, or -1 for one the atlas does not hold.
    std::array<std::int16_t, 256> glyphOf_{};
    std::int16_t fallback_ = 0;
    // In pixels, for every ordered pair of glyphs: glyphs_.size() squared entries.
    std::vector<float> kerning_;
};

}  // namespace octo
