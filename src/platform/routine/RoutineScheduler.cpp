#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace octo {

RoutineScheduler::~RoutineScheduler() {
    for (auto& task : tasks_) {
        task->root.destroy();
    }
}

RoutineTask& RoutineScheduler::NewTask() {
    if (spare_.empty()) {
        tasks_.push_back(std::make_unique<RoutineTask>());
    } else {
        tasks_.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    RoutineTask& task = *tasks_.back();
    task = RoutineTask{};
    task.scheduler = this;
    return task;
}

void RoutineScheduler::Start(SceneObject& owner, Routine routine) {
    if (!owner.ActiveInHierarchy() || owner.IsDestroyed()) {
        Log::Error("a routine cannot start on the inactive object " + owner.Name());
        return;
    }
    Routine::Handle handle = routine.Release();
    RoutineTask& task = NewTask();
    task.owner = &owner;
    task.root = handle;
    task.leaf = handle;
    handle.promise().task = &task;
    handle.resume();
}

void RoutineScheduler::StopAll(const SceneObject& owner) {
    for (auto& task : tasks_) {
        if (task->owner == &owner) {
            task->stopped = true;
        }
    }
}

void RoutineScheduler::Resume() {
    // Routines started during this pass have run their first step and wait at least a frame.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.finished || task.stopped || task.dueFrame > clock_->frame ||
            task.dueTime > clock_->frameTime) {
            continue;
        }
        clock_->eventTime = task.dueTime == kAtFrameStart ? clock_->frameTime : task.dueTime;
        task.leaf.resume();
        clock_->eventTime = clock_->frameTime;
    }
    Collect();
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        tasks_.begin(), tasks_.end(), [](const auto& task) { return !task->finished && !task->stopped; }));
}

// Frees the frames of routines that ended or were stopped. Only here, between steps, is no routine on
// the call stack, so destroying a frame is always safe.
void RoutineScheduler::Collect() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i]->finished || tasks_[i]->stopped) {
            tasks_[i]->root.destroy();
            spare_.push_back(std::move(tasks_[i]));
        } else if (kept++ != i) {
            tasks_[kept - 1] = std::move(tasks_[i]);
        }
    }
    tasks_.resize(kept);
}

}  // namespace octo
