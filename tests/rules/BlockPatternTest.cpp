/*
 * Tests the flips, rotations, random transforms, copying, text form and fault checks of
 * BlockPattern. Most cases sit in tables: a struct holds the input and expected result, a
 * parameterized test runs one row, and CaseName turns the row's name into the test name. Three
 * small hand-made patterns give exact cell lists, while the shapes loaded from the assets serve
 * for identities that need no listed answer. Random transforms are checked against a second
 * generator with the same seed, and parsing is checked through both its result and the captured
 * log.
 */
#include "rules/BlockPattern.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "rules/Patterns.h"

namespace octo {

// Internal linkage so that other test files may print patterns their own way.
static void PrintTo(const BlockPattern& pattern, std::ostream* out) {
    *out << '"' << pattern.ToString() << '"';
}

namespace {

using Transform = void (BlockPattern::*)();

// Names each case of a table after its name field.
struct CaseName {
    // The call is a template so that one functor serves each case struct here; the struct only
    // needs a name field.
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const {
        // googletest accepts only letters, digits and underscores here and needs each name to be
        // unique within its table, so a new row needs a fresh name without spaces or dashes.
        return test.param.name;
    }
};

// Fills the fields directly and checks nothing, which lets the fault tables build patterns that
// break the rules, such as a cell at (0, -1) or a colour of 9.
BlockPattern Make(Vector2Int size, std::vector<Vector2Int> cells, BlockColor color = BlockColor::NONE) {
    BlockPattern pattern;
    pattern.Size = size;
    pattern.coordinates = std::move(cells);
    pattern.color = color;
    return pattern;
}

// Takes the pattern by value and runs the member functions on that copy from first to last, so
// shared constants and shipped shapes stay as they were. The order of the list matters, since a
// flip and a quarter turn do not commute.
BlockPattern Applied(BlockPattern pattern, const std::vector<Transform>& transforms) {
    for (Transform transform : transforms) {
        (pattern.*transform)();
    }
    return pattern;
}

// The file is read on the first call and kept for later ones, so loading waits until a test asks
// for it. OCTO_ASSETS_DIR must be a string literal, because it is joined to the file name at
// compile time.
const std::vector<BlockPattern>& ShippedShapes() {
    static const std::vector<BlockPattern> shapes = Patterns::Load(OCTO_ASSETS_DIR "/patterns.json").patterns;
    return shapes;
}

// Cells deliberately not in reading order, so a transform that reorders the list is caught.
const BlockPattern kLineOf3 = Make({3, 1}, {{2, 0}, {1, 0}, {0, 0}}, BlockColor::Red);
// Flips and turns each give this corner a different cell list, so a test that uses it can tell one
// transform from another.
const BlockPattern kCornerOf3 = Make({2, 2}, {{0, 0}, {1, 0}, {0, 1}}, BlockColor::Pink);
// Width and height differ and the shape has no symmetry, so mixing up the two dimensions or
// turning the wrong way shows in the result.
const BlockPattern kLOf4 = Make({2, 3}, {{0, 0}, {1, 0}, {0, 1}, {0, 2}}, BlockColor::Blue);

// Pairs a transform with a readable name for failure messages, because a member function pointer
// says nothing useful when printed.
struct NamedTransform {
    const char* name;
    Transform apply;
    // True for the quarter turns, which exchange width and height: a 2 by 3 pattern becomes 3 by
    // 2. Flips and the half turn keep the size.
    bool swapsSize;
};

// The tests that loop over this table cover just what is listed, so a new transform needs a row
// here to be included in them.
constexpr std::array<NamedTransform, 5> kTransforms{{
    {"HorizontalFlip", &BlockPattern::HorizontalFlip, false},
    {"VerticalFlip", &BlockPattern::VerticalFlip, false},
    {"Rotate90", &BlockPattern::Rotate90, true},
    {"Rotate180", &BlockPattern::Rotate180, false},
    {"Rotate270", &BlockPattern::Rotate270, true},
}};

// ---- Fixed transforms against the table ----

struct TransformCase {
    const char* name;
    BlockPattern before;
    Transform apply;
    BlockPattern after;

