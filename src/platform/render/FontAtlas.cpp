#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <new>

#include "platform/core/Content.h"
#include "platform/core/RegularFile.h"

// The skyline packer packs tighter than the row-by-row one stb_truetype falls back on; static, so it
// cannot clash with another user of the library.
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace octo {
namespace {

// Text moves and scales with tweens, so its glyphs land between pixels: twice the samples across keeps
// vertical stems even at any offset under bilinear filtering, for twice the atlas width. Vertically the
// strokes are mostly curves and thin bars that shimmer little, not worth doubling the height as well.
constexpr unsigned kOversampleX = 2;
constexpr unsigned kOversampleY = 1;
// Empty texels around every glyph: bilinear filtering reaches one texel past a quad's edge, and the
// oversampling filter smears ink up to the edge of the glyph's box.
constexpr int kPadding = 2;
constexpr int kMinWidth = 64;
// Larger textures are not accepted everywhere.
constexpr int kMaxWidth = 4096;
// Far beyond any text on screen: a larger one is a caller's mistake.
constexpr float kMaxPixelHeight = 256;

constexpr char32_t kFirstPrintable = U' ';
constexpr char32_t kLastPrintable = U'~';
// The commonest accented letters of French, German and Spanish, for names and translated texts.
constexpr char32_t kLatinLetters[] = {U'à', U'ä', U'ç', U'è', U'é', U'ñ', U'ö', U'ü', U'ß',
                                      U'À', U'Ä', U'Ç', U'È', U'É', U'Ñ', U'Ö', U'Ü'};
constexpr char32_t kFallback = U'?';
constexpr char32_t kInvalid = 0xFFFD;

std::uint32_t ReadBig(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// stb_truetype follows the offsets in the font without checking them. Every table lying inside the file
// keeps a truncated file, or one of another kind, from being read past its end.
bool TablesLieInside(std::span<const std::uint8_t> bytes, std::size_t fontOffset) {
    constexpr std::size_t kHeaderSize = 12;
    constexpr std::size_t kEntrySize = 16;
    if (fontOffset > bytes.size() || bytes.size() - fontOffset < kHeaderSize) {
        return false;
    }
    const std::size_t tableCount = ReadBig(bytes, fontOffset + 4, 2);
    const std::size_t directory = fontOffset + kHeaderSize;
    if ((bytes.size() - directory) / kEntrySize < tableCount) {
        return false;
    }
    for (std::size_t table = 0; table < tableCount; ++table) {
        const std::size_t entry = directory + table * kEntrySize;
        const std::uint64_t start = ReadBig(bytes, entry + 8, 4);
        const std::uint64_t length = ReadBig(bytes, entry + 12, 4);
        if (start + length > bytes.size()) {
            return false;
        }
    }
    return true;
}

// Reads one codepoint at text[at] and moves at past it. A sequence that is not UTF-8 reads as kInvalid
// and takes only the bytes that could have begun a valid one (at least one), so a bad byte costs one
// '?' and the text after it still reads right.
char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    std::uint32_t code = 0;
    // The range of the second byte excludes overlong forms, surrogates and codepoints past U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
        if (lead == 0xe0) {
            low = 0xa0;
        } else if (lead == 0xed) {
            high = 0x9f;
        }
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xf0) {
            low = 0x90;
        } else if (lead == 0xf4) {
            high = 0x8f;
        }
    } else {
        return kInvalid;
    }
    for (int i = 1; i < length; ++i) {
        if (at >= text.size()) {
            return kInvalid;
        }
        const auto next = static_cast<std::uint8_t>(text[at]);
        if (next < low || next > high) {
            return kInvalid;
        }
        code = code << 6 | (next & 0x3fu);
        ++at;
        low = 0x80;
        high = 0xbf;
    }
    return static_cast<char32_t>(code);
}

