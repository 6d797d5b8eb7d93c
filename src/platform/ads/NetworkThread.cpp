#include "platform/ads/NetworkThread.h"

#include <cassert>
#include <thread>
#include <utility>

namespace octo {

std::vector<NetworkThread::Notice> NetworkThread::EmptyBatch() {
    std::vector<Notice> batch;
    batch.reserve(kBatchCapacity);
    return batch;
}

#ifdef __EMSCRIPTEN__

NetworkThread::NetworkThread() = default;

// A network taken down raises nothing more: what its notices reach is being taken down with it.
NetworkThread::~NetworkThread() {
    *open_ = false;
    raising_.clear();
}

void NetworkThread::Deliver(std::vector<Notice>& batch) {
    std::erase_if(raising_, [](BackgroundWork& work) { return work.Done(); });
    raising_.emplace_back([notices = std::exchange(batch, EmptyBatch()), open = open_]() mutable {
        for (Notice& notice : notices) {
            if (*open) {
                notice();
            }
        }
    });
}

void NetworkThread::Synchronize() const {}

std::thread::id NetworkThread::Id() const {
    return std::this_thread::get_id();
}

#else

NetworkThread::NetworkThread() : thread_([this] { Run(); }) {}

NetworkThread::~NetworkThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void NetworkThread::Deliver(std::vector<Notice>& batch) {
    assert(std::this_thread::get_id() != Id() && "a handler cannot wait for its own thread");
    std::uint64_t number = 0;
    {
        std::lock_guard lock(mutex_);
        batch_.swap(batch);
        number = ++handed_;
    }
    wake_.notify_one();
    // The batch takes the network's thread a few microseconds; a blocking wait would be an ordering.
    while (raised_.load(std::memory_order_relaxed) != number) {
        std::this_thread::yield();
    }
}

void NetworkThread::Synchronize() const {
    (void)raised_.load(std::memory_order_acquire);
}

void NetworkThread::Run() {
    std::vector<Notice> batch = EmptyBatch();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || handed_ != taken_; });
        if (handed_ == taken_) {
            return;
        }
        batch.swap(batch_);
        taken_ = handed_;
        const std::uint64_t number = taken_;
        lock.unlock();
        for (Notice& notice : batch) {
            notice();
        }
        // What the notices hold goes on this thread, before the frame thread hears they are done.
        batch.clear();
        raised_.store(number, std::memory_order_release);
        lock.lock();
    }
}

std::thread::id NetworkThread::Id() const {
    return thread_.get_id();
}

#endif

}  // namespace octo
