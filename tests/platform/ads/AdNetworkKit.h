#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace octo::test {

// Lines noted from any thread, with whether each came from the thread the test expects. Its lock
// orders what it holds, and nothing else.
class EventJournal {
public:
    EventJournal() = default;
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;
    // The network's last note happens before the journal goes: the frame loop's wait orders nothing.
    ~EventJournal() { std::lock_guard lock(mutex_); }

    void Note(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
        threads_.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Every line so far was noted on that thread.
    bool AllOn(std::thread::id thread) const {
        std::lock_guard lock(mutex_);
        for (const std::thread::id noted : threads_) {
            if (noted != thread) {
                return false;
            }
        }
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<std::thread::id> threads_;
};

// Notes every focus change the world sends, as the game's focus handlers would hear them.
class FocusSpy : public Component {
public:
    explicit FocusSpy(std::vector<bool>& heard) : heard_(&heard) {}
    void OnApplicationFocus(bool hasFocus) override { heard_->push_back(hasFocus); }

private:
    std::vector<bool>* heard_;
};

// A finger's tap: down and up again, a frame each.
inline void TapAt(World& world, Vector2 pixel) {
    world.Service<Input>().Press(pixel);
    world.Step();
    world.Service<Input>().Release();
    world.Step();
}

// False when there is no such object or it has no screen rectangle.
inline bool TapObject(World& world, std::string_view name) {
    const SceneObject* object = world.Find(name);
    const RectTransform* rect = object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) {
        return false;
    }
    TapAt(world, rect->ScreenRect().Center());
    return true;
}

}  // namespace octo::test
