#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/render/Material.h"
#include "rules/BlockColor.h"
#include "rules/Patterns.h"

namespace octo {

// The look of the cells: the cell template and, per colour, a material and a display colour.
class Theme : public Component {
public:
    static Theme* theme;

    // Its colour list gives the display colour of each BlockColor.
    const Patterns* colordb = nullptr;
    ObjectTemplate cellPrefab;
    // Entry color - 1 belongs to a colour from Red to Gray.
    std::vector<const Material*> cellMats;

    void Awake() override { theme = this; }
    void OnDestroy() override;

    const ObjectTemplate& getCellPrefab() const { return cellPrefab; }
    // NONE shows white whatever the list holds.
    Color32 GetCellColor(BlockColor color) const;
    // NONE takes the Gray material.
    const Material* GetCellMaterial(BlockColor color) const;
};

}  // namespace octo
