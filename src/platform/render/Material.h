#pragma once

#include <string>

#include "platform/core/Color.h"

namespace octo {

// A small sign printed on the face of a box that looks at the camera, so that boxes of colours that
// some eyes cannot tell apart still read as different.
enum class SurfaceMark { None, Dot, Ring, Bar, Cross, Triangle, Diamond, TwoDots };

// How a surface looks. Owned by the world; renderers refer to it. A colour with alpha below 1 is
// drawn see-through, over what lies behind it.
struct Material {
    std::string name;
    Color color;
    // Shaded by the scene's lights; an unlit surface shows its colour as it is (panels, highlights).
    bool lit = true;
    // Drawn on boxes only, in markColor, over the face's own colour.
    SurfaceMark mark = SurfaceMark::None;
    Color markColor{0, 0, 0, 1};
};

}  // namespace octo
