/*
 * Keeps named integers in an unsorted list that both methods search linearly by exact name;
 * writing overwrites a match or appends, so each name has at most one entry.
 */
#include "platform/render/Animator.h"

#include <algorithm>

namespace octo {
namespace {

template <class Entries>
auto FindEntry(Entries& entries, std::string_view name) {
    return std::find_if(entries.begin(), entries.end(),
                        [name](const auto& entry) { return entry.first == name; });
}

}  // namespace

void Animator::SetInteger(std::string_view name, int value) {
    const auto found = FindEntry(integers_, name);
    if (found != integers_.end()) {
        found->second = value;
    } else {
        integers_.emplace_back(std::string(name), value);
    }
}

int Animator::GetInteger(std::string_view name) const {
    const auto found = FindEntry(integers_, name);
    // Reading an unknown name adds no entry.
    return found != integers_.end() ? found->second : 0;
}

}  // namespace octo
