#pragma once

#include <string_view>

#include "Synth.h"

namespace octo::synth {

// The recipe of a sound file the clip table names, or none when the file has no recipe yet.
const Recipe* FindRecipe(std::string_view fileName);

}  // namespace octo::synth
