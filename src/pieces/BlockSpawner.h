#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/ui/EventList.h"
#include "rules/BlockColor.h"
#include "rules/BlockPattern.h"
#include "rules/PatternState.h"
#include "rules/Replay.h"

namespace octo {

class Block;
class Random;
class BoxCollider;
struct Patterns;

// The tray: three slots, filled by random draws from a widening prefix of the shape list or rebuilt
// from saved texts, laid out with one cell size for the whole tray.
class BlockSpawner : public Component {
public:
    static constexpr int Amount = 3;
    static constexpr float maxCellSize = 0.5f;

    static_assert(Amount == Replay::kSlots);

    // The shapes drawn from. A draw flips, turns and colours the entry itself, so that the entries
    // carry the draws of every game before: a replay records and sets their states along with its seed.
    Patterns* patterns = nullptr;
    // A draw flips and turns a copy of its entry from the authored form instead, as the first replays
    // were drawn.
    bool drawsCopies = false;
    // The tray area; only its extent is read.
    BoxCollider* boxSize = nullptr;
    float blockSpace = 0;
    Vector2 blockArea{};
    // Left to right; empty until the tray is first enabled.
    std::vector<Block*> blockParents;
    // Indexes below its whole part can be drawn.
    float patternSize = 6;

    // What the player does with the tray's pieces: picks one up, drops one whole onto the board (its
    // cube count and colour), or has one sent back without a drop.
    EventList<Block&> picked;
    EventList<int, BlockColor> dropped;
    EventList<> letGo;
    // Each piece of a random draw, in slot order, as a replay records it.
    EventList<const Replay::Draw&> drew;

    void OnEnable() override;

    void SpawnFirstEnable();
    void RestartBlock();
    void DisalbeSelect(bool v);
    // Whether one of the tray's pieces is held: the tray takes one piece at a time.
    bool Holds() const;
    void ResetSelectArea();
    bool DrawNewBlockAndCheck();
    void DrawPatternBlock();
    // The state of every entry of the list, in its order, as a replay records it at its game's start.
    std::vector<PatternState> ListState() const;
    // Puts the entries into these states, as a replay recorded them: what the draws that follow give
    // depends on the generator alone.
    void SetListState(const std::vector<PatternState>& states);
    // Rebuilds the tray from saved pattern texts as SavedTray::Restore reads them: an entry that is
    // missing, cannot be read or is damaged leaves its slot empty.
    void DrawPatternBlock(const std::vector<std::string>& savedata, int amount);

private:
    // The entry drawn, flipped, turned and coloured as `draw` says: the entry itself, or a copy of it
    // kept in `copies`.
    const BlockPattern& Draw(Replay::Draw& draw, Random& random, std::vector<BlockPattern>& copies);
    // The list's states, one for each entry.
    std::vector<PatternState>& States();
    void DrawPatternBlock(const std::vector<const BlockPattern*>& drawn, int amount);
    void DrawBlock(const BlockPattern& pattern, Block& parent);
    void LayOut(float cellSize, float widthSum, int amount);
};

}  // namespace octo
