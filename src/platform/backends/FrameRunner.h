#pragma once

namespace octo {

// Runs a world one fixed 1/60 s frame after another, as scripts and the bot drive it: headless, or
// drawn in a window.
class FrameRunner {
public:
    virtual ~FrameRunner() = default;

    virtual void RunFrames(int frames) = 0;
    // Runs the whole frames that cover the time: a wait that ends within the time has ended after it.
    void RunSeconds(float seconds);
};

}  // namespace octo
