/*
 * Keeps listeners in a shared list that is replaced, not edited: a change copies it, alters the
 * copy and swaps that in, so an Invoke under way finishes on the list it began with.
 */
#include "platform/ui/EventList.h"

#include <algorithm>
#include <utility>

namespace octo {

void EventList::AddListener(Listener listener) {
    Entries entries = Copy();
    entries.push_back({std::move(listener), false});
    Replace(std::move(entries));
}

void EventList::AddSceneListener(Listener listener) {
    Entries entries = Copy();
    // With scene listeners S1 and S2 before code's C1, a new S3 goes between S2 and C1; without
    // code listeners it goes last.
    const auto firstCodeAdded =
        std::find_if(entries.begin(), entries.end(), [](const Entry& entry) { return !entry.sceneBound; });
    entries.insert(firstCodeAdded, {std::move(listener), true});
    Replace(std::move(entries));
}

void EventList::RemoveAllListeners() {
    Entries entries = Copy();
    std::erase_if(entries, [](const Entry& entry) { return !entry.sceneBound; });
    Replace(std::move(entries));
}

void EventList::Invoke() {
    const std::shared_ptr<const Entries> snapshot = entries_;
    if (!snapshot) {
        return;
    }
    for (const Entry& entry : *snapshot) {
        entry.call();
    }
}

std::size_t EventList::Count() const {
    return entries_ ? entries_->size() : 0;
}

EventList::Entries EventList::Copy() const {
    return entries_ ? *entries_ : Entries{};
}

void EventList::Replace(Entries entries) {
    // An empty list is stored as null, which the readers take as no listeners.
    entries_ = entries.empty() ? nullptr : std::make_shared<const Entries>(std::move(entries));
}

}  // namespace octo
