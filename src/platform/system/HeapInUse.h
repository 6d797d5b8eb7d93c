#pragma once

#include <cstddef>

namespace octo {

// The bytes the program holds from the heap right now, by the allocator's own count: what a leak
// makes grow. Under AddressSanitizer or ThreadSanitizer it is their allocator's count of live blocks,
// which leaves out the freed blocks they hold back to catch late uses; otherwise the C library's.
std::size_t HeapBytesInUse();

}  // namespace octo
