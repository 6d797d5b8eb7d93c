#include "ads/SettingsContent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/AdsKit.h"
#include "platform/audio/AudioTestKit.h"
#include "platform/core/Content.h"
#include "platform/system/Application.h"

namespace octo {
namespace {

using ::testing::HasSubstr;

// The assets folder is a macro that has to expand to a string literal, as a test below also joins
// it directly to "/privacy.html".
std::filesystem::path ShippedFile() {
    return std::filesystem::path(OCTO_ASSETS_DIR) / "settings.json";
}

TEST(SettingsContent, TheShippedSettingsUseLocalIdsAndTheGamesOwnAddresses) {
    const SettingsContent settings = SettingsContent::Load(ShippedFile());
    EXPECT_EQ(settings.applicationIdentifier, "com.octoblock.game");
    // The entry keeps the bare name as written in the file, while privacyPage below holds the full
    // path that the name was resolved to.
    EXPECT_EQ(settings.privacyPolicy, "privacy.html");
    // Resolving the expected path too keeps the comparison true when the assets folder is itself
    // reached through a link. The call throws if the page does not exist, so a missing page also
    // fails here.
    EXPECT_EQ(settings.privacyPage, std::filesystem::canonical(OCTO_ASSETS_DIR "/privacy.html"));
    EXPECT_EQ(settings.storePage, "https://play.google.com/store/apps/details?id=com.octoblock.game");
    EXPECT_EQ(settings.android.banner, "local/android/banner");
    EXPECT_EQ(settings.android.interstitial, "local/android/interstitial");
    EXPECT_EQ(settings.android.rewarded, "local/android/rewarded");
    EXPECT_EQ(settings.ios.banner, "local/ios/banner");
    EXPECT_EQ(settings.bannerPosition, AdPosition::Bottom);
    EXPECT_EQ(settings.adNetwork.mode, AdNetworkMode::House);
    EXPECT_EQ(settings.adNetwork.fillRate, 1);
    // Exact comparison is fine for this float, because one half has an exact binary form.
    EXPECT_EQ(settings.adNetwork.latencySeconds, 0.5f);
}

TEST(SettingsContent, AppliedTheySetTheWorldsStorePageTheNetworkAndTheManagersFields) {
    test::AdsWorld w;
    const SettingsContent& settings = w.settings;
    // The store page and the network's latency are checked before a manager is added, so they must
    // come from setting up the world and not from the manager.
    EXPECT_EQ(w.t.world.Service<Application>().storePage, settings.storePage);
    EXPECT_EQ(w.Network().Settings().latencySeconds, settings.adNetwork.latencySeconds);
    // Adding the manager is the step after which its own fields can be compared. The ids are
    // checked one by one because the fields are alike in type, and a banner id copied into the
    // rewarded field would still compile.
    const GAdsManager& manager = w.AddManager();
    EXPECT_EQ(manager.AndroidBannerId, settings.android.banner);
    EXPECT_EQ(manager.AndroidIntersttitialId, settings.android.interstitial);
    EXPECT_EQ(manager.AndroidVideoRewardId, settings.android.rewarded);
    EXPECT_EQ(manager.IOSVideoRewardId, settings.ios.rewarded);
    EXPECT_EQ(manager.BannerPosition, settings.bannerPosition);
    // The manager gets the resolved path, not the bare file name that the settings entry holds.
    EXPECT_EQ(manager.privacyPolicy, settings.privacyPage);
}

// One mistake in the settings and the error it must cause. The change edits the parsed document in
// place, and the message is the text expected straight after the file's path and a colon; it may
// stop short of the full error, since only a substring is looked for.
struct BrokenCase {
    std::string name;
    std::function<void(nlohmann::json&)> change;
    std::string message;
};

class SettingsContentBroken : public ::testing::TestWithParam<BrokenCase> {};

// Shared by the policy cases that fail on the form of the name. A well-formed name whose file is
// absent gets a different message, so the two kinds of mistake stay apart.
constexpr const char* kNotAPage = "privacyPolicy: expected the name of a page shipped beside the settings";

// The shipped settings with a change, written into a folder that holds the privacy page beside them.
std::filesystem::path WriteSettings(const std::filesystem::path& folder,
                                    const std::function<void(nlohmann::json&)>& change) {
    // If the shipped file cannot be opened, the parse below throws on the empty input, so a wrong
    // assets path does not pass unnoticed.
    std::ifstream in(ShippedFile());
    nlohmann::json document = nlohmann::json::parse(in);
    change(document);
    const std::filesystem::path file = folder / "settings.json";
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // file is complete before a caller loads it. The page below is written the same way.
    std::ofstream(file) << document.dump();
    std::ofstream(folder / "privacy.html") << "<!doctype html>";
    return file;
}

// The page the game opens is the file itself, by its real path: reached through a link to its
// folder, it is still the file where it lies.
TEST(SettingsContent, ThePrivacyPageIsTheRealPathOfTheFileBesideThem) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "installed");
    // An empty change leaves the settings as shipped, so only the way the folder is reached
    // differs from an ordinary load.
    WriteSettings(folder.Path() / "installed", [](nlohmann::json&) {});
    std::filesystem::create_directory_symlink(folder.Path() / "installed", folder.Path() / "link");
    // Loading goes through the link on purpose: a path merely joined to the settings' folder would
    // contain "link", while the expected one contains "installed".
    const SettingsContent settings = SettingsContent::Load(folder.Path() / "link" / "settings.json");
    // Only the temporary folder is resolved here, in case it lies behind a link of its own. The
    // "installed" part is spelled out so that the expectation does not depend on resolving the
    // link under test.
    EXPECT_EQ(settings.privacyPage, std::filesystem::canonical(folder.Path()) / "installed" / "privacy.html");
}

