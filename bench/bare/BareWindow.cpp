#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FrameMedian.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/desktop/DesktopWindow.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text3D.h"

// What any program drawing as the game draws holds or spends before the game adds anything, in a window
// of the game's size opened through the same back end and GL driver:
//
//   octoblock_bare_window [--size WxH] [--clear-frames N]
//
// Without --clear-frames it draws for a few seconds through the game's renderer, showing one square and
// one word so that the driver builds both of its shaders: the memory benchmark measures it beside the
// game, to tell the driver's share of the resident memory from the game's. With it, every frame is only
// cleared, flushed, presented and finished, as the game's frame ends, and the median of N such frames
// after a warm-up is printed in milliseconds: the floor under the game's drawn frame, timed in a process
// of its own so that no game frame before it slows it.
namespace octo {
namespace {

struct BareOptions {
    WindowSettings window;
    int clearFrames = 0;
};

// False when an argument is not one of the two flags with a value that reads.
bool ParseArguments(int argc, char** argv, BareOptions& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        char end = 0;
        if (flag == "--size") {
            if (std::sscanf(argv[i + 1], "%dx%d%c", &options.window.width, &options.window.height, &end) !=
                2) {
                return false;
            }
        } else if (flag != "--clear-frames" ||
                   std::sscanf(argv[i + 1], "%d%c", &options.clearFrames, &end) != 1) {
            return false;
        }
    }
    return argc % 2 == 1;
}

void DrawSquareAndWord(DesktopWindow& window) {
    World world(std::make_unique<PrefsStore>(PrefsStore::InMemory()), 1);
    SceneObject& eye = world.CreateObject("camera");
    eye.SetLocalPosition({0, 0, -10});
    eye.AddComponent<Camera>().isMain = true;
    Renderer& square = world.CreateObject("square").AddComponent<Renderer>();
    square.mesh = Mesh::Quad;
    square.SetMaterial(&world.CreateMaterial("square", {0.8f, 0.3f, 0.2f, 1}));
    world.CreateObject("word").AddComponent<Text3D>().text = "octoblock";
    DesktopBackend backend(world, window, OCTO_FONT_FILE);
    backend.RunFrames(600);
}

// A second of frames first, untimed, as before the game's timed frames.
void PrintClearedMedian(DesktopWindow& window, int frames) {
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    const double median = bench::MedianFrameMilliseconds(60, frames, [&window] {
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();
        window.Present();
        glFinish();
    });
    std::printf("%.4f\n", median);
}

}  // namespace
}  // namespace octo

int main(int argc, char** argv) {
    using namespace octo;
    BareOptions options;
    if (!ParseArguments(argc, argv, options)) {
        std::fprintf(stderr, "usage: octoblock_bare_window [--size WxH] [--clear-frames N]\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    const std::unique_ptr<DesktopWindow> window = DesktopWindow::Open(options.window, error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (options.clearFrames > 0) {
        PrintClearedMedian(*window, options.clearFrames);
    } else {
        DrawSquareAndWord(*window);
    }
    return 0;
}
