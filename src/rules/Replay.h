#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"
#include "rules/PatternState.h"

namespace octo {

// One game as a player can keep and anyone can check: the seed its tray was drawn from, the states of
// the shapes it was drawn from at its start, every piece drawn, what the player did with the held pieces
// (frame by frame, since the combo follows the held piece's path over the board and not only its drops) and
// the score it ended with. Kept as text:
//
//   octoblock replay 3
//   seed 42
//   daily 2027-01-01                      only in a daily game: its day, whose seed it must have
//   rate 6                                the tray's drawable range of shapes at its first draw
//   list FLIP,TURN,COLOUR ...             the state of each shape of the list, in its order
//   draw PATTERN COLOUR FLIP ROTATION     one line a piece, in the order drawn
//   pick SLOT FRAME                       a tray piece taken up
//   square X Y FRAME                      the held piece's first cube moves onto a board square
//   off FRAME                             ... or off the board
//   release FRAME                         the finger lifts: a drop where the piece fits
//   cancel FRAME                          the piece goes back without a drop (the game lost focus)
//   score N
//
// A replay of version 1 has no list line: its game drew each piece from a copy of its shape as authored;
// one of version 2 has no daily line.
// Frames count the game's own frames from the one that drew its first tray, up to a day's: no step
// lies further from the one before it than a script may wait, and no game lasts longer.
struct Replay {
    static constexpr std::string_view kMagic = "octoblock replay";
    static constexpr int kVersion = 3;
    // The first version: no list line, each piece drawn from a copy of its authored shape.
    static constexpr int kCopyDrawVersion = 1;
    // The first version that may say which day's daily game it is.
    static constexpr int kDailyVersion = 3;
    static constexpr int kSlots = 3;

    struct Draw {
        int pattern = 0;
        int color = 1;
        int flip = 0;
        int rotation = 0;
        bool operator==(const Draw&) const = default;
    };

    struct Step {
        enum class Kind { Pick, Square, Off, Release, Cancel };
        Kind kind = Kind::Pick;
        std::int64_t frame = 0;
        int slot = 0;         // pick
        Vector2Int square{};  // square
        bool operator==(const Step&) const = default;
    };

    int version = kVersion;
    std::uint64_t seed = 0;
    // The day of a daily game, "YYYY-MM-DD"; empty for any other game.
    std::string daily;
    // A game begun by a restart draws on from the range the game before it had reached.
    float rate = 6;
    // From version 2 on: every shape's state at the game's start, in the list's order.
    std::vector<PatternState> list;
    std::vector<Draw> draws;
    std::vector<Step> steps;
    int score = 0;

    bool operator==(const Replay&) const = default;

    std::string Write() const;
    // Nothing when the text is not a whole replay of a version this game reads; then `error` names the line
    // and what is wrong with it.
    static std::optional<Replay> Parse(std::string_view text, std::string& error);
    // "draw 3: PATTERN COLOUR FLIP ROTATION", as a message names a draw.
    static std::string Describe(const Draw& draw);
};

}  // namespace octo
