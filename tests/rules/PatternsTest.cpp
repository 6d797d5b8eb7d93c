/*
 * Tests the loading of shapes, colours and marks from JSON, both for the shipped patterns.json and
 * for files written by the tests. The tests of the shipped content share one load made before the
 * first of them. The others mostly start from ValidDocument, change an entry, write the result to
 * a temporary file named after the running test and load it. A refused file must throw a
 * ContentError whose message names the fault, and the case tables hold the text to look for.
 */
#include "rules/Patterns.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <ranges>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Content.h"

namespace octo {
namespace {

using nlohmann::json;

// Names each case of a table after its name field.
struct CaseName {
    // A template, so that one functor serves each table whose cases have a name field. GoogleTest
    // accepts only letters, digits and underscores here, and no name twice in a table, so the name
    // fields must keep to that.
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const {
        return test.param.name;
    }
};

// The macro must expand to a string literal, as it is joined to the file name by placing the two
// side by side.
const std::filesystem::path kShippedFile = OCTO_ASSETS_DIR "/patterns.json";

// ---- The shipped content ----

class ShippedPatternsTest : public testing::Test {
protected:
    // Runs once, before the first test of the suite. The tests only read the result, so their
    // order does not matter.
    static void SetUpTestSuite() { shipped = Patterns::Load(kShippedFile); }
    static inline Patterns shipped;
};

TEST_F(ShippedPatternsTest, HoldsEnoughShapesAndOneColourPerBlockColour) {
    EXPECT_GE(shipped.patterns.size(), 20u);
    EXPECT_EQ(shipped.colors.size(), 8u);
}

TEST_F(ShippedPatternsTest, EveryShapeIsDrawable) {
    for (std::size_t i = 0; i < shipped.patterns.size(); ++i) {
        // Comparing with nullopt, instead of only asking whether there is a fault, lets a failure
        // print the fault next to the index of the shape.
        EXPECT_EQ(shipped.patterns[i].FindDrawableFault(), std::nullopt) << "patterns[" << i << "]";
    }
}

std::size_t CubeCount(const BlockPattern& pattern) {
    return pattern.coordinates.size();
}

// A game opens on the first six shapes only; none of them may be harder than what widening adds later.
TEST_F(ShippedPatternsTest, TheOpeningShapesAreTheSmallest) {
    // Must stop the test when the list is short: taking a span past the end of the vector is
    // undefined. The later shapes are places 6 to 11, those the widened draw adds; shapes after
    // the twelfth are not compared.
    ASSERT_GE(shipped.patterns.size(), Patterns::WidestPatternCount);
    auto opening = std::span(shipped.patterns).first(6);
    auto later = std::span(shipped.patterns).subspan(6, Patterns::WidestPatternCount - 6);
    std::size_t largestOpening = std::ranges::max(opening | std::views::transform(CubeCount));
    std::size_t smallestLater = std::ranges::min(later | std::views::transform(CubeCount));
    EXPECT_LE(largestOpening, 4u);
    // Equal sizes are allowed, so an opening shape of four cubes may stand beside a later one of
    // four.
    EXPECT_LE(largestOpening, smallestLater);
}

// The cells of a shape as a set, so that orientations compare whatever the cell order. Transforms keep
// the box tight, so equal shapes give equal sets.
std::set<std::pair<int, int>> CellSet(const BlockPattern& pattern) {
    std::set<std::pair<int, int>> cells;
    for (Vector2Int cell : pattern.coordinates) {
        cells.insert({cell.x, cell.y});
    }
    return cells;
}

// Collects the four quarter turns of a shape and the four of its mirror image. Four turns bring
// the shape back to where it began, so the flip starts from the original. The set drops repeats: a
// domino gives two entries, lying and standing, and a single cube gives one. The pattern is taken
// by value because turning and flipping change it in place.
std::set<std::set<std::pair<int, int>>> Orientations(BlockPattern pattern) {
    std::set<std::set<std::pair<int, int>>> all;
    for (int flip = 0; flip < 2; ++flip) {
        for (int turn = 0; turn < 4; ++turn) {
            all.insert(CellSet(pattern));
            pattern.Rotate90();
        }
        pattern.HorizontalFlip();
    }
    return all;
}

// Pieces are flipped and turned at random, so a shape that is another's flip or turn only skews the odds.
TEST_F(ShippedPatternsTest, NoShapeIsAFlipOrTurnOfAnother) {
    for (std::size_t i = 0; i < shipped.patterns.size(); ++i) {
        // Each pair is compared once. That is enough, because if one shape can be turned or
        // flipped into another, the reverse holds too.
        for (std::size_t j = i + 1; j < shipped.patterns.size(); ++j) {
            EXPECT_FALSE(Orientations(shipped.patterns[i]).contains(CellSet(shipped.patterns[j])))
                << "patterns[" << i << "] and patterns[" << j << "]";
        }
    }
}

TEST_F(ShippedPatternsTest, ColoursAreOpaqueAndDistinct) {
    for (std::size_t i = 0; i < shipped.colors.size(); ++i) {
        EXPECT_EQ(shipped.colors[i].a, 255) << "colors[" << i << "]";
        // Only exact equality counts, so two close shades pass. With alpha at 255 throughout, a
        // difference has to lie in red, green or blue.
        for (std::size_t j = i + 1; j < shipped.colors.size(); ++j) {
            EXPECT_NE(shipped.colors[i], shipped.colors[j]) << "colors[" << i << "] and colors[" << j << "]";
        }
    }
}

// ---- Reading a written file ----

class PatternsFileTest : public testing::Test {
protected:
    // Works only while a test is running, TearDown included, since GoogleTest has no current test
    // otherwise. The process id keeps test programs running side by side off each other's files.
    std::filesystem::path FilePath() const {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        // Parameterised tests have slashes in their names, as in "Files/BrokenPatternsFileTest",
        // which a path would take for directories.
        std::ranges::replace(name, '/', '-');
        return std::filesystem::path(testing::TempDir()) /
               ("octoblock-" + std::to_string(getpid()) + "-" + name + ".json");
    }

