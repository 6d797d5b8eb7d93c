/*
 * Hands a vibration pattern to the browser, dropping it silently where vibration is unsupported or
 * the page reports no user activation yet.
 */
#include "platform/backends/web/PageVibrator.h"

#include <emscripten.h>

namespace octo {
namespace {

// clang-format off
EM_JS(void, octo_page_vibrate, (const int* pattern, int count), {
    if (typeof navigator.vibrate !== 'function') return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});
// clang-format on

}  // namespace

void PageVibrator::Vibrate(std::span<const int> patternMs) {
    // The script copies the numbers out during the call, so the span's memory need not outlive it.
    octo_page_vibrate(patternMs.data(), static_cast<int>(patternMs.size()));
}

}  // namespace octo
