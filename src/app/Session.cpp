#include "app/Session.h"

#include "platform/audio/NativeAudio.h"
#include "platform/scene/SceneManager.h"
#include "scenes/Scenes.h"

namespace octo {

Session::Session(GameContent& content, std::unique_ptr<PrefsStore> prefs, std::uint64_t seedInUse)
    : world(std::move(prefs), seedInUse), backend(world), seed(seedInUse) {
    RegisterScenes(world, content);
    world.Service<NativeAudio>().SetWaitEachFrame(true);
}

void Session::Start() {
    world.Service<SceneManager>().LoadScene(std::string(kLoadingScene));
}

}  // namespace octo