    // googletest finds this friend through the type of its argument and prints the case name in
    // place of the struct's raw bytes.
    friend void PrintTo(const TransformCase& c, std::ostream* out) { *out << c.name; }
};

class FixedTransformTest : public testing::TestWithParam<TransformCase> {};

// The pattern is a copy of the parameter because the transform works in place.
TEST_P(FixedTransformTest, MovesEveryCellByTheTableAndKeepsOrderAndColour) {
    BlockPattern pattern = GetParam().before;
    (pattern.*GetParam().apply)();
    EXPECT_EQ(pattern, GetParam().after);
}

// For width W and height H, the rows follow these rules: a horizontal flip sends (x, y) to (W-1-x,
// y), a vertical flip to (x, H-1-y), Rotate90 to (y, W-1-x), Rotate180 to (W-1-x, H-1-y) and
// Rotate270 to (H-1-y, x). For example, Rotate90 moves cell (0, 2) of the 2 by 3 L to (2, 1) in a
// 3 by 2 pattern. Expected cells are listed in the order of the source cells, not sorted.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedTransformTest,
    testing::Values(TransformCase{"LineHorizontalFlip", kLineOf3, &BlockPattern::HorizontalFlip,
                                  Make({3, 1}, {{0, 0}, {1, 0}, {2, 0}}, BlockColor::Red)},
                    TransformCase{"LineVerticalFlip", kLineOf3, &BlockPattern::VerticalFlip, kLineOf3},
                    TransformCase{"LineRotate90", kLineOf3, &BlockPattern::Rotate90,
                                  Make({1, 3}, {{0, 0}, {0, 1}, {0, 2}}, BlockColor::Red)},
                    TransformCase{"LineRotate180", kLineOf3, &BlockPattern::Rotate180,
                                  Make({3, 1}, {{0, 0}, {1, 0}, {2, 0}}, BlockColor::Red)},
                    TransformCase{"LineRotate270", kLineOf3, &BlockPattern::Rotate270,
                                  Make({1, 3}, {{0, 2}, {0, 1}, {0, 0}}, BlockColor::Red)},
                    TransformCase{"CornerHorizontalFlip", kCornerOf3, &BlockPattern::HorizontalFlip,
                                  Make({2, 2}, {{1, 0}, {0, 0}, {1, 1}}, BlockColor::Pink)},
                    TransformCase{"CornerVerticalFlip", kCornerOf3, &BlockPattern::VerticalFlip,
                                  Make({2, 2}, {{0, 1}, {1, 1}, {0, 0}}, BlockColor::Pink)},
                    TransformCase{"CornerRotate90", kCornerOf3, &BlockPattern::Rotate90,
                                  Make({2, 2}, {{0, 1}, {0, 0}, {1, 1}}, BlockColor::Pink)},
                    TransformCase{"CornerRotate180", kCornerOf3, &BlockPattern::Rotate180,
                                  Make({2, 2}, {{1, 1}, {0, 1}, {1, 0}}, BlockColor::Pink)},
                    TransformCase{"CornerRotate270", kCornerOf3, &BlockPattern::Rotate270,
                                  Make({2, 2}, {{1, 0}, {1, 1}, {0, 0}}, BlockColor::Pink)},
                    TransformCase{"TallLHorizontalFlip", kLOf4, &BlockPattern::HorizontalFlip,
                                  Make({2, 3}, {{1, 0}, {0, 0}, {1, 1}, {1, 2}}, BlockColor::Blue)},
                    TransformCase{"TallLVerticalFlip", kLOf4, &BlockPattern::VerticalFlip,
                                  Make({2, 3}, {{0, 2}, {1, 2}, {0, 1}, {0, 0}}, BlockColor::Blue)},
                    TransformCase{"TallLRotate90", kLOf4, &BlockPattern::Rotate90,
                                  Make({3, 2}, {{0, 1}, {0, 0}, {1, 1}, {2, 1}}, BlockColor::Blue)},
                    TransformCase{"TallLRotate180", kLOf4, &BlockPattern::Rotate180,
                                  Make({2, 3}, {{1, 2}, {0, 2}, {1, 1}, {1, 0}}, BlockColor::Blue)},
                    TransformCase{"TallLRotate270", kLOf4, &BlockPattern::Rotate270,
                                  Make({3, 2}, {{2, 0}, {2, 1}, {1, 0}, {0, 0}}, BlockColor::Blue)}),
    CaseName());

// ---- Identities that hold on every shipped shape ----

struct IdentityCase {
    const char* name;
    // Run from left to right on the result of the step before; together they must amount to no
    // change.
    std::vector<Transform> transforms;

