#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace octo {

// A line of interface text centred in its object's screen rectangle.
class UiText : public Component {
public:
    // The line's height as a share of the rectangle's height; a line too long for the rectangle's width
    // is drawn smaller until it fits.
    static constexpr float kLineShare = 0.6f;

    std::string text;
    Color color{};
};

}  // namespace octo
