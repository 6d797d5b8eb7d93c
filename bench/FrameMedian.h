#pragma once

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace octo::bench {

// The middle value; the upper middle one of an even count.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Draws warmUp frames untimed, so that the driver has built what it builds once and the pools are full,
// then the median wall time of the next `frames`, in milliseconds: the median, so that the few frames a
// busy machine stalls move it little.
template <typename Frame>
double MedianFrameMilliseconds(int warmUp, int frames, Frame&& frame) {
    for (int i = 0; i < warmUp; ++i) {
        frame();
    }
    std::vector<double> milliseconds;
    milliseconds.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(std::move(milliseconds));
}

}  // namespace octo::bench