    friend void PrintTo(const IdentityCase& c, std::ostream* out) { *out << c.name; }
};

class RestoringSequenceTest : public testing::TestWithParam<IdentityCase> {};

TEST_P(RestoringSequenceTest, RestoresEveryShippedShape) {
    for (const BlockPattern& shape : ShippedShapes()) {
        EXPECT_EQ(Applied(shape, GetParam().transforms), shape);
    }
}

// Undoing a quarter turn depends on the size having been swapped. Rotate90 takes (0, 2) of the 2
// by 3 L to (2, 1) with a new height of 2, and Rotate270 then gives (2-1-1, 2), which is (0, 2)
// again. With the old height of 3 the x would come out as 1.
INSTANTIATE_TEST_SUITE_P(
    Inverses, RestoringSequenceTest,
    testing::Values(
        IdentityCase{"Rotate90FourTimes",
                     {&BlockPattern::Rotate90, &BlockPattern::Rotate90, &BlockPattern::Rotate90,
                      &BlockPattern::Rotate90}},
        IdentityCase{"Rotate180Twice", {&BlockPattern::Rotate180, &BlockPattern::Rotate180}},
        IdentityCase{"Rotate270FourTimes",
                     {&BlockPattern::Rotate270, &BlockPattern::Rotate270, &BlockPattern::Rotate270,
                      &BlockPattern::Rotate270}},
        IdentityCase{"HorizontalFlipTwice", {&BlockPattern::HorizontalFlip, &BlockPattern::HorizontalFlip}},
        IdentityCase{"VerticalFlipTwice", {&BlockPattern::VerticalFlip, &BlockPattern::VerticalFlip}},
        IdentityCase{"Rotate90ThenRotate270", {&BlockPattern::Rotate90, &BlockPattern::Rotate270}},
        IdentityCase{"Rotate270ThenRotate90", {&BlockPattern::Rotate270, &BlockPattern::Rotate90}}),
    CaseName());

// The horizontal flip mirrors x and the half turn mirrors both axes, so x is restored and only y
// stays mirrored. In the 2 by 3 L, (0, 0) goes to (1, 0) and then to (0, 2), just as the vertical
// flip sends it.
TEST(BlockPatternTransformTest, VerticalFlipIsHorizontalFlipThenRotate180) {
    for (const BlockPattern& shape : ShippedShapes()) {
        EXPECT_EQ(Applied(shape, {&BlockPattern::VerticalFlip}),
                  Applied(shape, {&BlockPattern::HorizontalFlip, &BlockPattern::Rotate180}));
    }
}

TEST(BlockPatternTransformTest, EveryTransformKeepsTheSizeTheTightBoundingBox) {
    for (const NamedTransform& transform : kTransforms) {
        // Adds the transform's name to failures inside this loop, which would otherwise show only
        // the shape.
        SCOPED_TRACE(transform.name);
        for (const BlockPattern& shape : ShippedShapes()) {
            BlockPattern moved = Applied(shape, {transform.apply});
            Vector2Int expectedSize =
                transform.swapsSize ? Vector2Int{shape.Size.y, shape.Size.x} : shape.Size;
            EXPECT_EQ(moved.Size, expectedSize) << shape.ToString();
            EXPECT_EQ(moved.coordinates.size(), shape.coordinates.size()) << shape.ToString();
            EXPECT_EQ(moved.FindDrawableFault(), std::nullopt) << shape.ToString();
        }
    }
}

// ---- Random transforms ----

// What each value of the generator's draw must do, in draw order.
struct RandomTransformCase {
    const char* name;
    int (BlockPattern::*apply)(Random&);
    // Indexed by the drawn number, so the length of the list also sets the range the twin draws
    // from. An empty entry means that the pattern is left unchanged.
    std::vector<std::optional<Transform>> outcomes;

