#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "flow/PlayKit.h"
#include "pieces/FXManager.h"
#include "pieces/Theme.h"
#include "pieces/Toast.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Text3D.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::GameWorld;

// A resumed game with a red cube, a blue one and a green one on the board, and a pink bar in the tray;
// the palette's entry, when there is one, in the given group of the stored text, as a hand or another
// version of the game may have left it.
std::string StoredGame(const char* group = nullptr, const char* value = nullptr) {
    nlohmann::json stored = nlohmann::json::parse(test::SavedGame(
        10, test::BoardOf({"134....."}), test::TrayOf(test::kPinkBar, test::kRedCube, test::kBlueCube)));
    if (group != nullptr) {
        stored[group][std::string(Theme::KEY_PALETTE)] = nlohmann::json::parse(value);
    }
    return stored.dump();
}

// Which palette the board's cubes and the toggle show, and whether every colour's cubes carry their own
// mark.
std::string PaletteShown(const GameWorld& w) {
    const Patterns& content = w.content.patterns;
    std::string seen;
    bool standard = true;
    bool colorBlind = true;
    bool marked = true;
    for (std::size_t i = 0; i < Patterns::ColorCount; ++i) {
        const Material& material = *Theme::theme->GetCellMaterial(static_cast<BlockColor>(i + 1));
        standard =
            standard && material.color == content.colors[i].ToColor() && material.mark == SurfaceMark::None;
        colorBlind = colorBlind && material.color == content.colorBlindColors[i].ToColor();
        marked = marked && material.mark == (i < content.marks.size() ? content.marks[i] : SurfaceMark::None);
    }
    seen = standard ? "standard" : colorBlind && marked ? "colour-blind, marked" : "mixed";
    const SceneObject& toggle = *w.session.world.Find("palette button");
    seen += toggle.FindChild("On")->ActiveSelf() ? ", toggle On" : "";
    seen += toggle.FindChild("Off")->ActiveSelf() ? ", toggle Off" : "";
    // The cubes the resumed game laid take the palette's materials.
    const Cell& red = *w.Board().Cells[0][0];
    return seen + (red.renderer->GetMaterial() == Theme::theme->GetCellMaterial(BlockColor::Red)
                       ? ""
                       : ", red cube apart");
}

struct StoredCase {
    const char* name;
    // The group of the stored text that holds "palette-", and its value as JSON; none when missing.
    const char* group;
    const char* value;
    const char* shown;

    friend void PrintTo(const StoredCase& row, std::ostream* out) { *out << row.name; }
};

class StoredPalette : public ::testing::TestWithParam<StoredCase> {};

// Only a stored 1 under "palette-" in the integers turns the colour-blind palette on at start; a missing
// entry, or one of the wrong type (dropped by the store's loader, or read as another type), reads standard.
TEST_P(StoredPalette, TheStartShowsThePaletteTheStoreHolds) {
    GameWorld w{1, StoredGame(GetParam().group, GetParam().value)};
    w.StartGame();
    EXPECT_EQ(PaletteShown(w), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredPalette,
    ::testing::Values(StoredCase{"Missing", nullptr, nullptr, "standard, toggle Off"},
                      StoredCase{"StoredStandard", "ints", "0", "standard, toggle Off"},
                      StoredCase{"StoredColourBlind", "ints", "1", "colour-blind, marked, toggle On"},
                      StoredCase{"TextAmongTheIntegers", "ints", R"("1")", "standard, toggle Off"},
                      StoredCase{"FractionAmongTheIntegers", "ints", "1.5", "standard, toggle Off"},
                      StoredCase{"AmongTheStrings", "strings", R"("1")", "standard, toggle Off"},
                      StoredCase{"AmongTheFloats", "floats", "1.0", "standard, toggle Off"}),
    [](const ::testing::TestParamInfo<StoredCase>& row) { return std::string(row.param.name); });

// The choice outlives the session: the next start, from what the first left stored, shows it at once.
TEST(PaletteSetting, ATappedPaletteIsTheOneTheNextSessionStartsWith) {
    std::string stored;
    {
        GameWorld first{1, StoredGame()};
        first.StartGame();
        ASSERT_TRUE(first.touch.Tap("palette button"));
        first.Seconds(0.5f);
        ASSERT_EQ(PaletteShown(first), "colour-blind, marked, toggle On");
        first.session.world.Prefs().Save();
        stored = first.Written().value_or("");
    }
    GameWorld next{1, stored};
    next.StartGame();
    EXPECT_EQ(PaletteShown(next), "colour-blind, marked, toggle On");
}

// The colours a red cube's clear shows besides the cubes: its burst, and its points rising over the board
// in its colour, lightened to read there.
struct ClearColours {
    Color burst;
    Color toast;
};

ClearColours RedClearSeen(GameWorld& w) {
    w.Place(0, {0, 0});
    ClearColours seen{{}, {0, 0, 0, 0}};
    bool toastSeen = false;
    for (int frame = 0; frame < 90 && !toastSeen; ++frame) {
        std::vector<Toast*>& queued = FXManager::manager->PushList;
        Toast* next = queued.empty() ? nullptr : queued.front();
        w.Frames(1);
        if (next != nullptr && next->Object().ActiveSelf() && next->text->text.starts_with("+")) {
            seen.toast = next->text->color;
            toastSeen = true;
        }
    }
    seen.burst = w.session.world.Find("burst Red")->GetComponent<ParticleEmitter>()->color;
    return seen;
}

class ClearInPalette : public ::testing::TestWithParam<StoredCase> {};

// The bursts and the score toasts show cube colours too: a clear takes them from the palette on show.
TEST_P(ClearInPalette, TheBurstAndTheScoreToastTakeThePalettesColour) {
    nlohmann::json stored = nlohmann::json::parse(
        test::SavedGame(10, test::BoardOf({".1111111"}), test::TrayOf(test::kRedCube, "0", "0")));
    stored[GetParam().group][std::string(Theme::KEY_PALETTE)] = nlohmann::json::parse(GetParam().value);
    GameWorld w{1, stored.dump()};
    w.StartGame();
    const Color32 red = std::string(GetParam().shown) == "standard" ? w.content.patterns.colors[0]
                                                                    : w.content.patterns.colorBlindColors[0];
    const ClearColours seen = RedClearSeen(w);
    EXPECT_EQ(seen.burst, red.ToColor());
    const Color toast = Lightened(red.ToColor(), w.content.scene.slot, 4.5f);
    EXPECT_EQ((Color{seen.toast.r, seen.toast.g, seen.toast.b, 1}), (Color{toast.r, toast.g, toast.b, 1}));
}

INSTANTIATE_TEST_SUITE_P(Table, ClearInPalette,
                         ::testing::Values(StoredCase{"Standard", "ints", "0", "standard"},
                                           StoredCase{"ColourBlind", "ints", "1", "colour-blind"}),
                         [](const ::testing::TestParamInfo<StoredCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace octo
