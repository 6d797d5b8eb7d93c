#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/system/BackgroundWork.h"

namespace octo {

// The thread an ad network raises its events on, as a phone's advertising SDK does. The frame thread
// hands it a batch of notices and waits until every one has been raised, so that what the handlers
// did is done before the frame goes on, in every run at the same point of the game.
//
// That wait is on purpose no synchronisation: the frame thread watches the count of raised batches
// with relaxed reads, so nothing the handlers did happens-before the rest of the frame by way of it. A
// handler must hand on what it does through something made for crossing threads (atomic flags, the
// frame queue), and a thread checker reports one that touches the frame thread's data instead.
// Synchronize orders everything raised so far before the caller's next step, for taking down what the
// handlers reach.
//
// The browser gives the page no threads: there each batch is raised by a task of the page's event loop
// once the frame that handed it over has returned, and what the handlers post reaches the next frame.
class NetworkThread {
public:
    using Notice = std::function<void()>;
    // More notices than are ever due at once; batches up to it change hands without allocating.
    static constexpr std::size_t kBatchCapacity = 16;

    // An empty batch with room for kBatchCapacity notices.
    static std::vector<Notice> EmptyBatch();

    NetworkThread();
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // Returns once every notice has been raised on the network's thread, in order, with the batch
    // empty again. The vectors change hands rather than being made, so a frame's delivery allocates
    // nothing once they have grown to the largest batch.
    void Deliver(std::vector<Notice>& batch);
    void Synchronize() const;
    std::thread::id Id() const;

private:
#ifdef __EMSCRIPTEN__
    std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
    std::vector<BackgroundWork> raising_;
#else
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Notice> batch_ = EmptyBatch();
    std::uint64_t handed_ = 0;
    std::uint64_t taken_ = 0;
    bool stopping_ = false;
    std::atomic<std::uint64_t> raised_{0};
    // Last, so that it starts once everything above exists and is joined before any of it ends.
    std::thread thread_;
#endif
};

}  // namespace octo
