/*
 * Loads the game's content from its asset directories and gives the scene manager a builder for
 * each scene. The loading scene is put together here from a camera and one text, and needs none of
 * that content; the main scene's builder takes it by reference.
 */
#include "scenes/Scenes.h"

#include "audio/ClipTable.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "presentation/Loading.h"
#include "scenes/GameContent.h"

namespace octo {

GameContent GameContent::Load(const std::filesystem::path& assetsDirectory,
                              const std::filesystem::path& streamingAssetsDirectory) {
    GameContent content = LoadAllButSounds(assetsDirectory);
    content.clips = LoadClipTable(assetsDirectory / "clips.json", streamingAssetsDirectory / "Audios");
    return content;
}

GameContent GameContent::LoadAllButSounds(const std::filesystem::path& assetsDirectory) {
    // The values fill the members by position, so the empty braces must stay between the scene and
    // the settings; Load assigns the clips afterwards.
    return {Patterns::Load(assetsDirectory / "patterns.json"),
            SceneContent::Load(assetsDirectory / "scene.json"),
            {},
            SettingsContent::Load(assetsDirectory / "settings.json")};
}

void RegisterScenes(World& world, GameContent& content) {
    SceneManager& scenes = world.Service<SceneManager>();
    scenes.RegisterScene(std::string(kLoadingScene), [](World& w) { BuildLoadingScene(w); });
    // Captures a reference, so a build reads the caller's content as it stands then, not a copy
    // from registration.
    scenes.RegisterScene(std::string(kMainScene), [&content](World& w) { BuildMainScene(w, content); });
}

void BuildLoadingScene(World& world) {
    SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.AddComponent<Camera>().isMain = true;
    SceneObject& loadingObject = world.CreateObject("Loading");
    RectTransform& rect = loadingObject.AddComponent<RectTransform>();
    rect.size = {600, 120};
    rect.raycastTarget = false;
    UiText& text = loadingObject.AddComponent<UiText>();
    text.color = {1, 1, 1, 1};
    // Loading gets a pointer to the text on its own object, so the text is added first.
    loadingObject.AddComponent<Loading>().percentTxt = &text;
}

}  // namespace octo
