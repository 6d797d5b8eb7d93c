#pragma once

#include <array>
#include <cstdint>

namespace octo {

// Gives each finger a platform reports, by whatever id it uses, the lowest touch slot free when it
// goes down and keeps it until it lifts: the first finger down is touch 0, as the engine expects.
class FingerSlots {
public:
    static constexpr int kSlots = 10;

    // The finger's slot; for a finger not down yet, with claim, the lowest free one. -1 if none.
    int SlotOf(std::int64_t finger, bool claim);
    void Free(int slot) { down_[static_cast<std::size_t>(slot)] = false; }
    bool Down(int slot) const { return down_[static_cast<std::size_t>(slot)]; }

private:
    std::array<std::int64_t, kSlots> fingers_{};
    std::array<bool, kSlots> down_{};
};

}  // namespace octo
