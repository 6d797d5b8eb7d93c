#include "platform/routine/RoutineScheduler.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace octo {

RoutineScheduler::~RoutineScheduler() {
    for (std::size_t i = 0; i < tasks_.Size(); ++i) {
        tasks_[i].root.destroy();
    }
}

void RoutineScheduler::Start(SceneObject& owner, Routine routine) {
    if (!owner.ActiveInHierarchy() || owner.IsDestroyed()) {
        Log::Error("a routine cannot start on the inactive object " + owner.Name());
        return;
    }
    Routine::Handle handle = routine.Release();
    RoutineTask& task = tasks_.Add();
    task = RoutineTask{};
    task.scheduler = this;
    task.owner = &owner;
    task.root = handle;
    task.leaf = handle;
    handle.promise().task = &task;
    handle.resume();
}

void RoutineScheduler::StopAll(const SceneObject& owner) {
    for (std::size_t i = 0; i < tasks_.Size(); ++i) {
        if (tasks_[i].owner == &owner) {
            tasks_[i].stopped = true;
        }
    }
}

void RoutineScheduler::Resume() {
    // Routines started during this pass have run their first step and wait at least a frame.
    const std::size_t count = tasks_.Size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = tasks_[i];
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
    std::size_t running = 0;
    for (std::size_t i = 0; i < tasks_.Size(); ++i) {
        running += tasks_[i].finished || tasks_[i].stopped ? 0 : 1;
    }
    return running;
}

// Frees the frames of routines that ended or were stopped. Only here, between steps, is no routine on
// the call stack, so destroying a frame is always safe.
void RoutineScheduler::Collect() {
    tasks_.RemoveIf([](const RoutineTask& task) { return task.finished || task.stopped; },
                    [](RoutineTask& task) { task.root.destroy(); });
}

}  // namespace octo