    std::filesystem::path Write(const std::string& text) const {
        std::filesystem::path file = FilePath();
        // The stream is a temporary that ends with this statement, so the text is flushed and the
        // file closed before a caller loads it.
        std::ofstream(file) << text;
        return file;
    }

    // Works out the same path again, so no test has to remember it. Removing a file that was never
    // written is no error, which the missing file case relies on.
    void TearDown() override { std::filesystem::remove(FilePath()); }
};

// A document that Load accepts, for a test to change in one place. It holds twelve shapes, so
// erasing a single one already gives a refused length; they are all the same cube, as repeated
// shapes are no fault to the loader.
json ValidDocument() {
    json shapes = json::array();
    for (std::size_t i = 0; i < Patterns::WidestPatternCount; ++i) {
        shapes.push_back(json::parse(R"({"size": [1, 1], "cells": [[0, 0]]})"));
    }
    json colors = json::array();
    for (std::size_t i = 0; i < Patterns::ColorCount; ++i) {
        // One digit is added to five, giving "#102030" to "#102037" for the eight colours. A count
        // above ten would make the text too long to be a colour.
        colors.push_back("#10203" + std::to_string(i));
    }
    // Seven marks against eight colours is the accepted number; erasing one is among the broken
    // cases.
    const json marks = {"dot", "ring", "bar", "cross", "triangle", "diamond", "two dots"};
    // The JSON library reads a braced list as an object when each element is a pair that starts
    // with a string, and as an array otherwise. So these pairs become keys and values, while the
    // marks above stay an array.
    return json{
        {"patterns", shapes}, {"colors", colors}, {"colorBlind", {{"colors", colors}, {"marks", marks}}}};
}

TEST_F(PatternsFileTest, ReadsShapesInOrderAndColoursWithOrWithoutAlpha) {
    json document = ValidDocument();
    // The extra "name" key must not stop the load. The cells are listed out of order and must stay
    // so, since a piece is anchored on its first cube. They need not form one connected piece
    // either: (0, 0) and (1, 1) touch only at a corner.
    document["patterns"][1] =
        json::parse(R"({"name": "label", "size": [2, 3], "cells": [[1, 2], [0, 0], [1, 1]]})");
    // Six digits leave alpha at 255, while eight give it last: "#9e9E9e80" reads as 0x9E three
    // times and alpha 0x80. Large and small letters mix freely.
    document["colors"][0] = "#E53935";
    document["colors"][7] = "#9e9E9e80";

    Patterns loaded = Patterns::Load(Write(document.dump()));

    ASSERT_EQ(loaded.patterns.size(), Patterns::WidestPatternCount);
    const BlockPattern& shape = loaded.patterns[1];
    EXPECT_EQ(shape.Size, (Vector2Int{2, 3}));
    EXPECT_EQ(shape.coordinates, (std::vector<Vector2Int>{{1, 2}, {0, 0}, {1, 1}}));
    // The file gives a shape no colour, so it is loaded with NONE.
    EXPECT_EQ(shape.color, BlockColor::NONE);
    ASSERT_EQ(loaded.colors.size(), Patterns::ColorCount);
    EXPECT_EQ(loaded.colors[0], (Color32{0xE5, 0x39, 0x35, 0xFF}));
    EXPECT_EQ(loaded.colors[7], (Color32{0x9E, 0x9E, 0x9E, 0x80}));
}

TEST_F(PatternsFileTest, ReadsTheColourBlindPaletteAndEachColoursMarkInOrder) {
    json document = ValidDocument();
    document["colorBlind"]["colors"][2] = "#0072B2";
    // Shuffled against the order in ValidDocument, so a loader that returned the marks in a fixed
    // order would fail.
    document["colorBlind"]["marks"] = {"two dots", "cross", "dot", "diamond", "ring", "bar", "triangle"};

    Patterns loaded = Patterns::Load(Write(document.dump()));

    ASSERT_EQ(loaded.colorBlindColors.size(), Patterns::ColorCount);
    EXPECT_EQ(loaded.colorBlindColors[2], (Color32{0x00, 0x72, 0xB2, 0xFF}));
    EXPECT_EQ(loaded.marks,
              (std::vector<SurfaceMark>{SurfaceMark::TwoDots, SurfaceMark::Cross, SurfaceMark::Dot,
                                        SurfaceMark::Diamond, SurfaceMark::Ring, SurfaceMark::Bar,
                                        SurfaceMark::Triangle}));
}

// A straight shape of `length` cubes, lying along x or standing along y.
json Line(int length, bool lying) {
    json cells = json::array();
    for (int i = 0; i < length; ++i) {
        cells.push_back(lying ? json::array({i, 0}) : json::array({0, i}));
    }
    return {{"size", lying ? json::array({length, 1}) : json::array({1, length})}, {"cells", cells}};
}

// A block of cubes filling its whole size.
json Block(int width, int height) {
    json cells = json::array();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            cells.push_back(json::array({x, y}));
        }
    }
    return {{"size", json::array({width, height})}, {"cells", cells}};
}

