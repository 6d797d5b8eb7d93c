/*
 * Reads the shape list, the two palettes and the marks from JSON content and refuses the whole of
 * it at the first entry that breaks a rule. Load and Parse differ only in where the text comes
 * from; both end in Read, which hands each member to its own reader. Each reader checks single
 * entries as it goes and the length of its list last, so a bad entry is reported before a wrong
 * count.
 */
#include "rules/Patterns.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Content.h"

namespace octo {
namespace {

Vector2Int ReadPair(const ContentNode& node) {
    std::vector<ContentNode> items = node.Items();
    if (items.size() != 2) {
        // Fail does not return, so the two accesses below can count on both entries being there.
        node.Fail("expected a pair [x, y], found " + std::to_string(items.size()) + " entries");
    }
    return {items[0].Int32(), items[1].Int32()};
}

BlockPattern ReadPattern(const ContentNode& entry) {
    BlockPattern pattern;
    pattern.Size = ReadPair(entry.Member("size"));
    for (const ContentNode& cell : entry.Member("cells").Items()) {
        pattern.coordinates.push_back(ReadPair(cell));
    }
    // This comes before the limits below, which bound the size only from above: a side of zero or
    // a box wider than its cubes has to be caught here.
    if (std::optional<std::string> fault = pattern.FindDrawableFault()) {
        entry.Fail(*fault);
    }
    const Vector2Int size = pattern.Size;
    // Comparing the longer and the shorter side makes the test the same for a shape and its
    // quarter turn. A 3 by 5 box passes (5 and 3), a 4 by 4 box fails because its shorter side, 4,
    // is over 3.
    if (std::max(size.x, size.y) > Patterns::LongestSide ||
        std::min(size.x, size.y) > Patterns::BroadestSide) {
        entry.Fail("size (" + std::to_string(size.x) + ", " + std::to_string(size.y) + ") does not fit " +
                   std::to_string(Patterns::LongestSide) + " by " + std::to_string(Patterns::BroadestSide) +
                   " squares turned either way: the board seldom has that much room free at once");
    }
    return pattern;
}

std::vector<BlockPattern> ReadPatterns(const ContentNode& list) {
    std::vector<BlockPattern> patterns;
    for (const ContentNode& entry : list.Items()) {
        patterns.push_back(ReadPattern(entry));
    }
    if (patterns.size() > Patterns::MostPatternCount) {
        list.Fail("holds " + std::to_string(patterns.size()) + " shapes; at most " +
                  std::to_string(Patterns::MostPatternCount) + " are taken");
    }
    // With the limits at 6 and 12, a list of 6 passes and so does one of 12 or more, while 7 to 11
    // shapes, or fewer than 6, are refused: the draw could not reach its full width.
    if (patterns.size() != Patterns::OpeningPatternCount && patterns.size() < Patterns::WidestPatternCount) {
        const std::string opening = std::to_string(Patterns::OpeningPatternCount);
        const std::string widest = std::to_string(Patterns::WidestPatternCount);
        list.Fail("holds " + std::to_string(patterns.size()) +
                  " shapes; the tray widens its draw from the first " + opening + " to the first " + widest +
                  ", so exactly " + opening + " or at least " + widest + " are needed");
    }
    return patterns;
}

// Exactly one colour per block colour: an extra or missing entry would shift every colour after it.
std::vector<Color32> ReadColors(const ContentNode& list) {
    std::vector<Color32> colors;
    for (const ContentNode& entry : list.Items()) {
        colors.push_back(entry.HexColor());
    }
    if (colors.size() != Patterns::ColorCount) {
        list.Fail("holds " + std::to_string(colors.size()) + " colours; exactly " +
                  std::to_string(Patterns::ColorCount) + " are needed, Red to Gray in order");
    }
    return colors;
}

// In the order of SurfaceMark, from Dot.
constexpr std::array<std::string_view, 7> kMarkNames = {"dot",      "ring",    "bar",     "cross",
                                                        "triangle", "diamond", "two dots"};

SurfaceMark ReadMark(const ContentNode& node) {
    const std::string& name = node.String();
    for (std::size_t i = 0; i < kMarkNames.size(); ++i) {
        if (name == kMarkNames[i]) {
            // Index 0 is dot, whose value is 1, so the value is the place plus one. A new mark has
            // to take the same place in both lists.
            return static_cast<SurfaceMark>(i + 1);
        }
    }
    node.Fail("expected dot, ring, bar, cross, triangle, diamond or two dots");
}

// One mark per colour from Red to Pink, no two alike: the mark is what tells two colours apart to an eye
// that cannot, and Gray, the colour of pieces that fit nowhere, shows none.
std::vector<SurfaceMark> ReadMarks(const ContentNode& list) {
    std::vector<SurfaceMark> marks;
    for (const ContentNode& entry : list.Items()) {
        const SurfaceMark mark = ReadMark(entry);
        // Checked before the mark is added, so that the message points at the second use and not
        // at the list as a whole.
        if (std::find(marks.begin(), marks.end(), mark) != marks.end()) {
            entry.Fail("\"" + entry.String() + "\" marks an earlier colour already");
        }
        marks.push_back(mark);
    }
    if (marks.size() != Patterns::MarkCount) {
        list.Fail("holds " + std::to_string(marks.size()) + " marks; exactly " +
                  std::to_string(Patterns::MarkCount) + " are needed, Red to Pink in order");
    }
    return marks;
}

Patterns Read(const std::filesystem::path& file, const nlohmann::json& document) {
    const ContentNode root(file, document);
    const ContentNode colorBlind = root.Member("colorBlind");
    // The braces fill the members in the order Patterns declares them and are evaluated left to
    // right, so faulty shapes are reported before faulty colours. The states are not given and
    // start empty, which means that no shape has been drawn yet.
    return Patterns{ReadPatterns(root.Member("patterns")), ReadColors(root.Member("colors")),
                    ReadColors(colorBlind.Member("colors")), ReadMarks(colorBlind.Member("marks"))};
}

}  // namespace

Patterns Patterns::Load(const std::filesystem::path& file) {
    return Read(file, LoadContentFile(file));
}

// The name serves only for messages; no file is opened here.
Patterns Patterns::Parse(const std::filesystem::path& name, std::string_view text) {
    return Read(name, ParseContentText(name, text));
}

}  // namespace octo
