#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Material.h"
#include "rules/BlockPattern.h"
#include "rules/PatternState.h"

namespace octo {

// The authored shape list and display colours, standard and colour-blind (assets/patterns.json, laid out
// in assets/README.md).
struct Patterns {
    // A game opens drawing from this many shapes at the front of the list.
    static constexpr std::size_t OpeningPatternCount = 6;
    // The tray's drawable prefix of the list widens up to this many shapes. A list holds either exactly
    // the opening shapes, and then never widens, or at least this many.
    static constexpr std::size_t WidestPatternCount = 12;
    // No list is longer: a replay names its shapes by their place in it, and a shape beyond the first
    // WidestPatternCount only makes the draw widen sooner.
    static constexpr std::size_t MostPatternCount = 1000;
    // Every shape fits a box this long and this broad, turned either way, as the largest shipped ones
    // do (the line of 5, the square of 9). A larger box needs that much of the board free at once, which
    // whole-line clears seldom leave: a game of such shapes ends after a drop or two.
    static constexpr int LongestSide = 5;
    static constexpr int BroadestSide = 3;
    // One display colour per BlockColor from Red to Gray; NONE has none.
    static constexpr std::size_t ColorCount = 8;
    // One mark per BlockColor from Red to Pink; Gray has none.
    static constexpr std::size_t MarkCount = 7;

    // Ordered by when a shape enters play; every entry is drawable (BlockPattern::FindDrawableFault) and
    // fits LongestSide by BroadestSide.
    std::vector<BlockPattern> patterns;
    // Entry v - 1 is the display colour of BlockColor value v.
    std::vector<Color32> colors;
    // The palette for players who tell colours apart less well, laid out as colors, and the mark that
    // entry v - 1 shows on its cubes with it.
    std::vector<Color32> colorBlindColors;
    std::vector<SurfaceMark> marks;
    // What the tray's draws have done to the entries of `patterns` so far, in its order: the draws flip,
    // turn and colour the entries themselves, for as long as the program runs. Entries past its end
    // are as authored.
    std::vector<PatternState> states;

    // ContentError naming the file and the entry when the file is missing or any entry is malformed.
    static Patterns Load(const std::filesystem::path& file);
    // The same from the file's text, named for the messages.
    static Patterns Parse(const std::filesystem::path& name, std::string_view text);
};

}  // namespace octo
