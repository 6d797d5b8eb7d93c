#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace octo {

// The outline an image fills its rectangle with.
enum class ImageShape { Rect, RoundedRect, Disc, Star };

// A flat-coloured image filling its object's screen rectangle.
class UiImage : public Component {
public:
    Color color{1, 1, 1, 1};
    ImageShape shape = ImageShape::Rect;
};

}  // namespace octo
