#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/GAdsManager.h"
#include "ads/SettingsContent.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/system/FrameQueue.h"
#include "support/TestWorld.h"

namespace octo::test {

inline SettingsContent ShippedSettings() {
    return SettingsContent::Load(std::filesystem::path(OCTO_ASSETS_DIR) / "settings.json");
}

// A world set up as the game sets up its own: the shipped settings, the ad network they choose, and
// analytics kept in memory for the test to read.
struct AdsWorld {
    // Which of the two frame-start services comes first decides whether queued work runs in the frame
    // of the answer that queued it or in the next; the game's own order is the network first.
    enum Order { kNetworkBeforeQueue, kQueueBeforeNetwork };

    explicit AdsWorld(Order order = kNetworkBeforeQueue) {
        if (order == kQueueBeforeNetwork) {
            t.world.Service<FrameQueue>();
        }
        ApplySettings(t.world, settings);
        auto log = std::make_unique<MemoryAnalyticsLog>();
        analytics = log.get();
        t.world.Service<Analytics>().SetLog(std::move(log));
    }

    // As the board scene makes it; its set-up runs at the next frame.
    GAdsManager& AddManager(std::string name = "GAdsManager") {
        GAdsManager& manager = t.world.CreateObject(std::move(name)).AddComponent<GAdsManager>();
        ApplySettings(manager, settings);
        return manager;
    }
    LocalAdNetwork& Network() { return t.world.Service<LocalAdNetwork>(); }
    void UseNetwork(AdNetworkMode mode) {
        Network().SetSettings({mode, 1, settings.adNetwork.latencySeconds});
    }
    LocalDateTime Now() { return t.world.Service<LocalClock>().Now(); }

    std::vector<AnalyticsRecord> Events(std::string_view name) const {
        std::vector<AnalyticsRecord> found;
        for (const AnalyticsRecord& record : analytics->Records()) {
            if (record.kind == AnalyticsRecord::Kind::Event && record.name == name) {
                found.push_back(record);
            }
        }
        return found;
    }

    TestWorld t;
    SettingsContent settings = ShippedSettings();
    MemoryAnalyticsLog* analytics = nullptr;
};

}  // namespace octo::test