// The largest shapes the list takes are kept, lying or standing: a line of 5 and a block of 5 by 3.
TEST_F(PatternsFileTest, KeepsShapesAsLargeAsFiveByThree) {
    json document = ValidDocument();
    // The limit of 5 by 3 holds either way round, so 3 by 5 is kept as well. The shapes just past
    // it, a line of 6 and a block of 4 by 4, are among the broken files below.
    document["patterns"][1] = Line(5, false);
    document["patterns"][2] = Block(5, 3);
    document["patterns"][3] = Block(3, 5);

    const Patterns loaded = Patterns::Load(Write(document.dump()));

    EXPECT_EQ(loaded.patterns[1].Size, (Vector2Int{1, 5}));
    EXPECT_EQ(loaded.patterns[2].coordinates.size(), 15u);
    EXPECT_EQ(loaded.patterns[3].Size, (Vector2Int{3, 5}));
}

// The contents come from a function called inside the test, so listing the cases builds no
// document; each is made when its case runs.
struct BrokenFileCase {
    const char* name;
    // The file's text; nothing when the file is not there at all.
    std::function<std::optional<std::string>()> contents;
    std::vector<std::string> fragments;  // what the message must name besides the file

    friend void PrintTo(const BrokenFileCase& c, std::ostream* out) { *out << c.name; }
};

