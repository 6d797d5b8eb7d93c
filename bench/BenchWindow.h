#pragma once

#include <memory>
#include <string>

#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/desktop/DesktopWindow.h"
#include "support/GameWorld.h"

namespace octo::bench {

// An offscreen window that draws a game's frames as the desktop game does: once made, the game's
// scripted touches and frames go through it. Made before the game starts, so that the game lays
// itself out for the window's size.
class BenchWindow {
public:
    BenchWindow(test::GameWorld& game, int width, int height);

    // Empty when the window opened; otherwise why it did not.
    const std::string& Error() const { return error_; }
    DesktopBackend& Backend() { return *backend_; }

private:
    std::string error_;
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<DesktopBackend> backend_;
};

}  // namespace octo::bench