    friend void PrintTo(const RandomTransformCase& c, std::ostream* out) { *out << c.name; }
};

class RandomTransformTest : public testing::TestWithParam<RandomTransformCase> {};

// A generator twin with the same seed tells which value the pattern drew; afterwards both must be at the
// same point of their sequence, so exactly one number was drawn, and that number is the one returned.
TEST_P(RandomTransformTest, DrawsOneNumberAndAppliesItsTransformUniformly) {
    const RandomTransformCase& param = GetParam();
    const int outcomeCount = static_cast<int>(param.outcomes.size());
    constexpr int kRuns = 4000;
    std::vector<int> seen(param.outcomes.size(), 0);
    // Each seed contributes one draw, so the counts measure the spread over 4000 fresh generators,
    // not along one sequence. The seeds are fixed, so a run can be repeated exactly.
    for (int seed = 0; seed < kRuns; ++seed) {
        Random random(static_cast<std::uint64_t>(seed));
        Random twin(static_cast<std::uint64_t>(seed));
        BlockPattern pattern = kCornerOf3;
        const int returned = (pattern.*param.apply)(random);
        // The upper bound has to be exclusive, since the result is used as an index into outcomes.
        // The range must match the one the pattern uses, or the twins would disagree.
        int drawn = twin.Range(0, outcomeCount);
        ASSERT_EQ(returned, drawn) << "seed " << seed;
        const std::optional<Transform>& outcome = param.outcomes[drawn];
        // ASSERT stops at the first bad seed instead of reporting thousands of failures with the
        // same cause.
        ASSERT_EQ(pattern, outcome ? Applied(kCornerOf3, {*outcome}) : kCornerOf3) << "seed " << seed;
        // The range is wide so that two generators at different points are very unlikely to agree
        // by chance.
        ASSERT_EQ(random.Range(0, 1 << 30), twin.Range(0, 1 << 30)) << "seed " << seed;
        ++seen[drawn];
    }
    for (int count : seen) {
        // With three outcomes the expected share is 0.333, so each count must lie from 1174 to
        // 1493; with four it is 0.25, so from 840 to 1160.
        EXPECT_NEAR(static_cast<double>(count) / kRuns, 1.0 / outcomeCount, 0.04);
    }
}

// The order of the entries is part of what is tested. Draw 0 changes nothing, and for rotations
// the draw is the number of quarter turns, so draw 3 is Rotate270. Moving an entry would make the
// draws and the expected patterns disagree.
INSTANTIATE_TEST_SUITE_P(Draws, RandomTransformTest,
                         testing::Values(RandomTransformCase{"RandomFlip",
                                                             &BlockPattern::RandomFlip,
                                                             {std::nullopt, &BlockPattern::HorizontalFlip,
                                                              &BlockPattern::VerticalFlip}},
                                         RandomTransformCase{
                                             "RandomRotation",
                                             &BlockPattern::RandomRotation,
                                             {std::nullopt, &BlockPattern::Rotate90, &BlockPattern::Rotate180,
                                              &BlockPattern::Rotate270}}),
                         CaseName());

// The L has eight distinct orientations. Three flip outcomes and four rotations make twelve pairs,
// but some coincide, because a vertical flip equals a horizontal flip followed by a half turn.
TEST(BlockPatternRandomTest, RandomFlipAndRotationIsAFlipThenARotationFromTheSameGenerator) {
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        Random random(seed);
        Random twin(seed);
        BlockPattern combined = kLOf4;
        combined.RandomFlipAndRotation(random);
        BlockPattern stepwise = kLOf4;
        // The flip has to come first, both because it takes the first draw and because the order
        // changes the result: a horizontal flip then Rotate90 leaves the L's cell (0, 0) at (0,
        // 0), while the reverse order puts it at (2, 1).
        stepwise.RandomFlip(twin);
        stepwise.RandomRotation(twin);
        ASSERT_EQ(combined, stepwise) << "seed " << seed;
        // Equal next numbers show that the combined call uses up as much of the sequence as the
        // two separate calls do.
        ASSERT_EQ(random.Range(0, 1 << 30), twin.Range(0, 1 << 30)) << "seed " << seed;
    }
}

// Records 50 successive orientations of the L. Each step starts from the result of the one before,
// so a single differing draw can carry over into later entries. The generator is local, so two
// calls share no state.
std::vector<BlockPattern> DrawSequence(std::uint64_t seed) {
    Random random(seed);
    BlockPattern pattern = kLOf4;
    std::vector<BlockPattern> states;
    for (int i = 0; i < 50; ++i) {
        pattern.RandomFlipAndRotation(random);
        states.push_back(pattern);
    }
    return states;
}

