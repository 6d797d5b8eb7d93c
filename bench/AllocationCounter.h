#pragma once

#include <cstdint>

namespace octo::bench {

// Heap allocations made by this process so far, counted by the benchmark program's operator new.
std::uint64_t AllocationCount();

}  // namespace octo::bench
