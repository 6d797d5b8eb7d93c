#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WorldService.h"

namespace octo {

class SceneObject;
class World;

// A scene load in the background, as its caller watches it.
struct AsyncOperation {
    // From 0 to 0.9 while the scene loads; it stays at 0.9 while activation is held, and is 1 once
    // the scene has taken over.
    float progress = 0;
    // While false, the loaded scene waits instead of replacing the current one.
    bool allowSceneActivation = true;
    bool isDone = false;
};

// The world's scenes: each is a builder that makes the scene's objects, registered by name. Loading a
// scene replaces the current one at the end of a frame: every object is destroyed except those kept
// with DontDestroyOnLoad, then the builder runs, and the new objects wake together once it is done.
// The old scene's objects read as destroyed at once and are removed after the next frame's updates.
class SceneManager : public WorldService {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world) : world_(&world) {}

    // A builder registered again under the same name replaces the earlier one.
    void RegisterScene(std::string name, Builder build);
    // Replaces the current scene at the end of this frame; the last request of a frame wins.
    void LoadScene(std::string_view name);
    // Loads over the next frames and replaces the current scene once loaded and allowed. Loads run one
    // after another in the order asked for. The operation stays valid until a load is asked for after
    // it is done. An unknown name gives an operation that is already over, having loaded nothing.
    AsyncOperation& LoadSceneAsync(std::string_view name);
    // Keeps a root object and its children through every later load.
    void DontDestroyOnLoad(SceneObject& object);
    // Empty until the first scene has been activated.
    const std::string& ActiveSceneName() const { return activeScene_; }

    // Loads finish here, once the frame's destroyed objects are gone.
    void EndFrame() override;

private:
    struct Load {
        AsyncOperation operation;
        std::string scene;
        int framesLoaded = 0;
    };

    const Builder* FindBuilder(std::string_view name) const;
    void ForgetFinishedLoads();
    void AdvanceFirstLoad();
    void Activate(const std::string& name);

    World* world_;
    std::vector<std::pair<std::string, Builder>> builders_;
    std::vector<std::unique_ptr<Load>> loads_;
    std::vector<std::unique_ptr<Load>> finished_;
    std::optional<std::string> loadAtFrameEnd_;
    std::string activeScene_;
};

}  // namespace octo
