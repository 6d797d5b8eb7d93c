#pragma once

#include <ostream>

#include "platform/render/Screen.h"
#include "support/GameWorld.h"

namespace octo::test {

// A screen a table of cases runs the game on: a window's or a phone page's size in pixels, and what the
// phone's notch, rounded corners and home indicator cover.
struct ScreenShape {
    const char* name;
    int width;
    int height;
    ScreenInsets insets{};

    friend void PrintTo(const ScreenShape& shape, std::ostream* out) { *out << shape.name; }
};

// As a back end tells the world the size its window or page took, and its safe area.
inline void UseScreen(GameWorld& w, const ScreenShape& shape) {
    Screen& screen = w.session.world.Service<Screen>();
    screen.width = shape.width;
    screen.height = shape.height;
    screen.safeInsets = shape.insets;
}

}  // namespace octo::test