TEST(BlockPatternRandomTest, TheSameSeedRepeatsTheSameOrientations) {
    EXPECT_EQ(DrawSequence(7), DrawSequence(7));
    // Without this line, a generator that ignored its seed would pass the test.
    EXPECT_NE(DrawSequence(7), DrawSequence(8));
}

// ---- Copies ----

TEST(BlockPatternCopyTest, ACopyChangesIndependentlyOfItsSource) {
    BlockPattern source = kLOf4;
    BlockPattern copy(source);
    copy.HorizontalFlip();
    // The flipped list already ends with (1, 2), so the expected copy below holds that cell twice.
    // Adding to the list directly involves no duplicate check.
    copy.coordinates.push_back({1, 2});
    copy.color = BlockColor::Gray;
    EXPECT_EQ(source, kLOf4);

    // Now the source changes instead, which shows that independence holds in both directions.
    source.Rotate90();
    EXPECT_EQ(copy, Make({2, 3}, {{1, 0}, {0, 0}, {1, 1}, {1, 2}, {1, 2}}, BlockColor::Gray));
}

// ---- Text form ----

TEST(BlockPatternTextTest, ToStringWritesCountCellsSizeAndColour) {
    // The fields are the cell count, then x and y for each cell, then width, height and the
    // colour's number. Four cells therefore give 1 + 8 + 3 = 12 fields, ending here in size 2, 2
    // and colour 5.
    EXPECT_EQ(Make({2, 2}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, BlockColor::Purple).ToString(),
              "4,0,0,1,0,0,1,1,1,2,2,5");
    // A default pattern has no cells, a size of 1 by 1 and colour 0.
    EXPECT_EQ(BlockPattern().ToString(), "0,1,1,0");
    // Cells are written in list order, so (2, 0) comes first here, and reading the text back can
    // restore the same order.
    EXPECT_EQ(kLineOf3.ToString(), "3,2,0,1,0,0,0,3,1,1");
}

TEST(BlockPatternTextTest, ParseReadsBackEveryShippedShapeInEveryOrientationAndColour) {
    LogCapture capture;
    for (const BlockPattern& shape : ShippedShapes()) {
        // The untouched shape joins the five transformed ones, and each of these six is tried in
        // nine colours, 0 to 8, which makes 54 round trips for each shape.
        std::vector<BlockPattern> orientations{shape};
        for (const NamedTransform& transform : kTransforms) {
            orientations.push_back(Applied(shape, {transform.apply}));
        }
        // Taken by value because the inner loop overwrites the colour.
        for (BlockPattern pattern : orientations) {
            for (std::int32_t color = 0; color <= static_cast<std::int32_t>(BlockColor::Gray); ++color) {
                pattern.color = static_cast<BlockColor>(color);
                // Colour 0 is included even for shapes with cells: Parse accepts such a piece,
                // while FindStoredFault refuses it.
                EXPECT_EQ(BlockPattern::Parse(pattern.ToString()), pattern);
            }
        }
    }
    EXPECT_FALSE(capture.Contains(LogLevel::Error, ""));
}

TEST(BlockPatternTextTest, ParseLogsTheTextBeforeAnythingElse) {
    LogCapture capture;
    BlockPattern::Parse("1,0,0,1,1,3");
    BlockPattern::Parse("1,0,0,1,1,x");
    // Stops the test before the indexing below could run past the end of the captured lines.
    ASSERT_GE(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.Lines()[0].text, "1,0,0,1,1,3");
    // The second text must be the very next line, so the first, valid text may log nothing beyond
    // itself. The complaint about the field x can only come after this line.
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Info);
    EXPECT_EQ(capture.Lines()[1].text, "1,0,0,1,1,x");
}

struct ParseCase {
    const char* name;
    const char* text;
    BlockPattern expected;

    friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }
};

class ParseValidTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseValidTest, GivesThePattern) {
    LogCapture capture;
    // Parse returns an optional, and an empty one does not equal any pattern, so a refused text
    // fails here as well.
    EXPECT_EQ(BlockPattern::Parse(GetParam().text), GetParam().expected);
    EXPECT_FALSE(capture.Contains(LogLevel::Error, ""));
}