// Gives a function that builds a new valid document, applies the change and returns its text, so
// no case sees the change of another. The change is captured by value because the returned
// function outlives this call.
std::function<std::optional<std::string>()> Changed(std::function<void(json&)> change) {
    return [change] {
        json document = ValidDocument();
        change(document);
        return std::optional<std::string>(document.dump());
    };
}

// For contents that cannot be reached by changing a valid document, such as broken syntax or a top
// level that is no object. Its optional is always filled, even for an empty text, which keeps an
// empty file apart from a missing one.
std::function<std::optional<std::string>()> Text(std::string text) {
    return [text] { return std::optional<std::string>(text); };
}

// Adds only the parameter interface: PatternsFileTest is a testing::Test already, and
// TestWithParam would bring in a second one.
class BrokenPatternsFileTest : public PatternsFileTest, public testing::WithParamInterface<BrokenFileCase> {};

TEST_P(BrokenPatternsFileTest, ThrowsContentErrorNamingTheFileAndTheEntry) {
    std::optional<std::string> contents = GetParam().contents();
    // Without contents nothing is written and the path is used as it is, so Load meets a file that
    // does not exist.
    std::filesystem::path file = contents ? Write(*contents) : FilePath();
    // Caught by hand because the message is needed afterwards. An exception of another type is not
    // caught here, and GoogleTest reports it as a failure.
    try {
        Patterns::Load(file);
        FAIL() << "loaded without complaint";
    } catch (const ContentError& error) {
        std::string message = error.what();
        // Searching backwards from position 0 can match only at the very start, so the message has
        // to begin with the path and a colon.
        EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
        for (const std::string& fragment : GetParam().fragments) {
            EXPECT_NE(message.find(fragment), std::string::npos) << message << "\n  lacks: " << fragment;
        }
    }
}

