#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace octo {

// A line of interface text inside its object's screen rectangle.
class UiText : public Component {
public:
    std::string text;
    Color color{};
};

}  // namespace octo
