#pragma once

#include <string>

#include "platform/core/Color.h"

namespace octo {

// How a surface looks. Owned by the world; renderers refer to it. A colour with alpha below 1 is
// drawn see-through, over what lies behind it.
struct Material {
    std::string name;
    Color color;
    // Shaded by the scene's lights; an unlit surface shows its colour as it is (panels, highlights).
    bool lit = true;
};

}  // namespace octo