// Most cases break place 3 or 2 instead of 0, so an index in the message cannot be right by
// chance. Places count from 0 at each level: a bad first number in the first cell of the fourth
// shape is patterns[3].cells[0][0]. In CellBeyondInt32 the number is 2 to the power of 32, which
// would turn into a valid 0 if it were cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenPatternsFileTest,
    testing::Values(
        BrokenFileCase{"MissingFile", [] { return std::optional<std::string>(); }, {"cannot be opened"}},
        BrokenFileCase{
            "InvalidJson", Text("{\"patterns\": [\n  {\"size\": [1, 1],,}"), {"not valid JSON", "line 2"}},
        BrokenFileCase{"EmptyFile", Text(""), {"not valid JSON"}},
        BrokenFileCase{"TopLevelNotAnObject", Text("[1, 2]"), {"expected an object"}},
        BrokenFileCase{"NoPatterns", Changed([](json& d) { d.erase("patterns"); }), {"patterns: is missing"}},
        BrokenFileCase{"PatternsNotAnArray",
                       Changed([](json& d) { d["patterns"] = "square"; }),
                       {"patterns: expected an array"}},
        BrokenFileCase{"ShapeNotAnObject",
                       Changed([](json& d) { d["patterns"][3] = 5; }),
                       {"patterns[3]: expected an object"}},
        BrokenFileCase{"NoSize",
                       Changed([](json& d) { d["patterns"][3].erase("size"); }),
                       {"patterns[3].size: is missing"}},
        BrokenFileCase{"SizeNotAPair",
                       Changed([](json& d) { d["patterns"][3]["size"] = json::parse("[1]"); }),
                       {"patterns[3].size: expected a pair"}},
        BrokenFileCase{"CellNotAnInteger",
                       Changed([](json& d) { d["patterns"][3]["cells"] = json::parse("[[0.5, 0]]"); }),
                       {"patterns[3].cells[0][0]: expected a 32-bit integer"}},
        BrokenFileCase{"CellBeyondInt32",
                       Changed([](json& d) { d["patterns"][3]["cells"] = json::parse("[[0, 4294967296]]"); }),
                       {"patterns[3].cells[0][1]: expected a 32-bit integer"}},
        BrokenFileCase{"CellOutsideItsSize",
                       Changed([](json& d) {
                           // A width of 2 allows x = 0 and 1, so (2, 0) is the first square past
                           // it.
                           d["patterns"][3] = json::parse(R"({"size": [2, 1], "cells": [[0, 0], [2, 0]]})");
                       }),
                       {"patterns[3]: cell (2, 0) lies outside its size (2, 1)"}},
        BrokenFileCase{"NegativeCell",
                       Changed([](json& d) {
                           // -1 is a proper 32-bit integer, so it passes the reading of numbers
                           // and must be refused by the check against the size.
                           d["patterns"][3] = json::parse(R"({"size": [1, 1], "cells": [[0, -1]]})");
                       }),
                       {"patterns[3]: cell (0, -1) lies outside"}},
        BrokenFileCase{"DuplicateCell",
                       Changed([](json& d) {
                           // The different cells still fill the 2 by 1 box exactly, so the repeat
                           // is the only fault.
                           d["patterns"][3] =
                               json::parse(R"({"size": [2, 1], "cells": [[0, 0], [1, 0], [0, 0]]})");
                       }),
                       {"patterns[3]: cell (0, 0) is given twice"}},
        BrokenFileCase{"EmptyShape",
                       Changed([](json& d) { d["patterns"][3]["cells"] = json::array(); }),
                       {"patterns[3]: the shape has no cells"}},
        BrokenFileCase{"SizeLargerThanItsCells",
                       Changed([](json& d) {
                           // The cells reach only x = 1 and y = 0, a box of 2 by 1, and the size
                           // has to match that box exactly.
                           d["patterns"][3] = json::parse(R"({"size": [2, 2], "cells": [[0, 0], [1, 0]]})");
                       }),
                       {"patterns[3]: size (2, 2) is not the bounding box (2, 1)"}},
        BrokenFileCase{"ShapeWiderThanTheBoard",
                       Changed([](json& d) { d["patterns"][3] = Line(9, true); }),
                       {"patterns[3]: size (9, 1) is larger than the board (8, 8)"}},
        BrokenFileCase{"ShapeTallerThanTheBoard",
                       Changed([](json& d) { d["patterns"][3] = Line(9, false); }),
                       {"patterns[3]: size (1, 9) is larger than the board (8, 8)"}},
        // A shape the board seldom has room for: the game ends after a drop or two.
        BrokenFileCase{"ShapeOfTheWholeBoard",
                       Changed([](json& d) { d["patterns"][3] = Block(8, 8); }),
                       {"patterns[3]: size (8, 8) does not fit 5 by 3 squares turned either way"}},
        BrokenFileCase{"EveryShapeTheWholeBoard",
                       Changed([](json& d) {
                           // With all shapes at fault, the message must name the first of them.
                           for (json& shape : d["patterns"]) {
                               shape = Block(8, 8);
                           }
                       }),
                       {"patterns[0]: size (8, 8) does not fit 5 by 3"}},
        BrokenFileCase{"LineOfSix",
                       Changed([](json& d) { d["patterns"][3] = Line(6, false); }),
                       {"patterns[3]: size (1, 6) does not fit 5 by 3"}},
        BrokenFileCase{"SquareOfSixteen",
                       Changed([](json& d) { d["patterns"][3] = Block(4, 4); }),
                       {"patterns[3]: size (4, 4) does not fit 5 by 3"}},
        BrokenFileCase{
            "TooFewShapes", Changed([](json& d) { d["patterns"].erase(0); }), {"patterns: holds 11 shapes"}},
        BrokenFileCase{"NoColors", Changed([](json& d) { d.erase("colors"); }), {"colors: is missing"}},
        BrokenFileCase{"ColourNotAString",
                       Changed([](json& d) { d["colors"][2] = 0xFF0000; }),
                       {"colors[2]: expected a string"}},
        BrokenFileCase{"ColourWithoutHash",
                       Changed([](json& d) { d["colors"][2] = "$FF0000"; }),
                       {"colors[2]: expected a colour", "\"$FF0000\""}},
        BrokenFileCase{"ColourTooShort",
                       Changed([](json& d) { d["colors"][2] = "#12345"; }),
                       {"colors[2]: expected a colour"}},
        BrokenFileCase{"ColourNotHex",
                       Changed([](json& d) { d["colors"][2] = "#GG0000"; }),
                       {"colors[2]: expected a colour"}},
        BrokenFileCase{"ColourWithSign",
                       Changed([](json& d) { d["colors"][2] = "#-10000"; }),
                       {"colors[2]: expected a colour"}},
        BrokenFileCase{
            "TooFewColours", Changed([](json& d) { d["colors"].erase(7); }), {"colors: holds 7 colours"}},
        BrokenFileCase{"TooManyColours",
                       Changed([](json& d) { d["colors"].push_back("#FFFFFF"); }),
                       {"colors: holds 9 colours"}},
        BrokenFileCase{"NoColourBlindPalette",
                       Changed([](json& d) { d.erase("colorBlind"); }),
                       {"colorBlind: is missing"}},
        BrokenFileCase{"TooFewColourBlindColours",
                       Changed([](json& d) { d["colorBlind"]["colors"].erase(7); }),
                       {"colorBlind.colors: holds 7 colours"}},
        BrokenFileCase{"ColourBlindColourNotHex",
                       Changed([](json& d) { d["colorBlind"]["colors"][4] = "#GG0000"; }),
                       {"colorBlind.colors[4]: expected a colour"}},
        BrokenFileCase{"UnknownMark",
                       Changed([](json& d) { d["colorBlind"]["marks"][3] = "star"; }),
                       {"colorBlind.marks[3]: expected dot, ring"}},
        BrokenFileCase{"MarkTwice",
                       Changed([](json& d) { d["colorBlind"]["marks"][5] = "dot"; }),
                       {"colorBlind.marks[5]: \"dot\" marks an earlier colour already"}},
        BrokenFileCase{"TooFewMarks",
                       Changed([](json& d) { d["colorBlind"]["marks"].erase(6); }),
                       {"colorBlind.marks: holds 6 marks"}}),
    CaseName());

