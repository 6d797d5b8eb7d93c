#pragma once

#include "platform/core/RecordList.h"
#include "platform/core/Time.h"
#include "platform/routine/Routine.h"

namespace octo {

class SceneObject;

// Runs the world's routines. Records are recycled, so resuming and finishing routines allocates nothing.
class RoutineScheduler {
public:
    explicit RoutineScheduler(WorldClock& clock) : clock_(&clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step at once; it then belongs to the owner.
    void Start(SceneObject& owner, Routine routine);
    // Stops the owner's routines. A routine that is running finishes its current step first.
    void StopAll(const SceneObject& owner);
    // Resumes every routine whose wait is over, in the order they were started.
    void Resume();
    std::size_t RunningCount() const;

    const WorldClock& Clock() const { return *clock_; }

private:
    void Collect();

    WorldClock* clock_;
    RecordList<RoutineTask> tasks_;
};

}  // namespace octo
