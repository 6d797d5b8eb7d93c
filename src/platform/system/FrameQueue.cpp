/*
 * Posting threads push nodes onto a shared linked stack; the frame thread detaches the whole chain
 * in one exchange, reverses it and runs it.
 */
#include "platform/system/FrameQueue.h"

#include <memory>
#include <utility>

namespace octo {

FrameQueue::~FrameQueue() {
    // Work still queued here is freed without being run.
    for (Node* node = newest_.exchange(nullptr, std::memory_order_acquire); node != nullptr;) {
        std::unique_ptr<Node> owned(node);
        node = node->next;
    }
}

void FrameQueue::Post(Work work) {
    Node* node = new Node{std::move(work), newest_.load(std::memory_order_relaxed)};
    // A failed exchange writes the current head into node->next, so the retry links to it; release
    // pairs with the acquire in Drain.
    while (!newest_.compare_exchange_weak(node->next, node, std::memory_order_release,
                                          std::memory_order_relaxed)) {
    }
}

void FrameQueue::Drain() {
    for (Node* node = TakeInPostingOrder(newest_.exchange(nullptr, std::memory_order_acquire));
         node != nullptr;) {
        std::unique_ptr<Node> owned(node);
        node = node->next;
        owned->work();
    }
}

// The list is pushed newest first; the frame runs it oldest first.
FrameQueue::Node* FrameQueue::TakeInPostingOrder(Node* newestFirst) {
    // A chain of C, B, A comes back as A, B, C.
    Node* oldestFirst = nullptr;
    while (newestFirst != nullptr) {
        Node* next = newestFirst->next;
        newestFirst->next = oldestFirst;
        oldestFirst = newestFirst;
        newestFirst = next;
    }
    return oldestFirst;
}

}  // namespace octo