// The expected text has a default because it is the same for most refused lengths; only the list
// that is too long replaces it. Accepted cases never read it.
struct ListLengthCase {
    const char* name;
    std::size_t shapes;
    bool accepted;
    // What the message says of a list refused.
    const char* says = "exactly 6 or at least 12";

    friend void PrintTo(const ListLengthCase& c, std::ostream* out) { *out << c.name; }
};

class PatternsListLengthTest : public PatternsFileTest, public testing::WithParamInterface<ListLengthCase> {};

// The draw widens from the first 6 shapes to the first 12, so a list of 7 to 11 would run out under it;
// a replay names a shape by its place in a list of at most 1000.
TEST_P(PatternsListLengthTest, AcceptsExactlySixShapesOrTwelveToAThousand) {
    json document = ValidDocument();
    // Replaces the twelve shapes of the valid document, so the length comes from the case alone.
    document["patterns"] = json::array();
    for (std::size_t i = 0; i < GetParam().shapes; ++i) {
        document["patterns"].push_back(json::parse(R"({"size": [1, 1], "cells": [[0, 0]]})"));
    }
    const std::filesystem::path file = Write(document.dump());
    if (GetParam().accepted) {
        // The size must match exactly, so a loader that quietly dropped or cut shapes would fail.
        EXPECT_EQ(Patterns::Load(file).patterns.size(), GetParam().shapes);
        return;
    }
    try {
        Patterns::Load(file);
        FAIL() << "loaded without complaint";
    } catch (const ContentError& error) {
        const std::string message = error.what();
        // The message must give the length found, as in "patterns: holds 7 shapes", as well as the
        // rule it breaks.
        EXPECT_NE(message.find("patterns: holds " + std::to_string(GetParam().shapes) + " shapes"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    }
}

// Tests both sides of each limit: 5, 6 and 7 around the short list, 11 and 12 where the longer
// lists begin, and 1000 and 1001 at the top.
INSTANTIATE_TEST_SUITE_P(Lengths, PatternsListLengthTest,
                         testing::Values(ListLengthCase{"Five", 5, false}, ListLengthCase{"Six", 6, true},
                                         ListLengthCase{"Seven", 7, false},
                                         ListLengthCase{"Eleven", 11, false},
                                         ListLengthCase{"Twelve", 12, true},
                                         ListLengthCase{"AThousand", 1000, true},
                                         ListLengthCase{"AThousandAndOne", 1001, false, "at most 1000"}),
                         CaseName());

}  // namespace
}  // namespace octo
