#include "pieces/Theme.h"

#include <cassert>

namespace octo {

Theme* Theme::theme = nullptr;

void Theme::OnDestroy() {
    if (theme == this) {
        theme = nullptr;
    }
}

Color32 Theme::GetCellColor(BlockColor color) const {
    if (color == BlockColor::NONE) {
        return {255, 255, 255, 255};
    }
    const auto index = static_cast<std::size_t>(color) - 1;
    assert(index < colordb->colors.size());
    return colordb->colors[index];
}

const Material* Theme::GetCellMaterial(BlockColor color) const {
    const auto index = color == BlockColor::NONE ? 7 : static_cast<std::size_t>(color) - 1;
    assert(index < cellMats.size());
    return cellMats[index];
}

}  // namespace octo
