#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/render/Material.h"
#include "rules/BlockColor.h"
#include "rules/Patterns.h"

namespace octo {

class PrefsStore;

// The look of the cells: the cell template and, per colour, a material and a display colour, from the
// standard palette or the colour-blind one as the player's setting says. A change of palette rewrites the
// materials themselves, so every cube showing one (board, tray, ghosts) changes in the same frame.
class Theme : public Component {
public:
    static constexpr std::string_view KEY_PALETTE = "palette-";

    static Theme* theme;

    // Its colour lists give the display colour of each BlockColor, its marks what the colour-blind
    // palette prints on each colour's cubes.
    const Patterns* colordb = nullptr;
    ObjectTemplate cellPrefab;
    // Entry color - 1 belongs to a colour from Red to Gray.
    std::vector<Material*> cellMats;

    // Standard unless "palette-" holds a value other than 0.
    static bool ColorBlind(const PrefsStore& store);
    // Stored first, so the choice survives even when no theme is there to show it.
    static void ColorBlind(PrefsStore& store, bool value);

    void Awake() override { theme = this; }
    void Start() override;
    void OnDestroy() override;

    const ObjectTemplate& getCellPrefab() const { return cellPrefab; }
    // NONE shows white whatever the list holds.
    Color32 GetCellColor(BlockColor color) const;
    // NONE takes the Gray material.
    const Material* GetCellMaterial(BlockColor color) const;
    // Gives every cell material the palette's colour and, in the colour-blind one, its colour's mark.
    void ShowPalette(bool colorBlind);

private:
    const std::vector<Color32>& Palette() const {
        return colorBlind_ ? colordb->colorBlindColors : colordb->colors;
    }

    bool colorBlind_ = false;
};

}  // namespace octo