// A count of zero or less means that no cells follow: in "-2,3,2,4" the size 3 by 2 comes straight
// after the count, then colour 4. Fields past the colour are not read, so junk there is harmless.
// A single character gives the default pattern even when it is not a number, as "x" shows.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseValidTest,
    testing::Values(ParseCase{"Empty", "", BlockPattern()}, ParseCase{"EmptySlot", "0", BlockPattern()},
                    ParseCase{"OneLetter", "x", BlockPattern()}, ParseCase{"OneComma", ",", BlockPattern()},
                    ParseCase{"PurpleSquare", "4,0,0,1,0,0,1,1,1,2,2,5",
                              Make({2, 2}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, BlockColor::Purple)},
                    ParseCase{"Gray", "1,0,0,1,1,8", Make({1, 1}, {{0, 0}}, BlockColor::Gray)},
                    ParseCase{"FieldsAfterTheColourIgnored", "2,1,0,0,0,2,1,3,9,junk,,",
                              Make({2, 1}, {{1, 0}, {0, 0}}, BlockColor::Blue)},
                    ParseCase{"NegativeCountIsNoCubes", "-2,3,2,4", Make({3, 2}, {}, BlockColor::Green)},
                    ParseCase{"NoCubesWithASize", "0,2,1,0", Make({2, 1}, {})},
                    ParseCase{"LeadingZeros", "01,00,0,1,01,007", Make({1, 1}, {{0, 0}}, BlockColor::Pink)}),
    CaseName());

struct FailingParseCase {
    const char* name;
    const char* text;
    const char* reason;  // a fragment of the logged error

    friend void PrintTo(const FailingParseCase& c, std::ostream* out) { *out << c.name; }
};

class ParseInvalidTest : public testing::TestWithParam<FailingParseCase> {};

// The logged error must contain both the reason and the full input text, so a bad entry can be
// found from the log alone.
TEST_P(ParseInvalidTest, GivesNothingAndLogsWhy) {
    LogCapture capture;
    EXPECT_FALSE(BlockPattern::Parse(GetParam().text).has_value());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, GetParam().reason));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, GetParam().text));
}

// Field numbers in the messages count from zero. "3,0,0,1,0,3,1,2" promises three cells and so
// needs ten fields, but it has eight, numbered 0 to 7, and therefore ends before field 8. Numbers
// must fill their field completely and fit in 32 bits, which rules out spaces, fractions and
// trailing letters. Coordinates run from 0 to one less than the size, so x = 1 fails at width 1.
// The size is checked even when there are no cells.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseInvalidTest,
    testing::Values(
        FailingParseCase{"LetterCount", "a,0,0,1,1,0", "\"a\" is not"},
        FailingParseCase{"EmptyField", "1,,0,1,1,0", "\"\" is not"},
        FailingParseCase{"OnlyCommas", ",,", "\"\" is not"},
        FailingParseCase{"TrailingJunk", "1,0,0,1,1,3x", "\"3x\" is not"},
        FailingParseCase{"Space", "1, 0,0,1,1,0", "\" 0\" is not"},
        FailingParseCase{"Fraction", "1,0,0,1.5,1,0", "\"1.5\" is not"},
        FailingParseCase{"AboveInt32", "1,0,0,1,1,2147483648", "\"2147483648\" is not"},
        FailingParseCase{"BelowInt32", "-2147483649,1,1,0", "\"-2147483649\" is not"},
        FailingParseCase{"FewerCellsThanCounted", "3,0,0,1,0,3,1,2", "ends before field 8"},
        FailingParseCase{"HugeCount", "2147483647,0,0", "ends before field 3"},
        FailingParseCase{"NoColour", "1,0,0,1,1", "ends before field 5"},
        FailingParseCase{"CountOnly", "12", "ends before field 1"},
        FailingParseCase{"XBeyondWidth", "1,1,0,1,1,0", "cell (1, 0) lies outside its size (1, 1)"},
        FailingParseCase{"NegativeX", "1,-1,0,1,1,0", "cell (-1, 0) lies outside"},
        FailingParseCase{"YBeyondHeight", "2,0,0,0,2,1,2,0", "cell (0, 2) lies outside its size (1, 2)"},
        FailingParseCase{"NegativeY", "1,0,-1,1,1,0", "cell (0, -1) lies outside"},
        FailingParseCase{"DuplicateCell", "3,0,0,1,0,0,0,2,1,0", "cell (0, 0) is given twice"},
        FailingParseCase{"Colour9", "1,0,0,1,1,9", "colour 9"},
        FailingParseCase{"ColourMinus1", "1,0,0,1,1,-1", "colour -1"},
        FailingParseCase{"ZeroSizeWithoutCubes", "0,0,1,0", "size (0, 1)"},
        FailingParseCase{"NegativeSizeWithoutCubes", "-1,1,-3,0", "size (1, -3)"}),
    CaseName());

