/*
 * Measures the time and heap allocations of World::Step, once in a world with nothing to advance
 * and once under a load of tweens and waiting routines. MakeWorld builds the world and RunFrames
 * steps it once per iteration, so the gap between the two results is the cost of the load. The
 * allocation counter covers the whole process, which is why it is read only after the world has
 * been built.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/World.h"
#include "platform/routine/Routine.h"

namespace octo {
namespace {

// Starts routines that wait in a loop, as the game's screen routines do.
class Waiter : public Component {
public:
    void Begin() { StartRoutine(Loop()); }

private:
    // The loop has no exit, so each routine stays in the world for the whole run.
    Routine Loop() {
        for (;;) {
            co_await Wait{0.5f};
        }
    }
};

std::unique_ptr<World> MakeWorld(int tweens, int routines) {
    auto world = std::make_unique<World>(std::make_unique<PrefsStore>(PrefsStore::InMemory()), 1);
    // Long enough that none ends while the benchmark runs.
    constexpr float kForever = 1e6f;
    for (int i = 0; i < tweens; ++i) {
        SceneObject& object = world->CreateObject("tweened");
        // The remainder deals the tweens evenly over four kinds: 1000 of them make 250 of each,
        // every one on its own object.
        switch (i % 4) {
            case 0:
                world->Tweens().MoveLocal(object, {1, 2, 3}, kForever);
                break;
            case 1:
                world->Tweens().Scale(object, {2, 2, 2}, kForever);
                break;
            case 2:
                world->Tweens().Value(&object, 0.0f, 1.0f, kForever).OnUpdate([](float v) {
                    benchmark::DoNotOptimize(v);
                });
                break;
            default:
                world->Tweens().Value(&object, Color{}, Color{1, 1, 1, 1}, kForever).OnUpdate([](Color c) {
                    benchmark::DoNotOptimize(c);
                });
                break;
        }
    }
    for (int i = 0; i < routines; ++i) {
        world->CreateObject("waiter").AddComponent<Waiter>().Begin();
    }
    // One step is taken here so that work done only on the first step stays out of the
    // measurements.
    world->Step();
    return world;
}

void RunFrames(benchmark::State& state, World& world) {
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        world.Step();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

// The baseline: a frame with nothing to advance.
void BM_FrameEmpty(benchmark::State& state) {
    auto world = MakeWorld(0, 0);
    RunFrames(state, *world);
}
BENCHMARK(BM_FrameEmpty);

void BM_Frame1000Tweens100Routines(benchmark::State& state) {
    auto world = MakeWorld(1000, 100);
    RunFrames(state, *world);
}
BENCHMARK(BM_Frame1000Tweens100Routines);

}  // namespace
}  // namespace octo
