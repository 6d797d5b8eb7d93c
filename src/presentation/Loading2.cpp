/*
 * Steps a percentage text from 91 to 100, one number a frame between two short waits, then sets up
 * the game before destroying its own object.
 */
#include "presentation/Loading2.h"

#include <string>

#include "flow/GameController.h"
#include "platform/core/World.h"
#include "platform/ui/UiText.h"

namespace octo {

Routine Loading2::CountToFull() {
    loadtext->text = "90 %";
    co_await Wait{0.5f};
    for (int i = 0; i < 10; ++i) {
        loadtext->text = std::to_string(i + 91) + " %";
        co_await NextFrame{};
    }
    co_await Wait{0.2f};
    GameController::controller->GamePlaySetup();
    GetWorld().Destroy(Object());
}

}  // namespace octo