// A pack context that is always ended, whichever way the bake leaves.
struct PackContext {
    PackContext(std::uint8_t* pixels, int width, int height) {
        if (!stbtt_PackBegin(&context, pixels, width, height, 0, kPadding, nullptr)) {
            throw std::bad_alloc();
        }
        stbtt_PackSetOversampling(&context, kOversampleX, kOversampleY);
    }
    ~PackContext() { stbtt_PackEnd(&context); }
    PackContext(const PackContext&) = delete;
    PackContext& operator=(const PackContext&) = delete;

    stbtt_pack_context context{};
};

// Places the glyphs in a square of that width and returns the height they take, or 0 if they do not fit.
int PackedHeight(const stbtt_fontinfo& info, stbtt_pack_range& range, std::vector<stbrp_rect>& rects,
                 int width) {
    PackContext pack(nullptr, width, width);
    const int count = stbtt_PackFontRangesGatherRects(&pack.context, &info, &range, 1, rects.data());
    stbtt_PackFontRangesPackRects(&pack.context, rects.data(), count);
    int bottom = 0;
    for (const stbrp_rect& rect : rects) {
        if (!rect.was_packed) {
            return 0;
        }
        bottom = std::max(bottom, rect.y + rect.h);
    }
    return bottom + kPadding;
}

}  // namespace

FontAtlas FontAtlas::Load(const std::filesystem::path& file, float pixelHeight) {
    assert(pixelHeight >= 1 && pixelHeight <= kMaxPixelHeight && "a pixel height the atlas can hold");
    pixelHeight = std::clamp(pixelHeight, 1.0f, kMaxPixelHeight);
    const RegularFile read = ReadRegularFile(file, kAssetFileLimit);
    if (!read) {
        throw ContentError(file, {}, read.problem);
    }
    const std::span<const std::uint8_t> bytes = read.Bytes();
    // The header of a collection reaches 16 bytes, a single font's 12.
    const int fontOffset = bytes.size() >= 16 ? stbtt_GetFontOffsetForIndex(bytes.data(), 0) : -1;
    if (fontOffset < 0 || !TablesLieInside(bytes, static_cast<std::size_t>(fontOffset))) {
        throw ContentError(file, {}, "is not a TrueType font, or is cut short");
    }
    stbtt_fontinfo info{};
    if (!stbtt_InitFont(&info, bytes.data(), fontOffset)) {
        throw ContentError(file, {}, "lacks tables that a TrueType font needs");
    }

    std::vector<int> codepoints;
    std::vector<int> fontGlyphs;
    const auto add = [&](char32_t codepoint) {
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        if (glyph != 0) {
            codepoints.push_back(static_cast<int>(codepoint));
            fontGlyphs.push_back(glyph);
        }
    };
    for (char32_t codepoint = kFirstPrintable; codepoint <= kLastPrintable; ++codepoint) {
        add(codepoint);
    }
    for (char32_t codepoint : kLatinLetters) {
        add(codepoint);
    }
    if (std::find(codepoints.begin(), codepoints.end(), static_cast<int>(kFallback)) == codepoints.end()) {
        throw ContentError(file, {}, "has no '?', which stands in for the characters it lacks");
    }
    const std::size_t count = codepoints.size();

    std::vector<stbtt_packedchar> packed(count);
    stbtt_pack_range range{};
    range.font_size = pixelHeight;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(count);
    range.chardata_for_range = packed.data();
    std::vector<stbrp_rect> rects(count);
    FontAtlas atlas;
    for (atlas.width_ = kMinWidth; (atlas.height_ = PackedHeight(info, range, rects, atlas.width_)) == 0;
         atlas.width_ *= 2) {
        if (atlas.width_ == kMaxWidth) {
            throw ContentError(file, {}, "has glyphs too large to fit an atlas at that height");
        }
    }
    atlas.pixels_.resize(static_cast<std::size_t>(atlas.width_) * static_cast<std::size_t>(atlas.height_));
    {
        PackContext pack(atlas.pixels_.data(), atlas.width_, atlas.height_);
        [[maybe_unused]] const int rendered =
            stbtt_PackFontRangesRenderIntoRects(&pack.context, &info, &range, 1, rects.data());
        assert(rendered && "every glyph was given a place");
    }

    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    atlas.pixelHeight_ = pixelHeight;
    atlas.ascent_ = static_cast<float>(ascent) * scale;
    atlas.descent_ = static_cast<float>(descent) * scale;
    atlas.lineGap_ = static_cast<float>(lineGap) * scale;

    const auto width = static_cast<float>(atlas.width_);
    const auto height = static_cast<float>(atlas.height_);
    atlas.glyphOf_.fill(-1);
    atlas.glyphs_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const stbtt_packedchar& box = packed[i];
        Glyph glyph;
        // stb_truetype measures y downwards from the baseline, so its top offset is the quad's y1.
        glyph.quad = {box.xoff,
                      -box.yoff2,
                      box.xoff2,
                      -box.yoff,
                      static_cast<float>(box.x0) / width,
                      static_cast<float>(box.y1) / height,
                      static_cast<float>(box.x1) / width,
                      static_cast<float>(box.y0) / height};
        glyph.advance = box.xadvance;
        glyph.inked = box.x1 > box.x0 && box.y1 > box.y0;
        atlas.glyphs_.push_back(glyph);
        atlas.glyphOf_[static_cast<std::size_t>(codepoints[i])] = static_cast<std::int16_t>(i);
    }
    atlas.fallback_ = atlas.glyphOf_[kFallback];

    // Kerning is looked up once for every pair here, so that the font need not be kept for layout.
    atlas.kerning_.resize(count * count);
    for (std::size_t left = 0; left < count; ++left) {
        for (std::size_t right = 0; right < count; ++right) {
            const int units = stbtt_GetGlyphKernAdvance(&info, fontGlyphs[left], fontGlyphs[right]);
            atlas.kerning_[left * count + right] = static_cast<float>(units) * scale;
        }
    }
    return atlas;
}

