#include "platform/system/StorageWriter.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"

namespace octo {

StorageWriter::StorageWriter(World& world) : results_(world) {
#ifndef __EMSCRIPTEN__
    line_->results = &results_;
    thread_ = std::thread(&StorageWriter::Run, line_);
#endif
}

StorageWriter::~StorageWriter() {
#ifdef __EMSCRIPTEN__
    Wait();
#else
    const bool answered = Wait();
    {
        const std::lock_guard lock(line_->mutex);
        line_->stopping = true;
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

#ifdef __EMSCRIPTEN__

void StorageWriter::Hand(Job job) {
    std::string problem = job.write();
    results_.Post([done = std::move(job.done), problem = std::move(problem)] { done(problem); });
}

bool StorageWriter::Wait(std::chrono::milliseconds /*bound*/) {
    results_.Drain();
    return true;
}

#else

void StorageWriter::Hand(Job job) {
    {
        const std::lock_guard lock(line_->mutex);
        auto same = std::find_if(line_->jobs.begin(), line_->jobs.end(),
                                 [&job](const Job& queued) { return job.name && queued.name == job.name; });
        if (same != line_->jobs.end()) {
            *same = std::move(job);
        } else {
            line_->jobs.push_back(std::move(job));
        }
    }
    line_->changed.notify_all();
}

bool StorageWriter::Wait(std::chrono::milliseconds bound) {
    std::unique_lock lock(line_->mutex);
    const bool answered =
        line_->changed.wait_for(lock, bound, [this] { return line_->jobs.empty() && !line_->writing; });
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
        if (line->jobs.empty()) {
            return;
        }
        Job job = std::move(line->jobs.front());
        line->jobs.pop_front();
        line->writing = true;
        lock.unlock();
        std::string problem = job.write();
        lock.lock();
        line->writing = false;
        if (line->results != nullptr) {
            line->results->Post(
                [done = std::move(job.done), problem = std::move(problem)] { done(problem); });
        }
        line->changed.notify_all();
    }
}

#endif

}  // namespace octo
