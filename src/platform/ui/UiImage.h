#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace octo {

// A flat-coloured image filling its object's screen rectangle.
class UiImage : public Component {
public:
    Color color{1, 1, 1, 1};
};

}  // namespace octo
