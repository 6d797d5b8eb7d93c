#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace octo {

// Listeners that an event calls, of two kinds: those the scene bound (as an editor would) and those
// code added at run time. Removing "all" listeners removes only code's, so a scene's wiring survives
// the game re-routing an event. Scene-bound listeners run first, each kind in the order added.
template <class... Args>
class EventList {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        Entries entries = Copy();
        entries.push_back({std::move(listener), false});
        Replace(std::move(entries));
    }

    void AddSceneListener(Listener listener) {
        Entries entries = Copy();
        const auto firstCodeAdded = std::find_if(entries.begin(), entries.end(),
                                                 [](const Entry& entry) { return !entry.sceneBound; });
        entries.insert(firstCodeAdded, {std::move(listener), true});
        Replace(std::move(entries));
    }

    void RemoveAllListeners() {
        Entries entries = Copy();
        std::erase_if(entries, [](const Entry& entry) { return !entry.sceneBound; });
        Replace(std::move(entries));
    }

    // Calls the listeners as they stand now: one that adds or removes listeners changes the next call.
    void Invoke(Args... args) const {
        const std::shared_ptr<const Entries> snapshot = entries_;
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : *snapshot) {
            entry.call(args...);
        }
    }

    std::size_t Count() const { return entries_ ? entries_->size() : 0; }

private:
    struct Entry {
        Listener call;
        bool sceneBound;
    };
    using Entries = std::vector<Entry>;

    Entries Copy() const { return entries_ ? *entries_ : Entries{}; }
    void Replace(Entries entries) {
        entries_ = entries.empty() ? nullptr : std::make_shared<const Entries>(std::move(entries));
    }

    // Never changed once shared: an Invoke in progress keeps its own reference, so taking the snapshot
    // costs no copy and no allocation.
    std::shared_ptr<const Entries> entries_;
};

}  // namespace octo
