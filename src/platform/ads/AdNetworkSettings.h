#pragma once

#include <optional>
#include <string_view>

namespace octo {

// How the local ad network answers loads.
//   House: fills requests with our own promotions, at the fill rate; a request it leaves unfilled is
//          answered with a no-fill failure.
//   None:  never fills: every load is answered with a no-fill failure, as a network with nothing to
//          show does. A load is still answered exactly once, so nothing waits for an answer forever.
//   Fail:  every load is answered with a network failure.
enum class AdNetworkMode { House, None, Fail };

struct AdNetworkSettings {
    AdNetworkMode mode = AdNetworkMode::House;
    // The share of requests filled in house mode, from 0 to 1, spread evenly over the requests.
    double fillRate = 1;
    // From a load to its answer, on the world's clock.
    float latencySeconds = 0.5f;
};

// "house", "none" or "fail"; nothing for any other text.
std::optional<AdNetworkMode> ParseAdNetworkMode(std::string_view text);

}  // namespace octo
