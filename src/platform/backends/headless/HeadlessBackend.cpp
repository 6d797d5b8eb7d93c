/*
 * Steps the world back to back, without drawing or waiting; zero frames do nothing.
 */
#include "platform/backends/headless/HeadlessBackend.h"

namespace octo {

void HeadlessBackend::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        world_->Step(kTicksPerFrame);
    }
}

}  // namespace octo
