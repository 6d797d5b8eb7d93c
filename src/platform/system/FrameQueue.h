#pragma once

#include <atomic>
#include <functional>

#include "platform/core/WorldService.h"

namespace octo {

class World;

// Work handed to the frame loop from other threads: posted from any thread, run on the frame thread
// at the start of a frame (when the queue's turn comes among the services), in the order it was posted. The
// engine's lists are not safe from another thread, so whatever a callback from another thread wants of the
// game goes through here. Posting takes no lock: the work joins a list with a compare-and-swap, and the frame
// takes the whole list at once. Work that posts more work runs that at the next frame.
class FrameQueue : public WorldService {
public:
    using Work = std::function<void()>;

    explicit FrameQueue(World& /*world*/) {}
    ~FrameQueue() override;
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    void Post(Work work);
    // Runs what has been posted so far.
    void Drain();

    void BeginFrame() override { Drain(); }

private:
    struct Node {
        Work work;
        Node* next;
    };

    static Node* TakeInPostingOrder(Node* newestFirst);

    std::atomic<Node*> newest_{nullptr};
};

}  // namespace octo
