/*
 * Loads a real font into a FontAtlas and checks its measuring, layout and pixels against metrics
 * that stb_truetype reads from the same file. One atlas at 64 pixels and one set of tables are
 * built per test suite and shared by its tests, which only read them. Text goes through Layout to
 * become quads, quads are turned back into texel boxes, and the boxes are checked for ink. The
 * parameterised suites then feed in malformed text, which must draw as question marks, and
 * unusable font files, which must end in a ContentError that starts with the file's path.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include "platform/audio/AudioTestKit.h"
#include "platform/core/Content.h"
#include "platform/core/RegularFile.h"
#include "platform/render/FontAtlas.h"
#include "support/SpecialFile.h"

namespace octo {
namespace {

const std::filesystem::path kFontFile = OCTO_FONT_FILE;
// The distance from ascent to descent in pixels, so one line of text measures 64 high at this
// setting.
constexpr float kPixelHeight = 64;

// The buffer gets its full size first and is filled by a single read. A missing file makes
// file_size throw, so a wrong font path stops a test here.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
    std::vector<unsigned char> bytes(std::filesystem::file_size(file));
    std::ifstream(file, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The font's own metrics, read straight from its tables, to check the atlas against.
class FontTables {
public:
    // stb_truetype keeps a pointer to the bytes instead of copying them, so they must be loaded
    // before this call and stay in place as long as info_ is used.
    FontTables() : bytes_(ReadBytes(kFontFile)) { EXPECT_TRUE(stbtt_InitFont(&info_, bytes_.data(), 0)); }

    float Scale(float pixelHeight) const { return stbtt_ScaleForPixelHeight(&info_, pixelHeight); }
    // The table holds advances in unscaled font units, and the scale turns them into pixels for
    // the asked height. The bearing is fetched only because the call reports both.
    float Advance(int codepoint, float pixelHeight) const {
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&info_, codepoint, &advance, &bearing);
        return static_cast<float>(advance) * Scale(pixelHeight);
    }
    // Negative when the pair moves closer together. It depends on order: left is the character
    // that comes first.
    float Kerning(int left, int right, float pixelHeight) const {
        return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_, left, right)) * Scale(pixelHeight);
    }

private:
    std::vector<unsigned char> bytes_;
    // Points into the buffer of bytes_. A copied FontTables would still point into the original's
    // buffer, which is why the fixture constructs its one instance in place.
    stbtt_fontinfo info_{};
};

// The texels a quad samples.
struct TexelBox {
    // Left and top are inside the box, right and bottom just outside it, so right - left is the
    // width in texels. Row 0 is the top of the atlas.
    long left;
    long top;
    long right;
    long bottom;
};

// Texture coordinates are fractions of the atlas size. Multiplying can land a hair off a whole
// texel, so the result is rounded, not truncated. The top row comes from v1 because v1 goes with
// the quad's upper edge, while rows count downwards.
TexelBox TexelsOf(const FontAtlas& atlas, const GlyphQuad& quad) {
    const auto width = static_cast<float>(atlas.Width());
    const auto height = static_cast<float>(atlas.Height());
    return {std::lround(quad.u0 * width), std::lround(quad.v1 * height), std::lround(quad.u1 * width),
            std::lround(quad.v0 * height)};
}

// Sums coverage, so the result is zero only if the whole box is blank. A box turned inside out
// also gives zero. Nothing is bounds-checked, so the box must lie within the atlas.
long InkIn(const FontAtlas& atlas, const TexelBox& box) {
    long ink = 0;
    for (long y = box.top; y < box.bottom; ++y) {
        for (long x = box.left; x < box.right; ++x) {
            ink += atlas.Pixels()[static_cast<std::size_t>(y * atlas.Width() + x)];
        }
    }
    return ink;
}

// Compares the quads bit by bit, with no tolerance, so both sides must come from the same
// arithmetic. The size check comes first because the loop indexes both vectors; when it fails it
// leaves this helper only, and the calling test goes on.
void ExpectSameQuads(const std::vector<GlyphQuad>& actual, const std::vector<GlyphQuad>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(std::memcmp(&actual[i], &expected[i], sizeof(GlyphQuad)), 0) << "quad " << i;
    }
}

class FontAtlasTest : public ::testing::Test {
protected:
    // Runs once per suite, not once per test, because rasterising the font is the slow part.
    // FontAtlasSubstitution inherits this, so it fills the same statics again for its own suite
    // after they were reset.
    static void SetUpTestSuite() {
        atlas_.emplace(FontAtlas::Load(kFontFile, kPixelHeight));
        tables_.emplace();
    }
    static void TearDownTestSuite() {
        atlas_.reset();
        tables_.reset();
    }

    // Valid only between SetUpTestSuite and TearDownTestSuite, since the optional is empty outside
    // them.
    const FontAtlas& Atlas() const { return *atlas_; }
    float Width(std::string_view text) const { return Atlas().Measure(text).width; }
    // Starts from an empty vector on each call, so a result never depends on an earlier layout.
    std::vector<GlyphQuad> Quads(std::string_view text) const {
        std::vector<GlyphQuad> quads;
        Atlas().Layout(text, quads);
        return quads;
    }

    const FontTables& Tables() const { return *tables_; }

private:
    static std::optional<FontAtlas> atlas_;
    static std::optional<FontTables> tables_;
};

std::optional<FontAtlas> FontAtlasTest::atlas_;
std::optional<FontTables> FontAtlasTest::tables_;

// The letter is checked through its pixels and its position, the space through the absence of a
// quad and the width it still adds.
TEST_F(FontAtlasTest, ALetterHasInkAndASpaceOnlyMovesThePen) {
    const std::vector<GlyphQuad> letter = Quads("A");
    ASSERT_EQ(letter.size(), 1u);
    EXPECT_GT(InkIn(Atlas(), TexelsOf(Atlas(), letter[0])), 0);
    // The letter stands on the baseline and rises to about its cap height.
    EXPECT_NEAR(letter[0].y0, 0, 1);
    EXPECT_GT(letter[0].y1, kPixelHeight / 2);

    EXPECT_TRUE(Quads(" ").empty());
    EXPECT_FLOAT_EQ(Width(" "), Tables().Advance(' ', kPixelHeight));
    const std::vector<GlyphQuad> spaced = Quads("A A");
    ASSERT_EQ(spaced.size(), 2u);
    // Both quads show the same letter, so its left bearing cancels out and only pen movement is
    // left. Width("A ") cannot include the kerning between the space and the second A, so that is
    // added separately.
    EXPECT_NEAR(spaced[1].x0 - spaced[0].x0, Width("A ") + Tables().Kerning(' ', 'A', kPixelHeight), 1e-3f);
}

// Every glyph has its own box of texels, apart from the others so that filtering cannot mix them, and
// the atlas has no ink outside those boxes.
TEST_F(FontAtlasTest, GlyphBoxesAreApartAndHoldAllTheInk) {
    const int width = Atlas().Width();
    const int height = Atlas().Height();
    // A power of two shares no bit with the number below it: 512 & 511 is 0, while 768 & 767 is
    // 512.
    EXPECT_EQ(width & (width - 1), 0) << width;
    EXPECT_LE(height, width);
    ASSERT_EQ(Atlas().Pixels().size(), static_cast<std::size_t>(width * height));

    std::string everyGlyph;
    // From '!' (33) to '~' (126) makes 94 characters. The space is left out because it yields no
    // quad.
    for (char c = '!'; c <= '~'; ++c) {
        everyGlyph += c;
    }
    // These 17 letters take two bytes each in UTF-8, so the quad count below also shows that text
    // is decoded by character and not by byte.
    everyGlyph += "àäçèéñöüßÀÄÇÈÉÑÖÜ";
    const std::vector<GlyphQuad> quads = Quads(everyGlyph);
    ASSERT_EQ(quads.size(), 94u + 17u);

    // Every quad covers its texels in the same proportion, whatever the oversampling.
    const TexelBox first = TexelsOf(Atlas(), quads[0]);
    // Texels per pixel horizontally, taken from the first glyph and expected of the rest. With two
    // texels per pixel, a quad 10 wide would cover 20 texels.
    const float texelsAcross = static_cast<float>(first.right - first.left) / (quads[0].x1 - quads[0].x0);
    std::vector<TexelBox> boxes;
    for (const GlyphQuad& quad : quads) {
        const TexelBox box = TexelsOf(Atlas(), quad);
        // Must come before InkIn, which reads the pixels without checking the box.
        ASSERT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height);
        EXPECT_GT(InkIn(Atlas(), box), 0);
        EXPECT_NEAR((quad.x1 - quad.x0) * texelsAcross, static_cast<float>(box.right - box.left), 1e-3f);
        // Vertically there is exactly one texel per pixel, so no factor is needed here.
        EXPECT_NEAR(quad.y1 - quad.y0, static_cast<float>(box.bottom - box.top), 1e-3f);
        boxes.push_back(box);
    }
    // Each pair is compared once. Because right and bottom are exclusive, a box ending at 10 and
    // another starting at 10 touch; the strict comparison wants the second to start at 11 or
    // later, which leaves column 10 empty.
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            // At least one empty texel between any two boxes.
            const bool apart = boxes[a].right < boxes[b].left || boxes[b].right < boxes[a].left ||
                               boxes[a].bottom < boxes[b].top || boxes[b].bottom < boxes[a].top;
            EXPECT_TRUE(apart) << "glyphs " << a << " and " << b;
        }
    }
    // Marks the texels that belong to some glyph; what stays false must be blank. An assertion in
    // the loop below ends the test at the first stray texel instead of reporting thousands.
    std::vector<bool> inBox(Atlas().Pixels().size());
    for (const TexelBox& box : boxes) {
        for (long y = box.top; y < box.bottom; ++y) {
            for (long x = box.left; x < box.right; ++x) {
                inBox[static_cast<std::size_t>(y * width + x)] = true;
            }
        }
    }
    for (std::size_t i = 0; i < inBox.size(); ++i) {
        ASSERT_TRUE(inBox[i] || Atlas().Pixels()[i] == 0) << "ink at " << i % width << ", " << i / width;
    }
}

TEST_F(FontAtlasTest, KernedPairsSitCloserThanTheirAdvances) {
    // DejaVu pulls V under the arm of A.
    const float kerning = Tables().Kerning('A', 'V', kPixelHeight);
    // Makes sure the pair really is kerned by more than a pixel. With no kerning, the checks below
    // would pass even if the layout ignored it.
    ASSERT_LT(kerning, -1);
    EXPECT_NEAR(Width("AV"), Width("A") + Width("V") + kerning, 1e-3f);
    const std::vector<GlyphQuad> pair = Quads("AV");
    const std::vector<GlyphQuad> alone = Quads("V");
    ASSERT_EQ(pair.size(), 2u);
    // The lone V's x0 is its left bearing from a pen at zero. In the pair the pen has first moved
    // by A's advance and the kerning.
    EXPECT_NEAR(pair[1].x0, alone[0].x0 + Width("A") + kerning, 1e-3f);
    // Letters on different lines are not a pair.
    EXPECT_FLOAT_EQ(Quads("A\nV")[1].x0, alone[0].x0);
}

// Builds a fresh atlas per height, since the shared one exists at 64 only. No kerning is added to
// the sum, so digits have to keep their plain advances and columns of numbers line up.
TEST_F(FontAtlasTest, DigitsMeasureTheSumOfTheirAdvancesAtEveryHeight) {
    for (float pixelHeight : {24.0f, 48.0f, 96.0f}) {
        const FontAtlas atlas = FontAtlas::Load(kFontFile, pixelHeight);
        float advances = 0;
        for (char digit : std::string_view("1234")) {
            advances += Tables().Advance(digit, pixelHeight);
        }
        const TextExtent extent = atlas.Measure("1234");
        EXPECT_NEAR(extent.width, advances, 1e-3f) << pixelHeight;
        // Twice the pixel height, twice the width.
        EXPECT_NEAR(extent.width / pixelHeight, Width("1234") / kPixelHeight, 1e-4f) << pixelHeight;
        EXPECT_NEAR(extent.height, pixelHeight, 1e-3f) << pixelHeight;
        // Descent is negative below the baseline, as in stb_truetype, so subtracting it adds the
        // part under the line.
        EXPECT_NEAR(atlas.Ascent() - atlas.Descent(), pixelHeight, 1e-3f) << pixelHeight;
    }
}

// At 64 pixels with no line gap the line advance is 64, so one line is 64 high and two are 128. An
// empty text counts as one line, and a trailing new line opens another.
TEST_F(FontAtlasTest, ANewLineStartsBackAtTheLeftOneLineAdvanceLower) {
    EXPECT_FLOAT_EQ(Atlas().LineAdvance(), Atlas().Ascent() - Atlas().Descent() + Atlas().LineGap());
    const TextExtent one = Atlas().Measure("1234");
    const TextExtent two = Atlas().Measure("12\n1234");
    EXPECT_FLOAT_EQ(two.width, one.width);
    // The widest line sets the width, wherever it stands in the text.
    EXPECT_FLOAT_EQ(Atlas().Measure("1234\n12").width, one.width);
    EXPECT_FLOAT_EQ(two.height, one.height + Atlas().LineAdvance());
    // DejaVu leaves no gap between lines, so two lines are exactly twice as tall as one.
    EXPECT_FLOAT_EQ(Atlas().LineGap(), 0);
    EXPECT_FLOAT_EQ(two.height, 2 * one.height);
    // A text ending in a new line, or an empty one, still has its lines' height.
    EXPECT_FLOAT_EQ(Atlas().Measure("1\n").height, two.height);
    EXPECT_FLOAT_EQ(Atlas().Measure("").height, one.height);
    EXPECT_FLOAT_EQ(Atlas().Measure("").width, 0);

    const std::vector<GlyphQuad> lines = Quads("1\n1\n1");
    ASSERT_EQ(lines.size(), 3u);
    // The y axis points up, so later lines have smaller values: the second line sits one line
    // advance below the first, the third two.
    for (int line = 1; line < 3; ++line) {
        const GlyphQuad& quad = lines[static_cast<std::size_t>(line)];
        EXPECT_FLOAT_EQ(quad.x0, lines[0].x0);
        EXPECT_FLOAT_EQ(quad.y0, lines[0].y0 - static_cast<float>(line) * Atlas().LineAdvance());
        EXPECT_FLOAT_EQ(quad.y1, lines[0].y1 - static_cast<float>(line) * Atlas().LineAdvance());
    }
}

TEST_F(FontAtlasTest, AnAccentedLetterHasItsOwnGlyph) {
    const std::vector<GlyphQuad> accented = Quads("é");
    ASSERT_EQ(accented.size(), 1u);
    // A question mark would mean the letter was replaced as unknown, an e that its accent was
    // dropped. Glyph boxes do not overlap, so comparing one corner is enough to tell them apart.
    for (const char* other : {"?", "e"}) {
        const GlyphQuad quad = Quads(other)[0];
        EXPECT_FALSE(quad.u0 == accented[0].u0 && quad.v0 == accented[0].v0) << other;
    }
    EXPECT_FLOAT_EQ(Width("é"), Tables().Advance(0xe9, kPixelHeight));
    // The accent rises above the top of the plain letter.
    EXPECT_GT(accented[0].y1, Quads("e")[0].y1 + 1);
}

// Layout must replace what the vector holds and keep its storage, so that text drawn each frame
// does not allocate once the vector has grown. The pointer and the capacity together show that no
// reallocation took place.
TEST_F(FontAtlasTest, LayingOutAgainReusesTheQuads) {
    std::vector<GlyphQuad> quads;
    const std::string_view text = "Score 1234\nBest 98765";
    Atlas().Layout(text, quads);
    const GlyphQuad* storage = quads.data();
    const std::size_t capacity = quads.capacity();
    // A copy, because the next Layout overwrites quads.
    const std::vector<GlyphQuad> first = quads;
    Atlas().Layout(text, quads);
    EXPECT_EQ(quads.data(), storage);
    EXPECT_EQ(quads.capacity(), capacity);
    ExpectSameQuads(quads, first);
    // A shorter text leaves 4 quads of the earlier 18, so old ones are not left at the end.
    Atlas().Layout("Best", quads);
    EXPECT_EQ(quads.data(), storage);
    EXPECT_EQ(quads.size(), 4u);
}

// Bytes that are not UTF-8, or characters the atlas lacks, and the text that draws the same.
struct Substitution {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::string bytes;
    std::string drawnAs;
};

// GoogleTest finds this through the type's namespace and prints the name in its messages instead
// of the raw bytes.
void PrintTo(const Substitution& substitution, std::ostream* out) {
    *out << substitution.name;
}

class FontAtlasSubstitution : public FontAtlasTest, public ::testing::WithParamInterface<Substitution> {};

// A sequence that starts well and then breaks off gives one question mark for the part read: e2 82
// before Z draws "?Z". A byte that cannot start or continue a character gives one of its own: in
// e0 80 af the 80 may not follow e0, so three are drawn. Decoding resumes at the byte that did not
// fit, which keeps the é after a lone c3.
TEST_P(FontAtlasSubstitution, DrawsAQuestionMarkForEachBadSequence) {
    // Exactly as long as the text, so that reading past its end is caught by the address sanitizer.
    const std::string& bytes = GetParam().bytes;
    const auto exact = std::make_unique<char[]>(bytes.size());
    std::memcpy(exact.get(), bytes.data(), bytes.size());
    const std::string_view text(exact.get(), bytes.size());
    ExpectSameQuads(Quads(text), Quads(GetParam().drawnAs));
    // The quads say nothing about the pen's place after the last glyph, so the width is compared
    // as well.
    EXPECT_FLOAT_EQ(Width(text), Width(GetParam().drawnAs));
}

// The letters after escapes are not hexadecimal digits, so that they do not join the escape.
INSTANTIATE_TEST_SUITE_P(FontAtlas, FontAtlasSubstitution,
                         ::testing::Values(Substitution{"ByteThatNeverStartsACharacter", "\xff", "?"},
                                           Substitution{"LoneContinuationByte", "A\x80Z", "A?Z"},
                                           Substitution{"TwoByteLetterCutShort", "\xc3", "?"},
                                           Substitution{"ThreeByteCharacterCutShort", "\xe2\x82Z", "?Z"},
                                           Substitution{"FourByteCharacterCutShort", "A\xf0\x9f\x98", "A?"},
                                           Substitution{"LetterInterruptedByAnother", "\xc3\xc3\xa9", "?é"},
                                           Substitution{"OverlongSlash", "\xc0\xaf", "??"},
                                           Substitution{"OverlongThreeBytes", "\xe0\x80\xaf", "???"},
                                           Substitution{"Surrogate", "\xed\xa0\x80", "???"},
                                           Substitution{"BeyondUnicode", "\xf4\x90\x80\x80", "????"},
                                           Substitution{"CharacterTheAtlasLacks", "1\xe2\x82\xacZ", "1?Z"},
                                           Substitution{"EmojiTheAtlasLacks", "\xf0\x9f\x98\x80", "?"},
                                           Substitution{"ControlCharacter", "A\tZ", "A?Z"}),
                         [](const auto& row) { return std::string(row.param.name); });

// A font file that cannot be used, by the bytes it holds; none means it is not there.
struct BrokenFont {
    const char* name;
    // How much of the real font to keep. When set, contents is ignored; zero gives an existing but
    // empty file, unlike no value with empty contents, which gives no file.
    std::optional<std::size_t> keptBytes;
    std::string contents;
};

void PrintTo(const BrokenFont& font, std::ostream* out) {
    *out << font.name;
}

// Does not derive from FontAtlasTest, as these tests need no loaded atlas.
class FontAtlasBrokenFile : public ::testing::TestWithParam<BrokenFont> {};

TEST_P(FontAtlasBrokenFile, FailsNamingTheFile) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "Typeface.ttf";
    std::vector<unsigned char> bytes(GetParam().contents.begin(), GetParam().contents.end());
    if (GetParam().keptBytes) {
        bytes = ReadBytes(kFontFile);
        // Ensures that resize shortens the data; on a smaller font it would pad it with zeros
        // instead.
        ASSERT_GT(bytes.size(), *GetParam().keptBytes);
        bytes.resize(*GetParam().keptBytes);
    }
    if (GetParam().keptBytes || !GetParam().contents.empty()) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load opens the file.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    try {
        FontAtlas::Load(file, kPixelHeight);
        // Records the failure and returns without throwing, so the handler below does not see it.
        // An exception of another type passes the handler and fails the test too.
        FAIL() << "loaded";
    } catch (const ContentError& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The reason after the colon is left open, as it differs from case to case.
        EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(FontAtlas, FontAtlasBrokenFile,
                         ::testing::Values(BrokenFont{"Missing", std::nullopt, ""},
                                           BrokenFont{"Empty", std::size_t{0}, ""},
                                           BrokenFont{"NotAFont", std::nullopt, "<html>Not found</html>\n"},
                                           BrokenFont{"OnlyTheHeader", std::size_t{12}, ""},
                                           BrokenFont{"CutShort", std::size_t{100000}, ""}),
                         [](const auto& row) { return std::string(row.param.name); });

class SpecialFontFile : public ::testing::TestWithParam<test::SpecialFileCase> {};

// Here the whole message is compared, not just its start, so a change to the wording of a problem
// must be made in the expected text too.
TEST_P(SpecialFontFile, FailsNamingTheFile) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "Typeface.ttf";
    test::MakeSpecialFile(GetParam().kind, file, kAssetFileLimit);
    try {
        FontAtlas::Load(file, kPixelHeight);
        FAIL() << "loaded";
    } catch (const ContentError& error) {
        EXPECT_EQ(std::string(error.what()), file.string() + ": " + GetParam().problem);
    }
}

INSTANTIATE_TEST_SUITE_P(FontAtlas, SpecialFontFile,
                         ::testing::ValuesIn(test::SpecialFileCases("is larger than 64 MiB")),
                         test::CaseName());

}  // namespace
}  // namespace octo
