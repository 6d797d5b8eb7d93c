#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace octo {

// Listeners that an event calls, of two kinds: those the scene bound (as an editor would) and those
// code added at run time. Removing "all" listeners removes only code's, so a scene's wiring survives
// the game re-routing an event. Scene-bound listeners run first, each kind in the order added.
class EventList {
public:
    using Listener = std::function<void()>;

    void AddListener(Listener listener);
    void AddSceneListener(Listener listener);
    void RemoveAllListeners();
    // Calls the listeners as they stand now: one that adds or removes listeners changes the next call.
    void Invoke();
    std::size_t Count() const;

private:
    struct Entry {
        Listener call;
        bool sceneBound;
    };
    using Entries = std::vector<Entry>;

    Entries Copy() const;
    void Replace(Entries entries);

    // Never changed once shared: an Invoke in progress keeps its own reference, so taking the snapshot
    // costs no copy and no allocation.
    std::shared_ptr<const Entries> entries_;
};

}  // namespace octo
