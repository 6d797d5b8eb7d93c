#pragma once

#include <string_view>

#include "ColourDifference.h"

namespace octo::palette {

// The three dichromacies: no working long (red), middle (green) or short (blue) cones.
enum class Deficiency { Protanopia, Deuteranopia, Tritanopia };

std::string_view NameOf(Deficiency deficiency);

// The colour as a viewer with the deficiency at full severity sees it, by the model of Machado, Oliveira
// and Fernandes (2009), applied to light as it adds up.
LinearRgb Simulate(Deficiency deficiency, LinearRgb rgb);

}  // namespace octo::palette
