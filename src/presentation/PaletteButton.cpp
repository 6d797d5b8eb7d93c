/*
 * Hands a toggle's value to the theme's colour-blind setting and shows the face that matches the
 * setting read back.
 */
#include "presentation/PaletteButton.h"

#include "pieces/Theme.h"
#include "platform/core/World.h"
#include "presentation/ToggleFaces.h"

namespace octo {

void PaletteButton::PaletteClick(bool b) {
    Theme::ColorBlind(GetWorld().Prefs(), b);
}

void PaletteButton::Refresh() {
    ShowToggleFace(On, Off, Theme::ColorBlind(GetWorld().Prefs()));
}

}  // namespace octo
