/*
 * Drives scene objects and their components from creation to removal, one Step per frame. Flags on
 * each component record which callbacks it has had, and the loops here consult them before
 * calling. Objects own their components, while the world's component lists hold plain pointers in
 * registration order. Destroy therefore just marks and queues; RemoveDestroyed later sends the
 * last callbacks, clears those lists and frees the objects.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/system/StorageWriter.h"

namespace octo {

// The store must not be null: it is dereferenced here and used unchecked from then on.
World::World(std::unique_ptr<PrefsStore> prefs, std::uint64_t seed)
    : random_(seed), prefs_(std::move(prefs)) {
    // Made first, so that it is the first service to go: it finishes the writes before the others,
    // and the store whose files it writes, are gone.
    prefs_->SaveThrough(Service<StorageWriter>());
}

World::~World() {
    // Every component hears of its end, so that the game's registered statics are cleared with it.
    for (auto& object : objects_) {
        SendDestroy(*object);
    }
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    // The vector holds pointers, so the returned reference survives its growth and lasts until the
    // object is removed.
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    if (Constructing()) {
        object.constructing_ = true;
        constructed_.push_back(&object);
    }
    object.SetParent(parent, false);
    return object;
}

std::vector<SceneObject*> World::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_) {
        if (!object->destroyed_ && object->parent_ == nullptr) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

SceneObject* World::Find(std::string_view name) const {
    for (const auto& object : objects_) {
        if (!object->destroyed_ && object->name_ == name) {
            return object.get();
        }
    }
    return nullptr;
}

void World::Destroy(SceneObject& object) {
    if (object.destroyed_) {
        return;
    }
    // Marked before the recursion and the callbacks to come, so a second Destroy returns at once
    // and the object is queued a single time.
    object.destroyed_ = true;
    for (auto& component : object.components_) {
        component->destroyed_ = true;
    }
    tweens_.CancelAll(object);
    routines_.StopAll(object);
    destroyed_.push_back(&object);
    for (SceneObject* child : object.children_) {
        Destroy(*child);
    }
}

// Wakes the batch when the outermost Construct ends: with two nested, the inner end lowers the
// depth from 2 to 1 and returns, the outer reaches 0.
void World::EndConstruct() {
    if (--constructDepth_ > 0) {
        return;
    }
    // Taken out of the member first, because an Awake below may construct further objects, which
    // then form a batch of their own.
    std::vector<SceneObject*> built;
    built.swap(constructed_);
    for (SceneObject* object : built) {
        object->constructing_ = false;
    }
    for (SceneObject* object : built) {
        // Size and active flag are read again each round, since an Awake may add components or
        // switch the object off.
        for (std::size_t i = 0; i < object->components_.size() && object->activeInHierarchy_; ++i) {
            Enable(*object->components_[i]);
        }
    }
}

void World::Register(Component& component, bool updates, bool starts) {
    component.hasStart_ = starts;
    components_.push_back(&component);
    if (updates) {
        updaters_.push_back(&component);
    }
}

void World::Enable(Component& component) {
    if (component.destroyed_) {
        return;
    }
    // The flag is set before the call, so an Awake that leads back here does not run twice.
    if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
    }
    // Awake may have switched the object or the component off again.
    if (!component.enabled_ || component.enableSent_ || !component.object_->activeInHierarchy_) {
        return;
    }
    component.enableSent_ = true;
    component.OnEnable();
    // startQueued_ keeps a component that is disabled and enabled again before its Start from
    // being queued twice.
    if (component.hasStart_ && !component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        starters_.push_back(&component);
    }
}

// Calls OnDisable just when an OnEnable is outstanding. The component stays in the lists, where
// the loops skip it while enableSent_ is false.
void World::Disable(Component& component) {
    if (component.enableSent_) {
        component.enableSent_ = false;
        component.OnDisable();
    }
}

void World::Step(Ticks delta) {
    clock_.frame += 1;
    clock_.delta = paused_ ? 0 : delta;
    clock_.frameTime += clock_.delta;
    clock_.eventTime = clock_.frameTime;
    // Paused with a delta of 1000, frameTime stands still and pausedTicks_ gains 1000, so RunTime
    // keeps moving; unpaused, this adds 0.
    pausedTicks_ += delta - clock_.delta;
    // By index: a service may make another on first use.
    for (std::size_t i = 0; i < services_.size(); ++i) {
        services_[i].service->BeginFrame();
    }
    RunStarts();
    if (!paused_) {
        RunUpdates();
        routines_.Resume();
        tweens_.Advance();
    }
    RemoveDestroyed();
    for (std::size_t i = 0; i < services_.size(); ++i) {
        services_[i].service->EndFrame();
    }
    if (prefs_->IsDirty()) {
        prefs_->Save();
    }
}

// A component queued by a Start in this pass lies beyond count and waits for the next frame. One
// that is disabled by now stays queued until it is enabled again.
void World::RunStarts() {
    const std::size_t count = starters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *starters_[i];
        if (!component.destroyed_ && component.enableSent_ && !component.started_) {
            component.started_ = true;
            component.Start();
        }
    }
    std::erase_if(starters_, [](const Component* c) { return c->started_ || c->destroyed_; });
}

void World::RunUpdates() {
    // Components made during this pass have their first Update next frame.
    const std::size_t count = updaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *updaters_[i];
        // A component with its own Start gets no Update before that has run; one without needs
        // just to be enabled.
        if (!component.destroyed_ && component.enableSent_ && (component.started_ || !component.hasStart_)) {
            component.Update();
        }
    }
}

// Goes by index up to the count at entry, because a call may create components and so move the
// array.
template <class Call>
void World::ForEachLiveComponent(Call&& call) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *components_[i];
        if (!component.destroyed_ && component.enableSent_) {
            call(component);
        }
    }
}

void World::SetPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    for (std::size_t i = 0; i < services_.size(); ++i) {
        services_[i].service->SetPaused(paused);
    }
}

void World::SetFocus(bool hasFocus) {
    // The callbacks come before the save, so that what they store is written with it.
    ForEachLiveComponent([hasFocus](Component& component) { component.OnApplicationFocus(hasFocus); });
    if (!hasFocus) {
        SaveAndWait();
    }
}

void World::Quit() {
    ForEachLiveComponent([](Component& component) { component.OnApplicationQuit(); });
    SaveAndWait();
}

// A game that loses its focus may be ended without another word, so what it stored is on the disk
// before this returns.
void World::SaveAndWait() {
    prefs_->Save();
    Service<StorageWriter>().Wait();
}

// A component that never woke gets neither callback; for the others OnDisable, if due, precedes
// OnDestroy.
void World::SendDestroy(SceneObject& object) {
    for (auto& component : object.components_) {
        Disable(*component);
        if (component->awoken_) {
            component->OnDestroy();
        }
    }
}

void World::RemoveDestroyed() {
    if (destroyed_.empty()) {
        return;
    }
    // OnDestroy may destroy more objects: they join this removal.
    for (std::size_t i = 0; i < destroyed_.size(); ++i) {
        SendDestroy(*destroyed_[i]);
    }
    // Reads the parents' flags, so it must run before objects are freed. If a parent and its child
    // both go, just the parent is unlinked from a surviving object.
    for (SceneObject* object : destroyed_) {
        if (object->parent_ != nullptr && !object->parent_->destroyed_) {
            std::erase(object->parent_->children_, object);
        }
    }
    destroyed_.clear();
    auto gone = [](const Component* c) { return c->destroyed_; };
    // The plain pointer lists are cleared before objects_, since the test reads each component and
    // freeing an object frees its components.
    std::erase_if(components_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(starters_, gone);
    std::erase_if(objects_, [](const auto& object) { return object->destroyed_; });
}

Material& World::CreateMaterial(std::string name, Color color) {
    materials_.push_back(std::make_unique<Material>(Material{std::move(name), color}));
    return *materials_.back();
}

}  // namespace octo
