/*
 * Turns the settings JSON into a checked SettingsContent and copies its values to where the game
 * uses them. Load and Parse differ only in where the document comes from; both end in Read, which
 * walks the entries as ContentNodes and passes them to a small reader for each kind of value. A
 * reader that rejects a value calls Fail on that value's own node, so the error points at the
 * entry and the caller gets no half-filled result. The two ApplySettings overloads check nothing
 * themselves and rely on that.
 */
#include "ads/SettingsContent.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ads/GAdsManager.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Content.h"
#include "platform/core/World.h"
#include "platform/system/AddressOpener.h"
#include "platform/system/Application.h"

namespace octo {
namespace {

// The match is exact and case-sensitive. ReadPosition's error text spells these names out by hand,
// so a new entry here has to be added there too.
constexpr std::array<std::pair<std::string_view, AdPosition>, 7> kPositions = {{
    {"top", AdPosition::Top},
    {"bottom", AdPosition::Bottom},
    {"top-left", AdPosition::TopLeft},
    {"top-right", AdPosition::TopRight},
    {"bottom-left", AdPosition::BottomLeft},
    {"bottom-right", AdPosition::BottomRight},
    {"center", AdPosition::Center},
}};

AdPosition ReadPosition(const ContentNode& node) {
    for (const auto& [name, position] : kPositions) {
        if (node.String() == name) {
            return position;
        }
    }
    // Nothing is returned after this, so Fail must leave by an exception.
    node.Fail("expected top, bottom, top-left, top-right, bottom-left, bottom-right or center");
}

// The ids are taken as they stand, without a check of their form; an empty rewarded id is a valid
// setting.
AdUnitIds ReadIds(const ContentNode& node) {
    return {node.Member("banner").String(), node.Member("interstitial").String(),
            node.Member("rewarded").String()};
}

bool IsIdentifierPart(std::string_view part) {
    // Spelled-out ASCII ranges keep the answer independent of the locale and refuse accented
    // letters.
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (part.empty() || !letter(part.front())) {
        return false;
    }
    return std::all_of(part.begin(), part.end(), [&](char c) { return letter(c) || digit(c) || c == '_'; });
}

// It becomes part of the store page's address, so only a store's form of name is taken:
// "com.octoblock.game", two parts or more, each a letter followed by letters, digits or '_'.
std::string ReadIdentifier(const ContentNode& node) {
    const std::string& text = node.String();
    std::size_t parts = 0;
    // The <= lets a trailing dot be caught: in "com." the first part ends at 3, start becomes 4,
    // equal to the size, and the empty part found there fails. Empty text fails the same way.
    for (std::size_t start = 0; start <= text.size(); ++parts) {
        // Without a further dot, find gives npos; the clamp makes the last part end with the text,
        // and start then passes the size and ends the loop.
        const std::size_t end = std::min(text.find('.', start), text.size());
        if (!IsIdentifierPart(std::string_view(text).substr(start, end - start))) {
            node.Fail("expected an application identifier such as \"com.octoblock.game\", found \"" + text +
                      "\"");
        }
        start = end + 1;
    }
    // "octoblock" is a well-formed part but counts as only 1, so it is refused here.
    if (parts < 2) {
        node.Fail("expected an application identifier of two parts or more, found \"" + text + "\"");
    }
    return text;
}

std::string ReadPolicyAddress(const ContentNode& node) {
    const std::string& address = node.String();
    if (!address.starts_with("https:") || !AddressOpener::IsAllowed(address)) {
        node.Fail("expected an https: address, found \"" + address + "\"");
    }
    return address;
}

AdNetworkSettings ReadNetwork(const ContentNode& node) {
    AdNetworkSettings settings;
    // Kept as a node, not just its string, so that a bad mode is reported against this entry.
    const ContentNode mode = node.Member("mode");
    const std::optional<AdNetworkMode> parsed = ParseAdNetworkMode(mode.String());
    if (!parsed) {
        mode.Fail("expected house, none or fail");
    }
    settings.mode = *parsed;
    settings.fillRate = node.Member("fillRate").Float(0, 1, "a share");
    settings.latencySeconds = node.Member("latencySeconds").Float(0, 60, "seconds");
    return settings;
}

SettingsContent Read(const std::filesystem::path& file, const nlohmann::json& document) {
    const ContentNode root(file, document);
    SettingsContent settings;
    settings.applicationIdentifier = ReadIdentifier(root.Member("applicationIdentifier"));
    settings.privacyPolicy = ReadPolicyAddress(root.Member("privacyPolicy"));
    const ContentNode ads = root.Member("ads");
    settings.android = ReadIds(ads.Member("android"));
    settings.ios = ReadIds(ads.Member("ios"));
    settings.bannerPosition = ReadPosition(ads.Member("bannerPosition"));
    settings.adNetwork = ReadNetwork(root.Member("adNetwork"));
    return settings;
}

}  // namespace

SettingsContent SettingsContent::Load(const std::filesystem::path& file) {
    return Read(file, LoadContentFile(file));
}

SettingsContent SettingsContent::Parse(const std::filesystem::path& name, std::string_view text) {
    return Read(name, ParseContentText(name, text));
}

void ApplySettings(World& world, const SettingsContent& settings) {
    world.Service<Application>().identifier = settings.applicationIdentifier;
    world.Service<LocalAdNetwork>().SetSettings(settings.adNetwork);
}

// Both platforms' ids are handed over; nothing is chosen between them here.
void ApplySettings(GAdsManager& manager, const SettingsContent& settings) {
    manager.AndroidBannerId = settings.android.banner;
    manager.AndroidIntersttitialId = settings.android.interstitial;
    manager.AndroidVideoRewardId = settings.android.rewarded;
    manager.IOSBannerId = settings.ios.banner;
    manager.IOSIntersttitialId = settings.ios.interstitial;
    manager.IOSVideoRewardId = settings.ios.rewarded;
    manager.BannerPosition = settings.bannerPosition;
    manager.privacyPolicy = settings.privacyPolicy;
}

}  // namespace octo
