/*
 * Opens the window and puts its backend in as the session's frames; when opening fails, the
 * session keeps the frames it had.
 */
#include "BenchWindow.h"

#include <cstdlib>

namespace octo::bench {

BenchWindow::BenchWindow(test::GameWorld& game, int width, int height) {
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    window_ = DesktopWindow::Open({width, height, false}, error_);
    if (window_) {
        backend_ = std::make_unique<DesktopBackend>(game.session.world, *window_, OCTO_FONT_FILE);
        game.session.frames = backend_.get();
    }
}

}  // namespace octo::bench
