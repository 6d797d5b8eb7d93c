#include "platform/system/HeapInUse.h"

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define OCTO_SANITIZER_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OCTO_SANITIZER_HEAP 1
#endif

#ifdef OCTO_SANITIZER_HEAP
// The sanitizers' runtime exports its allocator's count, but g++ ships no header that declares it;
// their allocator answers mallinfo and mallinfo2 with zeros.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace octo {

std::size_t HeapBytesInUse() {
#if defined(OCTO_SANITIZER_HEAP)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__EMSCRIPTEN__)
    return static_cast<std::size_t>(mallinfo().uordblks);
#else
    // Large blocks the C library maps on their own are not in its arenas' count.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace octo
