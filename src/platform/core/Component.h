#pragma once

namespace octo {

class SceneObject;
class World;
class Routine;

// A behaviour attached to a scene object. The world calls the lifecycle methods: Awake once when the
// object is first active, OnEnable/OnDisable as it becomes active and enabled or stops being so, Start
// before its first Update, Update every frame (only for classes that override it), OnDestroy when it is
// removed, and the application's focus changes and quit.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object_; }
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}
    // The first touch went down on this object's collider, came up after such a press, or was
    // cancelled by the platform after such a press.
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerCancel() {}

protected:
    // Runs the routine on this component's object: its first step now, the rest as its waits end.
    // It stops when the object is deactivated or destroyed.
    void StartRoutine(Routine routine);

private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableSent_ = false;
    bool hasStart_ = false;
    bool startQueued_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace octo