// Each mistake names the file, the entry and what is wrong with it.
TEST_P(SettingsContentBroken, StopsWithAMessageNamingTheEntry) {
    test::TempFolder folder;
    const std::filesystem::path file = WriteSettings(folder.Path(), GetParam().change);
    try {
        SettingsContent::Load(file);
        // Reached only when the load raised nothing. The failure is recorded and the test returns,
        // without passing through the handler below.
        FAIL() << "loaded";
    } catch (const ContentError& error) {
        // The path, the separator and the entry are matched as one run of text, so an error that
        // names the right entry but another file does not pass. An exception of another type is
        // not caught here and fails the test.
        EXPECT_THAT(error.what(), HasSubstr(file.string() + ": " + GetParam().message));
    }
}

// The rewarded video alone may be left out, by an empty id, on either platform.
TEST(SettingsContent, AnEmptyRewardedIdIsTaken) {
    test::TempFolder folder;
    const SettingsContent settings =
        SettingsContent::Load(WriteSettings(folder.Path(), [](nlohmann::json& d) {
            // The id is emptied, not erased: an absent entry is still an error, as the
            // NoRewardedId case shows.
            d["ads"]["android"]["rewarded"] = "";
            d["ads"]["ios"]["rewarded"] = "";
        }));
    EXPECT_EQ(settings.android.rewarded, "");
    EXPECT_EQ(settings.ios.rewarded, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsContentBroken,
    ::testing::Values(
        BrokenCase{"NoIdentifier", [](nlohmann::json& d) { d.erase("applicationIdentifier"); },
                   "applicationIdentifier: is missing"},
        BrokenCase{"IdentifierOfOnePart", [](nlohmann::json& d) { d["applicationIdentifier"] = "octoblock"; },
                   "applicationIdentifier: expected an application identifier of two parts or more"},
        BrokenCase{"IdentifierWithAnEmptyPart",
                   [](nlohmann::json& d) { d["applicationIdentifier"] = "com..game"; },
                   "applicationIdentifier: expected an application identifier such as"},
        BrokenCase{"IdentifierThatWouldChangeTheAddress",
                   [](nlohmann::json& d) { d["applicationIdentifier"] = "com.game&x=1"; },
                   "applicationIdentifier: expected an application identifier such as"},
        BrokenCase{"PolicyThatClimbsOut", [](nlohmann::json& d) { d["privacyPolicy"] = "../privacy.html"; },
                   kNotAPage},
        BrokenCase{"PolicyOfDotsAlone", [](nlohmann::json& d) { d["privacyPolicy"] = "..html"; }, kNotAPage},
        BrokenCase{"AbsolutePolicy", [](nlohmann::json& d) { d["privacyPolicy"] = "/etc/passwd"; },
                   kNotAPage},
        BrokenCase{"PolicyInAFolder", [](nlohmann::json& d) { d["privacyPolicy"] = "pages/privacy.html"; },
                   kNotAPage},
        BrokenCase{"WebPolicy",
                   [](nlohmann::json& d) { d["privacyPolicy"] = "https://octoblock.example/privacy.html"; },
                   kNotAPage},
        BrokenCase{"FilePolicy", [](nlohmann::json& d) { d["privacyPolicy"] = "file:privacy.html"; },
                   kNotAPage},
        BrokenCase{"ScriptPolicy", [](nlohmann::json& d) { d["privacyPolicy"] = "javascript:alert(1)"; },
                   kNotAPage},
        BrokenCase{"PolicyThatIsNoPage", [](nlohmann::json& d) { d["privacyPolicy"] = "settings.json"; },
                   kNotAPage},
        BrokenCase{"HiddenPolicy", [](nlohmann::json& d) { d["privacyPolicy"] = ".html"; }, kNotAPage},
        BrokenCase{"PolicyWithASpace", [](nlohmann::json& d) { d["privacyPolicy"] = "our privacy.html"; },
                   kNotAPage},
        BrokenCase{"EmptyPolicy", [](nlohmann::json& d) { d["privacyPolicy"] = ""; }, kNotAPage},
        BrokenCase{"PolicyNotShipped", [](nlohmann::json& d) { d["privacyPolicy"] = "terms.html"; },
                   "privacyPolicy: the page \"terms.html\" is not in "},
        BrokenCase{"PolicyOfTheSchemeAlone", [](nlohmann::json& d) { d["privacyPolicy"] = "https://"; },
                   kNotAPage},
        BrokenCase{"NoStorePage", [](nlohmann::json& d) { d.erase("storePage"); }, "storePage: is missing"},
        // The identifier is appended after the host, never made the host or a part of it.
        BrokenCase{"StorePageOfTheSchemeAlone", [](nlohmann::json& d) { d["storePage"] = "https://"; },
                   "storePage: expected an https: address with a host"},
        BrokenCase{"StorePageWithoutAHost", [](nlohmann::json& d) { d["storePage"] = "https:///details?id="; },
                   "storePage: expected an https: address with a host"},
        BrokenCase{"StorePageOfAHostAlone", [](nlohmann::json& d) { d["storePage"] = "https://store.example"; },
                   "storePage: expected an https: address with a host"},
        // The banner and the interstitial are always requested.
        BrokenCase{"EmptyBannerId", [](nlohmann::json& d) { d["ads"]["android"]["banner"] = ""; },
                   "ads.android.banner: expected an ad unit id, found \"\""},
        BrokenCase{"EmptyInterstitialId", [](nlohmann::json& d) { d["ads"]["android"]["interstitial"] = ""; },
                   "ads.android.interstitial: expected an ad unit id, found \"\""},
        BrokenCase{"EveryIdEmpty",
                   [](nlohmann::json& d) {
                       // Empties six ids at once, of which the two rewarded ones may be empty. The
                       // expected message names the Android banner, which fixes the order of
                       // reporting: with several faults present, that entry is the one named,
                       // ahead of the Android interstitial and the iOS ids.
                       for (const char* platform : {"android", "ios"}) {
                           for (const char* kind : {"banner", "interstitial", "rewarded"}) {
                               d["ads"][platform][kind] = "";
                           }
                       }
                   },
                   "ads.android.banner: expected an ad unit id"},
        BrokenCase{"EmptyIosBannerId", [](nlohmann::json& d) { d["ads"]["ios"]["banner"] = ""; },
                   "ads.ios.banner: expected an ad unit id"},
        BrokenCase{
            "PlainHttpStorePage",
            [](nlohmann::json& d) { d["storePage"] = "http://play.google.com/store/apps/details?id="; },
            "storePage: expected an https: address"},
        BrokenCase{"MarketStorePage", [](nlohmann::json& d) { d["storePage"] = "market://details?id="; },
                   "storePage: expected an https: address"},
        BrokenCase{"StorePageWithASpace",
                   [](nlohmann::json& d) { d["storePage"] = "https://store.example/ details?id="; },
                   "storePage: expected an https: address"},
        BrokenCase{"NoRewardedId", [](nlohmann::json& d) { d["ads"]["android"].erase("rewarded"); },
                   "ads.android.rewarded: is missing"},
        BrokenCase{"NumberForAnId", [](nlohmann::json& d) { d["ads"]["ios"]["banner"] = 7; },
                   "ads.ios.banner: expected a string, found 7"},
        BrokenCase{"UnknownPosition", [](nlohmann::json& d) { d["ads"]["bannerPosition"] = "middle"; },
                   "ads.bannerPosition: expected top, bottom"},
        BrokenCase{"UnknownMode", [](nlohmann::json& d) { d["adNetwork"]["mode"] = "sometimes"; },
                   "adNetwork.mode: expected house, none or fail"},
        BrokenCase{"FillRateAboveOne", [](nlohmann::json& d) { d["adNetwork"]["fillRate"] = 1.5; },
                   "adNetwork.fillRate: expected a share from 0 to 1"},
        BrokenCase{"NegativeLatency", [](nlohmann::json& d) { d["adNetwork"]["latencySeconds"] = -1; },
                   "adNetwork.latencySeconds: expected seconds from 0 to 60"}),
    test::CaseName());

}  // namespace
}  // namespace octo
