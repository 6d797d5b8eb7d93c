#include "platform/system/ShareSheet.h"

namespace octo {

void ShareSheet::Share(Shared shared) {
    if (way_) {
        way_(shared);
        return;
    }
    recorded_.push_back(std::move(shared));
}

}  // namespace octo
