#include "ads/SettingsContent.h"

#include <algorithm>
#include <array>
#include <cctype>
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

// The banner and the interstitial are always requested, and a network answers an empty id with no ad
// or, as ours does, with any; only the rewarded video can be left out, by an empty id.
const std::string& ReadRequiredId(const ContentNode& node) {
    const std::string& id = node.String();
    if (id.empty()) {
        node.Fail(
            "expected an ad unit id, found \"\": only the rewarded id may be empty, which sets up no "
            "rewarded video");
    }
    return id;
}

AdUnitIds ReadIds(const ContentNode& node) {
    return {ReadRequiredId(node.Member("banner")), ReadRequiredId(node.Member("interstitial")),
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

// A page the game ships, named as it lies beside the settings: letters, digits, '-', '_' and dots, not
// first, ending ".html". No folder, no scheme and no way out of the game's files with "..", so that
// the page the game opens is always one of its own.
std::string ReadPageName(const ContentNode& node) {
    const std::string& name = node.String();
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.';
    });
    if (!plain || name.starts_with('.') || !name.ends_with(".html")) {
        node.Fail(
            "expected the name of a page shipped beside the settings, such as \"privacy.html\", found \"" +
            name + "\"");
    }
    return name;
}

std::filesystem::path InstalledPage(const ContentNode& node, const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path page = std::filesystem::canonical(folder / node.String(), error);
    if (error || !std::filesystem::is_regular_file(page, error)) {
        node.Fail("the page \"" + node.String() + "\" is not in " + folder.string());
    }
    return page;
}

// The store's web page of the game: the address with the identifier appended, which must be an https:
// address the opener takes, whose host ends before the identifier: "https://" alone, or a host without
// the path or query after it, would make the identifier the host or a part of it.
std::string ReadStorePage(const ContentNode& node, const std::string& identifier) {
    constexpr std::string_view kScheme = "https://";
    const std::string& page = node.String();
    const std::size_t hostEnd = page.starts_with(kScheme) ? page.find_first_of("/?#", kScheme.size()) : 0;
    const std::string address = page + identifier;
    if (hostEnd == std::string::npos || hostEnd <= kScheme.size() || !AddressOpener::IsAllowed(address)) {
        node.Fail("expected an https: address with a host and a path or query for the identifier, found \"" +
                  page + "\"");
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
    settings.privacyPolicy = ReadPageName(root.Member("privacyPolicy"));
    settings.storePage = ReadStorePage(root.Member("storePage"), settings.applicationIdentifier);
    const ContentNode ads = root.Member("ads");
    settings.android = ReadIds(ads.Member("android"));
    settings.ios = ReadIds(ads.Member("ios"));
    settings.bannerPosition = ReadPosition(ads.Member("bannerPosition"));
    settings.adNetwork = ReadNetwork(root.Member("adNetwork"));
    return settings;
}

}  // namespace

SettingsContent SettingsContent::Load(const std::filesystem::path& file) {
    const nlohmann::json document = LoadContentFile(file);
    SettingsContent settings = Read(file, document);
    settings.privacyPage = InstalledPage(ContentNode(file, document).Member("privacyPolicy"),
                                         std::filesystem::absolute(file).parent_path());
    return settings;
}

SettingsContent SettingsContent::Parse(const std::filesystem::path& name, std::string_view text) {
    return Read(name, ParseContentText(name, text));
}

void ApplySettings(World& world, const SettingsContent& settings) {
    world.Service<Application>().storePage = settings.storePage;
    world.Service<LocalAdNetwork>().SetSettings(settings.adNetwork);
}

void ApplySettings(GAdsManager& manager, const SettingsContent& settings) {
    manager.AndroidBannerId = settings.android.banner;
    manager.AndroidIntersttitialId = settings.android.interstitial;
    manager.AndroidVideoRewardId = settings.android.rewarded;
    manager.IOSBannerId = settings.ios.banner;
    manager.IOSIntersttitialId = settings.ios.interstitial;
    manager.IOSVideoRewardId = settings.ios.rewarded;
    manager.BannerPosition = settings.bannerPosition;
    manager.privacyPolicy = settings.privacyPage;
}

}  // namespace octo
