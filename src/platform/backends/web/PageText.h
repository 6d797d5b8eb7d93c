#pragma once

#include <cstdlib>
#include <string>

namespace octo {

// Takes a string the page made in the module's memory (with malloc, as allocateUTF8 does) and frees
// it; none reads as empty.
inline std::string TakePageText(char* text) {
    std::string taken = text != nullptr ? std::string(text) : std::string();
    std::free(text);
    return taken;
}

}  // namespace octo
