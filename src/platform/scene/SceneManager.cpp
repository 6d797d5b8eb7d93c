/*
 * Swaps the world's objects for those a registered builder makes. Requests are only recorded when
 * made: LoadScene fills a single slot and LoadSceneAsync a queue, then EndFrame serves the slot
 * first and moves the queue's front load on by one step. Both paths end in Activate, which looks
 * the builder up again by name, so one replaced in the meantime is the one that runs. Entries in
 * builders_ are never removed, which lets Activate dereference that lookup unchecked.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace octo {
namespace {

// A background load reads a tenth of its scene a frame; the last tenth is the activation itself.
constexpr int kLoadFrames = 9;

// Marks a root that survives loads. It goes with its object, so nothing remembers a destroyed one.
class KeptAcrossLoads : public Component {};

// A template, so that RegisterScene gets an iterator it can write through and FindBuilder a const
// one.
template <class Builders>
auto FindNamed(Builders& builders, std::string_view name) {
    return std::find_if(builders.begin(), builders.end(),
                        [name](const auto& entry) { return entry.first == name; });
}

void ReportUnknown(std::string_view name) {
    Log::Error("no scene named \"" + std::string(name) + "\" is registered");
}

}  // namespace

void SceneManager::RegisterScene(std::string name, Builder build) {
    const auto found = FindNamed(builders_, name);
    if (found != builders_.end()) {
        found->second = std::move(build);
    } else {
        builders_.emplace_back(std::move(name), std::move(build));
    }
}

void SceneManager::LoadScene(std::string_view name) {
    ForgetFinishedLoads();
    if (FindBuilder(name) == nullptr) {
        ReportUnknown(name);
        return;
    }
    loadAtFrameEnd_ = std::string(name);
}

AsyncOperation& SceneManager::LoadSceneAsync(std::string_view name) {
    ForgetFinishedLoads();
    // Each load has its own allocation, so the returned reference survives growth of the vectors
    // and the move from loads_ to finished_.
    auto load = std::make_unique<Load>();
    load->scene = std::string(name);
    if (FindBuilder(name) == nullptr) {
        ReportUnknown(name);
        load->operation.isDone = true;
        finished_.push_back(std::move(load));
        return finished_.back()->operation;
    }
    loads_.push_back(std::move(load));
    return loads_.back()->operation;
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    if (object.Parent() != nullptr) {
        Log::Error("only a root object can be kept across scene loads, not " + object.Name());
        return;
    }
    if (object.GetComponent<KeptAcrossLoads>() == nullptr) {
        object.AddComponent<KeptAcrossLoads>();
    }
}

void SceneManager::EndFrame() {
    if (loadAtFrameEnd_) {
        // The slot is emptied before the builder runs, so a LoadScene made by the builder stays
        // for the next frame's end.
        const std::string name = std::exchange(loadAtFrameEnd_, std::nullopt).value();
        Activate(name);
    }
    AdvanceFirstLoad();
}

const SceneManager::Builder* SceneManager::FindBuilder(std::string_view name) const {
    const auto found = FindNamed(builders_, name);
    return found != builders_.end() ? &found->second : nullptr;
}

void SceneManager::ForgetFinishedLoads() {
    finished_.clear();
}

void SceneManager::AdvanceFirstLoad() {
    if (loads_.empty()) {
        return;
    }
    Load& load = *loads_.front();
    // Nine calls raise progress from 1/10 to 9/10, each returning here; the tenth is the first
    // that can activate.
    if (load.framesLoaded < kLoadFrames) {
        ++load.framesLoaded;
        load.operation.progress = static_cast<float>(load.framesLoaded) / (kLoadFrames + 1);
        return;
    }
    if (!load.operation.allowSceneActivation) {
        return;
    }
    // Out of both lists while the builder runs: a load requested there may grow loads_ and clears
    // finished_, which would otherwise free this record.
    std::unique_ptr<Load> done = std::move(loads_.front());
    loads_.erase(loads_.begin());
    Activate(done->scene);
    done->operation.progress = 1;
    done->operation.isDone = true;
    finished_.push_back(std::move(done));
}

void SceneManager::Activate(const std::string& name) {
    // A copy: the builder may register scenes, which would move the stored one while it runs.
    const Builder build = *FindBuilder(name);
    for (SceneObject* root : world_->RootObjects()) {
        if (root->GetComponent<KeptAcrossLoads>() == nullptr) {
            world_->Destroy(*root);
        }
    }
    activeScene_ = name;
    world_->Construct([this, &build] { build(*world_); });
}

}  // namespace octo
