/*
 * Keeps a row of pick-up slots, built on the first enable and reused for later trays. A tray comes
 * either from random draws or from saved texts, and both paths end in the same filling step: cubes
 * from the pool are parented to each slot, one cell size is worked out for all the pieces, and the
 * slots are moved to space them out. Random draws normally alter the shape list itself, so a state
 * is kept for each entry, which lets a replay put the list back before it draws.
 */
#include "pieces/BlockSpawner.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/Sounds.h"
#include "pieces/Block.h"
#include "pieces/BoardController.h"
#include "pieces/Cell.h"
#include "pieces/Pool.h"
#include "platform/core/World.h"
#include "platform/input/BoxCollider.h"
#include "rules/Patterns.h"
#include "rules/SavedTray.h"

namespace octo {

void BlockSpawner::OnEnable() {
    // Slots that already exist are kept, so switching the tray off and on again adds no second
    // row.
    if (blockParents.empty()) {
        SpawnFirstEnable();
    }
}

void BlockSpawner::SpawnFirstEnable() {
    const Vector3 extent = boxSize->WorldBounds().size;
    // The slots share evenly what the gaps leave: on an unscaled tray 9 wide with no gap each slot
    // is 3 wide, and they start at x = -3, 0 and 3.
    blockArea = {(extent.x - blockSpace * (Amount - 1)) / Amount, extent.y};
    const float localWidth = boxSize->size.x;
    for (int i = 0; i < Amount; ++i) {
        SceneObject& slot = GetWorld().CreateObject("block " + std::to_string(i), &Object());
        Block& block = slot.AddComponent<Block>();
        block.tray = this;
        block.PickBox = &slot.AddComponent<BoxCollider>();
        block.PickBox->size = {blockArea.x, blockArea.y, 0.5f};
        const float step = blockSpace + blockArea.x;
        slot.SetLocalPosition({step * 0.5f + step * static_cast<float>(i) - localWidth * 0.5f, 0, 0});
        blockParents.push_back(&block);
    }
}

void BlockSpawner::RestartBlock() {
    DisalbeSelect(true);
    for (Block* block : blockParents) {
        block->DisableMotion();
    }
}

// Sets the flag as well as the pick area: a motion still running would otherwise switch the area
// back on when it ends.
void BlockSpawner::DisalbeSelect(bool v) {
    for (Block* block : blockParents) {
        block->selectable = !v;
        block->PickBox->SetEnabled(!v);
    }
}

bool BlockSpawner::Holds() const {
    return std::any_of(blockParents.begin(), blockParents.end(),
                       [](const Block* block) { return block->Held(); });
}

void BlockSpawner::ResetSelectArea() {
    for (Block* block : blockParents) {
        block->Clear();
    }
}

bool BlockSpawner::DrawNewBlockAndCheck() {
    const bool anyLeft = std::any_of(blockParents.begin(), blockParents.end(),
                                     [](const Block* block) { return !block->cells.empty(); });
    // One piece left in any slot holds back the draw, since filling a slot forgets the cubes it
    // held.
    if (anyLeft) {
        return false;
    }
    DrawPatternBlock();
    return true;
}

void BlockSpawner::DrawPatternBlock() {
    Random& random = GetWorld().GetRandom();
    std::vector<BlockPattern> copies;
    // Room for the whole tray up front: growing the vector later would move the copies and leave
    // the pointers in drawn dangling.
    copies.reserve(Amount);
    std::vector<const BlockPattern*> drawn;
    for (int i = 0; i < Amount; ++i) {
        Replay::Draw draw;
        drawn.push_back(&Draw(draw, random, copies));
        drew.Invoke(draw);
    }
    // The range widens after the draws, so this tray still used the old one. With a list 20
    // entries longer than the opening count it grows by 0.5 a tray: from 6 to 6.5 still draws
    // indexes 0 to 5, and at 7 index 6 joins.
    const auto count = static_cast<float>(patterns->patterns.size());
    constexpr auto kOpening = static_cast<float>(Patterns::OpeningPatternCount);
    constexpr auto kWidest = static_cast<float>(Patterns::WidestPatternCount);
    patternSize = std::min(patternSize + (count - kOpening) / 40, kWidest);
    GetWorld().Tweens().DelayedCall(&Object(), 0.3f, [] { AudioManager::PlayOneShot(Sounds::kDraw); });
    DrawPatternBlock(drawn, Amount);
}

// The pieces are copied from the entries only once all three are drawn: one entry drawn twice gives
// two pieces alike.
const BlockPattern& BlockSpawner::Draw(Replay::Draw& draw, Random& random,
                                       std::vector<BlockPattern>& copies) {
    // The order of the generator calls is part of a replay: pattern, colour, flip, rotation.
    // Swapping two of them would make the same seed give other pieces.
    draw.pattern = random.Range(0, static_cast<int>(patternSize));
    draw.color = random.Range(1, 8);
    const auto index = static_cast<std::size_t>(draw.pattern);
    BlockPattern& entry = patterns->patterns[index];
    // Without copies, flips and turns pile up on the entry from draw to draw, so its state is
    // brought up to date below. With copies the entry stays untouched and there is nothing to
    // record.
    BlockPattern& piece = drawsCopies ? copies.emplace_back(entry) : entry;
    draw.flip = piece.RandomFlip(random);
    draw.rotation = piece.RandomRotation(random);
    piece.color = static_cast<BlockColor>(draw.color);
    if (!drawsCopies) {
        PatternState& state = States()[index];
        state = state.After(draw.flip, draw.rotation, draw.color);
    }
    return piece;
}

std::vector<PatternState>& BlockSpawner::States() {
    // A length that differs from the list's means states are absent or belong to a list of another
    // size; those that still have an entry are kept.
    if (patterns->states.size() != patterns->patterns.size()) {
        patterns->states = ListState();
    }
    return patterns->states;
}

// An entry no draw has reached yet is as authored.
std::vector<PatternState> BlockSpawner::ListState() const {
    std::vector<PatternState> states = patterns->states;
    states.resize(std::min(states.size(), patterns->patterns.size()));
    for (std::size_t i = states.size(); i < patterns->patterns.size(); ++i) {
        states.push_back({0, 0, static_cast<int>(patterns->patterns[i].color)});
    }
    return states;
}

void BlockSpawner::SetListState(const std::vector<PatternState>& states) {
    std::vector<PatternState>& current = States();
    // A shorter record leaves the remaining entries as they are, and surplus states are ignored.
    const std::size_t count = std::min(states.size(), current.size());
    for (std::size_t i = 0; i < count; ++i) {
        BlockPattern& entry = patterns->patterns[i];
        // The old state must be undone before it is overwritten; applied on top of it, the new
        // flips and turns would add to the earlier ones.
        current[i].Undo(entry);
        states[i].Apply(entry);
        current[i] = states[i];
    }
}

void BlockSpawner::DrawPatternBlock(const std::vector<std::string>& savedata, int amount) {
    const Vector2Int boardSize =
        BoardController::board != nullptr ? BoardController::board->BoardSize() : BoardModel::kSize;
    const std::vector<BlockPattern> restored = SavedTray::Restore(savedata, amount, Amount, boardSize);
    // These pointers lead into restored, which lives until this call returns; each slot has taken
    // its own copy of the pattern by then.
    std::vector<const BlockPattern*> slots;
    for (const BlockPattern& pattern : restored) {
        slots.push_back(&pattern);
    }
    DrawPatternBlock(slots, Amount);
}

void BlockSpawner::DrawPatternBlock(const std::vector<const BlockPattern*>& drawn, int amount) {
    float m1 = 1;
    float m2 = 1;
    float widthSum = 0;
    float c = maxCellSize;
    for (int i = 0; i < amount; ++i) {
        const BlockPattern& pattern = *drawn[static_cast<std::size_t>(i)];
        DrawBlock(pattern, *blockParents[static_cast<std::size_t>(i)]);
        // Running minima, so the tightest piece sets the size for all: in slots 2 by 2, a piece 5
        // wide gives 2 / 5 = 0.4 for the whole tray, while pieces of 3 and less stop at
        // maxCellSize.
        m1 = std::min(m1, blockArea.x / static_cast<float>(pattern.Size.x));
        m2 = std::min(m2, blockArea.y / static_cast<float>(pattern.Size.y));
        c = std::clamp(std::min(m1, m2), 0.0f, maxCellSize);
        widthSum += static_cast<float>(pattern.Size.x);
    }
    // A second pass, because the common size is known only after the last piece has been measured.
    for (int i = 0; i < amount; ++i) {
        blockParents[static_cast<std::size_t>(i)]->SetShapePattern(c);
    }
    LayOut(c, widthSum, amount);
}

// The outer pieces sit half the spare margin inside the ends of the row of slots; the ones between
// share what is left evenly.
void BlockSpawner::LayOut(float c, float widthSum, int amount) {
    if (amount == 0) {
        return;
    }
    const float a = blockArea.x;
    const auto n = static_cast<float>(amount);
    auto width = [&](int i) {
        return static_cast<float>(blockParents[static_cast<std::size_t>(i)]->pattern.Size.x);
    };
    // Worked example with slots 2 wide, c = 0.5, no blockSpace and pieces 2, 3 and 2 wide: hf and
    // hl are 0.5, m is 1, and the outer pieces land at x = -2 and 2.
    const float hf = c * width(0) * 0.5f;
    const float hl = c * width(amount - 1) * 0.5f;
    const float m = a - hf - hl;
    blockParents.front()->Object().SetLocalPosition({hf + m * 0.5f - a * n * 0.5f, 0, -1});
    blockParents[static_cast<std::size_t>(amount - 1)]->Object().SetLocalPosition(
        {a * n * 0.5f - m * 0.5f - hl, 0, -1});
    if (amount - 1 < 2) {
        return;
    }
    // In the same example the cells take 3.5 of the 6 and the end margins 1, so each of the two
    // gaps is 0.75 and the middle piece lands at -2 + 0.75 + 0.5 + 0.75 = 0.
    const float g = ((widthSum - 1) * blockSpace + (a * n - widthSum * c - m)) / (n - 1);
    for (int i = 0; i <= amount - 3; ++i) {
        const Vector3 previous = blockParents[static_cast<std::size_t>(i)]->Object().LocalPosition();
        blockParents[static_cast<std::size_t>(i + 1)]->Object().SetLocalPosition(
            previous + Vector3{g + c * width(i) * 0.5f + c * width(i + 1) * 0.5f, 0, -1});
    }
}

void BlockSpawner::DrawBlock(const BlockPattern& pattern, Block& parent) {
    // Only forgets the pointers: cubes still in the slot are not handed back to the pool here, so
    // they must have been placed or cleared before.
    parent.cells.clear();
    for (std::size_t i = 0; i < pattern.coordinates.size(); ++i) {
        Cell& cell = Pool::Instance->GetCell(false, false);
        cell._CellColor(pattern.color);
        parent.cells.push_back(&cell);
        cell.Object().SetParent(&parent.Object(), false);
    }
    parent.pattern = pattern;
}

}  // namespace octo