struct StoredFaultCase {
    const char* name;
    BlockPattern pattern;
    // Cells are judged against this board as well as by their own colour and duplicates, so the
    // same piece can pass on one board and fail on another.
    Vector2Int boardSize;
    const char* fault;  // a fragment of the reason; nothing when the piece can be put back

    friend void PrintTo(const StoredFaultCase& c, std::ostream* out) { *out << c.name; }
};

class StoredFaultTest : public testing::TestWithParam<StoredFaultCase> {};

TEST_P(StoredFaultTest, NamesWhatKeepsASavedPieceOutOfTheTray) {
    const StoredFaultCase& c = GetParam();
    std::optional<std::string> fault = c.pattern.FindStoredFault(c.boardSize);
    // Null must be handled apart, because it means that no fault is expected and cannot be passed
    // to find as a fragment.
    if (c.fault == nullptr) {
        EXPECT_EQ(fault, std::nullopt);
    } else {
        // ASSERT ends the test when there is no text, so the lines below do not dereference an
        // empty optional.
        ASSERT_TRUE(fault.has_value());
        EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    }
}

// On an 8 by 8 board the last column is 7, so x = 8 fails there yet passes on the 10 by 6 board,
// where y = 6 fails instead. Those two boards together catch a mix-up of width and height. Cells
// need not touch, as the piece with (0, 0) and (7, 7) shows. An empty slot may have colour 0, but
// a piece with cells may not. The cell at 2000000000 still fits in 32 bits, so it is refused for
// its position, not as an unreadable number.
INSTANTIATE_TEST_SUITE_P(
    Pieces, StoredFaultTest,
    testing::Values(
        StoredFaultCase{"AnEmptySlot", BlockPattern(), {8, 8}, nullptr},
        StoredFaultCase{"ALine", kLineOf3, {8, 8}, nullptr},
        StoredFaultCase{
            "CornersOfTheWholeBoard", Make({8, 8}, {{0, 0}, {7, 7}}, BlockColor::Gray), {8, 8}, nullptr},
        StoredFaultCase{"CubesWithoutAColour", Make({1, 1}, {{0, 0}}), {8, 8}, "no colour (colour 0)"},
        StoredFaultCase{"XAtTheBoardsWidth",
                        Make({9, 1}, {{0, 0}, {8, 0}}, BlockColor::Red),
                        {8, 8},
                        "cell (8, 0) lies outside the board's size (8, 8)"},
        StoredFaultCase{
            "XWithinAWiderBoard", Make({9, 1}, {{0, 0}, {8, 0}}, BlockColor::Red), {10, 6}, nullptr},
        StoredFaultCase{"YAtTheHeightOfAWideBoard",
                        Make({1, 7}, {{0, 0}, {0, 6}}, BlockColor::Red),
                        {10, 6},
                        "cell (0, 6) lies outside the board's size (10, 6)"},
        StoredFaultCase{
            "NegativeY", Make({1, 1}, {{0, -1}}, BlockColor::Red), {8, 8}, "cell (0, -1) lies outside"},
        StoredFaultCase{"CubesTwoBillionApart",
                        Make({2000000001, 1}, {{0, 0}, {2000000000, 0}}, BlockColor::Blue),
                        {8, 8},
                        "cell (2000000000, 0) lies outside the board's size"},
        StoredFaultCase{"ACubeGivenTwice",
                        Make({2, 1}, {{0, 0}, {1, 0}, {0, 0}}, BlockColor::Red),
                        {8, 8},
                        "cell (0, 0) is given twice"},
        StoredFaultCase{
            "AColourBeyondGray", Make({1, 1}, {{0, 0}}, static_cast<BlockColor>(9)), {8, 8}, "colour 9"}),
    CaseName());

}  // namespace
}  // namespace octo
