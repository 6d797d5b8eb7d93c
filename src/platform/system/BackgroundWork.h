#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace octo {

// Work done away from the frame loop, as a phone's plug-ins do it: on a thread of its own natively;
// in the browser, which gives the page no threads, as a task of the page's event loop that runs
// after the current one (a frame, an input event) has returned. Either way the work must hand what
// it made to the frame through something made for crossing threads.
class BackgroundWork {
public:
    explicit BackgroundWork(std::function<void()> work);
    // Finishes the work first, so that nothing it reaches is taken down under it.
    ~BackgroundWork();
    BackgroundWork(BackgroundWork&&) noexcept = default;
    BackgroundWork& operator=(BackgroundWork&&) noexcept;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Returns once the work has run: it waits for the thread, or in the browser runs the work now
    // if its task has not come yet.
    void Finish();
#ifdef __EMSCRIPTEN__
    bool Done() const {
        return !task_ || task_->done;
    }
#endif

private:
#ifdef __EMSCRIPTEN__
    struct Task {
        std::function<void()> work;
        bool done = false;
    };
    static void RunTask(void* task);
    static void Run(Task& task);
    std::shared_ptr<Task> task_;
#else
    std::thread thread_;
#endif
};

}  // namespace octo
