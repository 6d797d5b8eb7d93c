/*
 * Passes a share to the way if one is set, else keeps it and returns an empty word.
 */
#include "platform/system/ShareSheet.h"

namespace octo {

std::string ShareSheet::Share(Shared shared) {
    if (way_) {
        return way_(shared);
    }
    recorded_.push_back(std::move(shared));
    return {};
}

}  // namespace octo
