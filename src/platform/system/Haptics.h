#pragma once

#include <memory>
#include <span>
#include <utility>

#include "platform/core/WorldService.h"

namespace octo {

class World;

// A device's vibration motor.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    // Milliseconds of vibration and of rest in turn, starting with vibration; a new pattern cuts short
    // the one still under way, as phones do.
    virtual void Vibrate(std::span<const int> patternMs) = 0;
};

// What the game's moments are felt through. A back end whose device vibrates gives it its vibrator;
// a desktop has none, and a pattern asked for there is felt nowhere.
class Haptics : public WorldService {
public:
    explicit Haptics(World& /*world*/) {}

    void SetVibrator(std::unique_ptr<Vibrator> vibrator) { vibrator_ = std::move(vibrator); }
    void Vibrate(std::span<const int> patternMs) {
        if (vibrator_) {
            vibrator_->Vibrate(patternMs);
        }
    }

private:
    std::unique_ptr<Vibrator> vibrator_;
};

}  // namespace octo
