#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/WorldService.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Material.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/tween/TweenService.h"

namespace octo {

// Everything one run of the game lives in: the scene objects, the clock, the routines, the tweens, the
// random generator, the preferences store and the engine's services. A frame runs: the services' frame
// start (input), Start of new components, Update of every active component in creation order,
// routines whose wait is over, tweens and delayed calls, removal of destroyed objects, the services'
// frame end, and the store written if the frame changed it.
class World {
public:
    explicit World(std::unique_ptr<PrefsStore> prefs, std::uint64_t seed = 0);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // From now on the object and its children read as destroyed and their routines and tweens stop;
    // they are removed after this frame's updates.
    void Destroy(SceneObject& object);
    // Objects made while `build` runs wake together when it returns, as a template or a scene is
    // instantiated whole: every component's fields are set before any of them is awake.
    template <class Build>
    void Construct(Build&& build);

    // The live objects without a parent, in creation order.
    std::vector<SceneObject*> RootObjects() const;
    // The first live object of that name, active or not, in creation order; none when there is none.
    SceneObject* Find(std::string_view name) const;

    void Step(Ticks delta = kTicksPerFrame);
    // Losing the focus and quitting save the preferences and wait, within a bound, for the storage
    // writer to put everything handed to it on the disk.
    void SetFocus(bool hasFocus);
    void Quit();
    // A paused world's frames still read input, run the services and remove destroyed objects, but its
    // clock stands still: no Update, routine, tween or delayed call runs and the sounds hold, as a phone
    // holds an app whose screen something else covers.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // The time of the event being handled (see WorldClock): the game's time, which a pause stops.
    Ticks Now() const { return clock_.eventTime; }
    // The time that runs on through pauses, for what covers the game meanwhile.
    Ticks RunTime() const { return clock_.eventTime + pausedTicks_; }
    float DeltaTime() const { return TicksToSeconds(clock_.delta); }
    std::int64_t FrameCount() const { return clock_.frame; }

    Random& GetRandom() { return random_; }
    TweenService& Tweens() { return tweens_; }
    RoutineScheduler& Routines() { return routines_; }
    PrefsStore& Prefs() { return *prefs_; }

    Material& CreateMaterial(std::string name, Color color);

    // The world's one T, made on first use as T(World&). T derives from WorldService.
    template <class T>
    T& Service();

private:
    friend class SceneObject;
    friend class Component;

    void Register(Component& component, bool updates, bool starts);
    void Enable(Component& component);
    void Disable(Component& component);
    void BeginConstruct() { ++constructDepth_; }
    void EndConstruct();
    bool Constructing() const { return constructDepth_ > 0; }

    void RunStarts();
    void RunUpdates();
    void RemoveDestroyed();
    void SendDestroy(SceneObject& object);
    void SaveAndWait();
    template <class Call>
    void ForEachLiveComponent(Call&& call);

    WorldClock clock_;
    Random random_;
    std::unique_ptr<PrefsStore> prefs_;
    struct ServiceEntry {
        const void* key;
        std::unique_ptr<WorldService> service;
    };
    std::vector<ServiceEntry> services_;
    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> updaters_;
    std::vector<Component*> starters_;
    std::vector<SceneObject*> destroyed_;
    std::vector<SceneObject*> constructed_;
    int constructDepth_ = 0;
    bool paused_ = false;
    Ticks pausedTicks_ = 0;
    // Declared last so that routine frames and tween callbacks end before the objects they refer to.
    RoutineScheduler routines_{clock_};
    TweenService tweens_{clock_};
};

template <class T>
T& World::Service() {
    static const char key = 0;
    for (ServiceEntry& entry : services_) {
        if (entry.key == &key) {
            return static_cast<T&>(*entry.service);
        }
    }
    auto made = std::make_unique<T>(*this);
    T& service = *made;
    services_.push_back({&key, std::move(made)});
    return service;
}

template <class Build>
void World::Construct(Build&& build) {
    BeginConstruct();
    build();
    EndConstruct();
}

}  // namespace octo
