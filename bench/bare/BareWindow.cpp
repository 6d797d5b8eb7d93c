#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/desktop/DesktopWindow.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text3D.h"

// What any program drawing as the game draws holds before the game adds anything: a window of the
// game's size, drawn for a few seconds through the same back end, renderer and GL driver, showing one
// square and one word so that the driver builds both of its shaders. The memory benchmark measures it
// beside the game, to tell the driver's share of the resident memory from the game's.
int main() {
    using namespace octo;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    const std::unique_ptr<DesktopWindow> window = DesktopWindow::Open({480, 854, false}, error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    World world(std::make_unique<PrefsStore>(PrefsStore::InMemory()), 1);
    SceneObject& eye = world.CreateObject("camera");
    eye.SetLocalPosition({0, 0, -10});
    eye.AddComponent<Camera>().isMain = true;
    Renderer& square = world.CreateObject("square").AddComponent<Renderer>();
    square.mesh = Mesh::Quad;
    square.SetMaterial(&world.CreateMaterial("square", {0.8f, 0.3f, 0.2f, 1}));
    world.CreateObject("word").AddComponent<Text3D>().text = "octoblock";
    DesktopBackend backend(world, *window, OCTO_FONT_FILE);
    backend.RunFrames(600);
    return 0;
}
