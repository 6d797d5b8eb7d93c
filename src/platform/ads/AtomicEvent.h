#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace octo {

namespace detail {

// What a subscription needs of its event's list, whatever the event's arguments.
class SubscriberList {
public:
    virtual ~SubscriberList() = default;
    virtual void Remove(std::uint64_t token) = 0;
};

}  // namespace detail

// The way back to one subscriber of an AtomicEvent. It does not keep the event alive: cancelling once
// the event is gone does nothing, so an owner may cancel its subscriptions whatever outlived what.
class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(std::weak_ptr<detail::SubscriberList> list, std::uint64_t token)
        : list_(std::move(list)), token_(token) {}

    void Cancel() {
        if (const std::shared_ptr<detail::SubscriberList> list = list_.lock()) {
            list->Remove(token_);
        }
        list_.reset();
    }

private:
    std::weak_ptr<detail::SubscriberList> list_;
    std::uint64_t token_ = 0;
};

// A multicast callback list that any thread may subscribe to, unsubscribe from or invoke. The list is
// never changed once published: a change builds a new list and swaps it in with a compare-and-swap, so
// an invocation on another thread keeps calling the list it took, and no lock guards the callbacks.
// Subscribers are called in subscription order; a subscriber added or removed during an invocation
// changes the next one.
template <class... Args>
class AtomicEvent {
public:
    using Handler = std::function<void(Args...)>;

    AtomicEvent() : list_(std::make_shared<List>()) {}
    AtomicEvent(const AtomicEvent&) = delete;
    AtomicEvent& operator=(const AtomicEvent&) = delete;

    EventSubscription Subscribe(Handler handler) { return {list_, list_->Add(std::move(handler))}; }
    static void Unsubscribe(EventSubscription& subscription) { subscription.Cancel(); }

    void Invoke(Args... args) const {
        const std::shared_ptr<const Entries> snapshot = list_->Snapshot();
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : *snapshot) {
            entry.handler(args...);
        }
    }

    std::size_t Count() const {
        const std::shared_ptr<const Entries> snapshot = list_->Snapshot();
        return snapshot ? snapshot->size() : 0;
    }

private:
    struct Entry {
        std::uint64_t token;
        Handler handler;
    };
    using Entries = std::vector<Entry>;

    class List final : public detail::SubscriberList {
    public:
        std::uint64_t Add(Handler handler) {
            const std::uint64_t token = nextToken_.fetch_add(1);
            Replace([&](Entries& entries) { entries.push_back({token, handler}); });
            return token;
        }
        void Remove(std::uint64_t token) override {
            Replace([token](Entries& entries) {
                std::erase_if(entries, [token](const Entry& entry) { return entry.token == token; });
            });
        }
        std::shared_ptr<const Entries> Snapshot() const { return std::atomic_load(&entries_); }

    private:
        // Another thread may have swapped in its own change meanwhile: then the change is made again
        // on top of that list, so that no subscriber is lost.
        template <class Change>
        void Replace(Change change) {
            std::shared_ptr<const Entries> current = std::atomic_load(&entries_);
            std::shared_ptr<const Entries> next;
            do {
                Entries entries = current ? *current : Entries{};
                change(entries);
                next = entries.empty() ? nullptr : std::make_shared<const Entries>(std::move(entries));
            } while (!std::atomic_compare_exchange_weak(&entries_, &current, next));
        }

        // Read and written only through the atomic shared-pointer operations.
        std::shared_ptr<const Entries> entries_;
        std::atomic<std::uint64_t> nextToken_{1};
    };

    // Shared with the subscriptions, which hold it weakly.
    std::shared_ptr<List> list_;
};

}  // namespace octo
