#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdSdk.h"

namespace octo {

class GAdsManager;
class World;

struct AdUnitIds {
    std::string banner;
    std::string interstitial;
    // Empty: no rewarded video is set up.
    std::string rewarded;
};

// The game's settings (assets/settings.json): the ad unit ids, the banner's position, the local ad
// network's answers, the privacy-policy page, the store's page and the application identifier.
struct SettingsContent {
    std::string applicationIdentifier;
    // The name of the privacy-policy page shipped beside the settings ("privacy.html").
    std::string privacyPolicy;
    // Where that page is installed, its real path; empty for settings parsed from a text alone.
    std::filesystem::path privacyPage;
    // The store's web page of the game: the settings' address followed by the identifier.
    std::string storePage;
    AdUnitIds android;
    AdUnitIds ios;
    AdPosition bannerPosition = AdPosition::Bottom;
    AdNetworkSettings adNetwork;

    // ContentError naming the file and the entry when anything is missing or malformed, or the privacy
    // page is not beside the file.
    static SettingsContent Load(const std::filesystem::path& file);
    // The same from the file's text, named for the messages.
    static SettingsContent Parse(const std::filesystem::path& name, std::string_view text);
};

// The store's page and the ad network's settings, before any ad is requested.
void ApplySettings(World& world, const SettingsContent& settings);
// The ids, the banner position and the privacy page, as the scene sets the manager's fields.
void ApplySettings(GAdsManager& manager, const SettingsContent& settings);

}  // namespace octo
