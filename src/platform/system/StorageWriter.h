#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/WorldService.h"
#include "platform/system/FrameQueue.h"

namespace octo {

class World;

// Puts the game's files on the disk away from the frame: a file's sync can take milliseconds, many
// more while something else uses the disk, which a frame cannot spare. Natively one thread of its own
// writes what the frame hands it, in the order handed; in the browser, which gives the page no threads,
// the writes wait, in the same order, for a moment the page has nothing else to do (or for Wait()),
// so that they are not done on a frame that animates. What came of a write (empty, or what went wrong)
// comes back to the frame that follows, so that the code that handed it decides what a failure means.
class StorageWriter : public WorldService {
public:
    // Does one write on the writer: empty when it worked, else what went wrong, in words for the log.
    using Write = std::function<std::string()>;
    // Hears on the frame what came of the write.
    using Done = std::function<void(const std::string& problem)>;

    // Long enough for a busy disk, short enough that a dead one does not keep the game from ending.
    static constexpr std::chrono::milliseconds kWaitBound{5000};

    explicit StorageWriter(World& world);
    // Waits for what was handed, within the bound, before the thread ends.
    ~StorageWriter() override;
    StorageWriter(const StorageWriter&) = delete;
    StorageWriter& operator=(const StorageWriter&) = delete;

    // For a file whose newest text is all that matters: one handed under the same name and not yet
    // written is replaced, in its place in the line.
    void Replace(std::string name, Write write, Done done);
    // For a write that adds to what came before: never dropped, done after every write handed earlier.
    void Append(Write write, Done done);
    // Returns once every write handed so far is done, and their results have been heard; false, with
    // an error line, when the disk has not answered within the bound.
    bool Wait(std::chrono::milliseconds bound = kWaitBound);

    void BeginFrame() override { results_.Drain(); }

private:
    struct Job {
        std::optional<std::string> name;
        Write write;
        Done done;
    };

    void Hand(Job job);
    // Puts the job last in the line, or in the place of the one it replaces.
    static void Queue(std::deque<Job>& jobs, Job job);

    FrameQueue results_;
#ifdef __EMSCRIPTEN__
    // The writes not yet done, shared with the idle callback that will do them, which may come after
    // the writer is gone.
    struct Line {
        std::deque<Job> jobs;
        FrameQueue* results = nullptr;
        bool called = false;
    };

    static void WriteWhenIdle(void* line);
    static void WriteAll(Line& line);

    std::shared_ptr<Line> line_ = std::make_shared<Line>();
#else
    // What the thread and the frame share, owned by both: a thread left on a dead disk must not write
    // into a writer that is gone.
    struct Line {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<Job> jobs;
        bool writing = false;
        bool stopping = false;
        FrameQueue* results = nullptr;
    };

    static void Run(const std::shared_ptr<Line>& line);

    std::shared_ptr<Line> line_ = std::make_shared<Line>();
    std::thread thread_;
#endif
};

}  // namespace octo
