/*
 * Runs a callable outside the frame loop, on a thread or as a browser event-loop task. Destruction
 * and move assignment go through Finish first, so work already held is completed before it is let
 * go.
 */
#include "platform/system/BackgroundWork.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace octo {

BackgroundWork::~BackgroundWork() {
    Finish();
}

BackgroundWork& BackgroundWork::operator=(BackgroundWork&& other) noexcept {
    if (this != &other) {
        Finish();
#ifdef __EMSCRIPTEN__
        task_ = std::move(other.task_);
#else
        thread_ = std::move(other.thread_);
#endif
    }
    return *this;
}

#ifdef __EMSCRIPTEN__

BackgroundWork::BackgroundWork(std::function<void()> work)
    : task_(std::make_shared<Task>(Task{std::move(work)})) {
    // The event loop holds its own share, so that the task finds its record even once this is gone.
    emscripten_async_call(&BackgroundWork::RunTask, new std::shared_ptr<Task>(task_), 0);
}

void BackgroundWork::RunTask(void* task) {
    // Takes over the share allocated for the event loop, freeing it on return.
    const std::unique_ptr<std::shared_ptr<Task>> held(static_cast<std::shared_ptr<Task>*>(task));
    Run(**held);
}

void BackgroundWork::Run(Task& task) {
    if (!task.done) {
        // Marked before the call, so whichever of Finish and the event loop comes second does
        // nothing.
        task.done = true;
        std::function<void()> work = std::move(task.work);
        work();
    }
}

void BackgroundWork::Finish() {
    if (task_) {
        Run(*task_);
    }
}

#else

BackgroundWork::BackgroundWork(std::function<void()> work) : thread_(std::move(work)) {}

void BackgroundWork::Finish() {
    // False after a join or a move, so Finish can be called repeatedly.
    if (thread_.joinable()) {
        thread_.join();
    }
}

#endif

}  // namespace octo
