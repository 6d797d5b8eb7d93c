#include "pieces/Theme.h"

#include <cassert>

#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"

namespace octo {
namespace {

// A mark reads as a darker print on light colours and a lighter one on dark colours, and lets the
// colour show through it, so that it never outweighs the colour itself.
constexpr Color kMarkOnLight{0, 0, 0, 0.55f};
constexpr Color kMarkOnDark{1, 1, 1, 0.8f};

// How far the mark, laid over the face as the GPU blends it, stands apart from the face.
float MarkContrast(Color mark, Color face) {
    return ContrastRatio(Color::Lerp(face, {mark.r, mark.g, mark.b, 1}, mark.a), face);
}

// Whichever print stands out more: a colour of middling lightness takes either, and the better one
// is what keeps its mark legible.
Color MarkFor(Color face) {
    return MarkContrast(kMarkOnLight, face) >= MarkContrast(kMarkOnDark, face) ? kMarkOnLight : kMarkOnDark;
}

}  // namespace

Theme* Theme::theme = nullptr;

bool Theme::ColorBlind(const PrefsStore& store) {
    return store.GetInt(KEY_PALETTE, 0) != 0;
}

void Theme::ColorBlind(PrefsStore& store, bool value) {
    store.SetInt(KEY_PALETTE, value ? 1 : 0);
    if (theme != nullptr) {
        theme->ShowPalette(value);
    }
}

void Theme::Start() {
    ShowPalette(ColorBlind(GetWorld().Prefs()));
}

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
    assert(index < Palette().size());
    return Palette()[index];
}

const Material* Theme::GetCellMaterial(BlockColor color) const {
    const auto index = color == BlockColor::NONE ? 7 : static_cast<std::size_t>(color) - 1;
    assert(index < cellMats.size());
    return cellMats[index];
}

void Theme::ShowPalette(bool colorBlind) {
    colorBlind_ = colorBlind;
    for (std::size_t i = 0; i < cellMats.size(); ++i) {
        Material& material = *cellMats[i];
        material.color = Palette()[i].ToColor();
        material.mark = colorBlind && i < colordb->marks.size() ? colordb->marks[i] : SurfaceMark::None;
        material.markColor = MarkFor(material.color);
    }
}

}  // namespace octo
