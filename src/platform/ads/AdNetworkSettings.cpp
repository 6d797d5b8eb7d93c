/*
 * Matches mode names exactly, so "House" with a capital gives no mode, and the fallback is the
 * caller's choice.
 */
#include "platform/ads/AdNetworkSettings.h"

namespace octo {

std::optional<AdNetworkMode> ParseAdNetworkMode(std::string_view text) {
    if (text == "house") {
        return AdNetworkMode::House;
    }
    if (text == "none") {
        return AdNetworkMode::None;
    }
    if (text == "fail") {
        return AdNetworkMode::Fail;
    }
    return std::nullopt;
}

}  // namespace octo
