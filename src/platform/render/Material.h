#pragma once

#include <string>

#include "platform/core/Color.h"

namespace octo {

// How a surface looks. Owned by the world; renderers refer to it.
struct Material {
    std::string name;
    Color color;
};

}  // namespace octo