int FontAtlas::GlyphFor(char32_t codepoint) const {
    const std::int16_t glyph = codepoint < glyphOf_.size() ? glyphOf_[codepoint] : -1;
    return glyph >= 0 ? glyph : fallback_;
}

template <class Visit>
TextExtent FontAtlas::Walk(std::string_view utf8, Visit&& visit) const {
    const std::size_t count = glyphs_.size();
    float penX = 0;
    float baselineY = 0;
    float width = 0;
    int lines = 1;
    int previous = -1;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const char32_t codepoint = DecodeUtf8(utf8, at);
        if (codepoint == U'\n') {
            width = std::max(width, penX);
            penX = 0;
            baselineY = -static_cast<float>(lines) * LineAdvance();
            ++lines;
            previous = -1;
            continue;
        }
        const int glyph = GlyphFor(codepoint);
        if (previous >= 0) {
            penX += kerning_[static_cast<std::size_t>(previous) * count + static_cast<std::size_t>(glyph)];
        }
        visit(glyphs_[static_cast<std::size_t>(glyph)], penX, baselineY);
        penX += glyphs_[static_cast<std::size_t>(glyph)].advance;
        previous = glyph;
    }
    width = std::max(width, penX);
    return {width, ascent_ - descent_ + static_cast<float>(lines - 1) * LineAdvance()};
}

void FontAtlas::Layout(std::string_view utf8, std::vector<GlyphQuad>& quads) const {
    quads.clear();
    // Every glyph takes at least one byte.
    quads.reserve(utf8.size());
    Walk(utf8, [&quads](const Glyph& glyph, float penX, float baselineY) {
        if (glyph.inked) {
            GlyphQuad quad = glyph.quad;
            quad.x0 += penX;
            quad.x1 += penX;
            quad.y0 += baselineY;
            quad.y1 += baselineY;
            quads.push_back(quad);
        }
    });
}

TextExtent FontAtlas::Measure(std::string_view utf8) const {
    return Walk(utf8, [](const Glyph&, float, float) {});
}

}  // namespace octo
