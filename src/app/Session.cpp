/*
 * Assembles the world for one run and opens its first scene. The constructor builds the world,
 * puts the back end on top of it, applies the content's settings and then the caller's choices,
 * and registers the scenes. Start is a separate call that asks for the loading scene by name.
 */
#include "app/Session.h"

#include "ads/SettingsContent.h"
#include "flow/ReplayShelf.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/audio/NativeAudio.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/StorageWriter.h"
#include "scenes/Scenes.h"

namespace octo {

Session::Session(GameContent& content, std::unique_ptr<PrefsStore> prefs, std::uint64_t seedInUse,
                 const std::optional<std::filesystem::path>& dataDirectory,
                 std::optional<AdNetworkMode> adsMode)
    : world(std::move(prefs), seedInUse), backend(world), seed(seedInUse) {
    ApplySettings(world, content.settings);
    // The mode is changed in a copy, so the content keeps its own and the other ad settings stay
    // as authored.
    if (adsMode) {
        AdNetworkSettings network = content.settings.adNetwork;
        network.mode = *adsMode;
        world.Service<LocalAdNetwork>().SetSettings(network);
    }
    if (dataDirectory) {
        world.Service<Analytics>().SetLog(std::make_unique<FileAnalyticsLog>(
            *dataDirectory / FileAnalyticsLog::kFileName, world.Service<StorageWriter>()));
        world.Service<ReplayShelf>().SetFolder(*dataDirectory / ReplayShelf::kFolderName);
    }
    RegisterScenes(world, content);
    world.Service<NativeAudio>().SetWaitEachFrame(true);
}

void Session::Start() {
    world.Service<SceneManager>().LoadScene(std::string(kLoadingScene));
}

}  // namespace octo
