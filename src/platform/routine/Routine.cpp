#include "platform/routine/Routine.h"

#include "platform/routine/RoutineScheduler.h"

namespace octo {
namespace {

void SuspendUntil(Routine::Handle handle, Ticks dueTime) {
    RoutineTask& task = *handle.promise().task;
    task.leaf = handle;
    task.dueTime = dueTime;
    // A routine never resumes twice in one frame, however short its wait.
    task.dueFrame = task.scheduler->Clock().frame + 1;
}

}  // namespace

void Routine::FinalAwaiter::await_suspend(Handle handle) noexcept {
    promise_type& promise = handle.promise();
    if (promise.runningInline) {
        return;
    }
    if (promise.continuation) {
        // The awaiting routine may end this one's frame as it goes on: nothing here touches it after.
        promise.continuation.resume();
        return;
    }
    promise.task->finished = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

bool Routine::await_suspend(Handle parent) noexcept {
    promise_type& promise = handle_.promise();
    promise.task = parent.promise().task;
    promise.continuation = parent;
    promise.runningInline = true;
    handle_.resume();
    promise.runningInline = false;
    // Ended already: the awaiting routine goes on at once; otherwise it waits for this one to end.
    return !handle_.done();
}

void Wait::await_suspend(Routine::Handle handle) const noexcept {
    const Ticks now = handle.promise().task->scheduler->Clock().eventTime;
    SuspendUntil(handle, now + SecondsToTicks(seconds));
}

void NextFrame::await_suspend(Routine::Handle handle) const noexcept {
    SuspendUntil(handle, kAtFrameStart);
}

}  // namespace octo
