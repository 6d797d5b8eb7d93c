#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace octo {

// Records with stable addresses, in the order they were added, recycled once removed: a steady load of
// routines or tweens allocates nothing, and a record may be added while another one's callback runs.
template <class T>
class RecordList {
public:
    // A recycled or new record, at the end; the caller sets every field it uses.
    T& Add() {
        if (spare_.empty()) {
            live_.push_back(std::make_unique<T>());
        } else {
            live_.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
        return *live_.back();
    }

    std::size_t Size() const { return live_.size(); }
    // The live records, each held by a unique pointer, in the order they were added.
    auto begin() { return live_.begin(); }
    auto end() { return live_.end(); }
    auto begin() const { return live_.begin(); }
    auto end() const { return live_.end(); }
    T& operator[](std::size_t i) { return *live_[i]; }
    const T& operator[](std::size_t i) const { return *live_[i]; }

    // Recycles the records that are done, after handing each to release; the rest keep their order.
    template <class Done, class Release>
    void RemoveIf(Done done, Release release) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < live_.size(); ++i) {
            if (done(*live_[i])) {
                release(*live_[i]);
                spare_.push_back(std::move(live_[i]));
            } else if (kept++ != i) {
                live_[kept - 1] = std::move(live_[i]);
            }
        }
        live_.resize(kept);
    }

private:
    std::vector<std::unique_ptr<T>> live_;
    std::vector<std::unique_ptr<T>> spare_;
};

}  // namespace octo
