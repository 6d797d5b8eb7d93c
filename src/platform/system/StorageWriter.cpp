/*
 * Runs the handed writes one at a time, in the order of the line, and posts what came of them to
 * results_. Hand queues a job in the shared Line; natively Run takes it out on the thread, in the
 * browser WriteAll does so from the idle callback or from Wait. The done callbacks are heard when
 * BeginFrame or Wait drains results_, not on the native thread.
 */
#include "platform/system/StorageWriter.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace octo {

#ifdef __EMSCRIPTEN__
namespace {

// clang-format off
// The callback is a function of the module's table, called with its argument once the page is idle, or
// after half a second of a page that never is. Safari has no idle callbacks: there, after the task that
// asks, which is after the frame.
EM_JS(void, octo_call_when_idle, (void* callback, void* argument), {
    const call = () => getWasmTableEntry(callback)(argument);
    if (window.requestIdleCallback) {
        requestIdleCallback(call, {timeout: 500});
    } else {
        setTimeout(call, 0);
    }
});
// clang-format on

}  // namespace
#endif

StorageWriter::StorageWriter(World& world) : results_(world) {
#ifdef __EMSCRIPTEN__
    line_->results = &results_;
#else
    line_->results = &results_;
    // The thread gets its own copy of line_, which keeps the Line alive after a detach. results is
    // set before this because Run reads it.
    thread_ = std::thread(&StorageWriter::Run, line_);
#endif
}

StorageWriter::~StorageWriter() {
#ifdef __EMSCRIPTEN__
    Wait();
    line_->results = nullptr;
#else
    const bool answered = Wait();
    {
        const std::lock_guard lock(line_->mutex);
        line_->stopping = true;
        // Run posts while it holds this same mutex, so once it is cleared here no late write can
        // reach results_.
        line_->results = nullptr;
    }
    line_->changed.notify_all();
    // A write stuck on a dead disk would hold the game's end for good: the thread is left to it, and
    // owns what it still needs.
    if (answered) {
        thread_.join();
    } else {
        thread_.detach();
    }
#endif
}

void StorageWriter::Replace(std::string name, Write write, Done done) {
    Hand({std::move(name), std::move(write), std::move(done)});
}

void StorageWriter::Append(Write write, Done done) {
    Hand({std::nullopt, std::move(write), std::move(done)});
}

void StorageWriter::Queue(std::deque<Job>& jobs, Job job) {
    // A job without a name matches nothing. With A, an append and B in line, a new A takes the
    // first place, ahead of the append; an A already taken out to be written is not found, so the
    // newer one goes last.
    auto same = std::find_if(jobs.begin(), jobs.end(),
                             [&job](const Job& queued) { return job.name && queued.name == job.name; });
    if (same != jobs.end()) {
        *same = std::move(job);
    } else {
        jobs.push_back(std::move(job));
    }
}

#ifdef __EMSCRIPTEN__

void StorageWriter::Hand(Job job) {
    Queue(line_->jobs, std::move(job));
    // One callback serves every job handed before it comes.
    if (!line_->called) {
        line_->called = true;
        octo_call_when_idle(reinterpret_cast<void*>(&StorageWriter::WriteWhenIdle),
                            new std::weak_ptr<Line>(line_));
    }
}

void StorageWriter::WriteWhenIdle(void* line) {
    // Takes back the handle that Hand allocated, so it is freed even when the Line is already
    // gone.
    const std::unique_ptr<std::weak_ptr<Line>> handle(static_cast<std::weak_ptr<Line>*>(line));
    if (const std::shared_ptr<Line> alive = handle->lock()) {
        alive->called = false;
        WriteAll(*alive);
    }
}

void StorageWriter::WriteAll(Line& line) {
    while (!line.jobs.empty()) {
        Job job = std::move(line.jobs.front());
        line.jobs.pop_front();
        std::string problem = job.write();
        if (line.results != nullptr) {
            line.results->Post([done = std::move(job.done), problem = std::move(problem)] { done(problem); });
        }
    }
}

bool StorageWriter::Wait(std::chrono::milliseconds /*bound*/) {
    // The bound has no use here: the writes are done on the spot, within this call.
    WriteAll(*line_);
    results_.Drain();
    return true;
}

#else

void StorageWriter::Hand(Job job) {
    {
        const std::lock_guard lock(line_->mutex);
        Queue(line_->jobs, std::move(job));
    }
    line_->changed.notify_all();
}

bool StorageWriter::Wait(std::chrono::milliseconds bound) {
    std::unique_lock lock(line_->mutex);
    // An empty line is not enough, since Run takes a job out before writing it; writing covers
    // that one.
    const bool answered =
        line_->changed.wait_for(lock, bound, [this] { return line_->jobs.empty() && !line_->writing; });
    // Released before the drain because a done callback may hand a new write, and Hand takes this
    // mutex.
    lock.unlock();
    if (!answered) {
        Log::Error("Storage: the disk has not answered in " + std::to_string(bound.count()) +
                   " ms; what the game handed it since may not be saved");
    }
    results_.Drain();
    return answered;
}

void StorageWriter::Run(const std::shared_ptr<Line>& line) {
    std::unique_lock lock(line->mutex);
    while (true) {
        line->changed.wait(lock, [&line] { return line->stopping || !line->jobs.empty(); });
        // Stopping does not drop queued jobs: the loop ends only once the line is empty.
        if (line->jobs.empty()) {
            return;
        }
        Job job = std::move(line->jobs.front());
        line->jobs.pop_front();
        line->writing = true;
        // Unlocked during the write, so that the frame can hand over more without waiting for the
        // disk.
        lock.unlock();
        std::string problem = job.write();
        lock.lock();
        line->writing = false;
        if (line->results != nullptr) {
            // Posted before the lock is let go, so a Wait that sees the line finished also finds
            // this result when it drains.
            line->results->Post(
                [done = std::move(job.done), problem = std::move(problem)] { done(problem); });
        }
        line->changed.notify_all();
    }
}

#endif

}  // namespace octo
