#pragma once

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace octo {

class UiText;

// The board scene's loading overlay: takes the percentage on from 90 to 100, starts the game and
// removes itself.
class Loading2 : public Component {
public:
    UiText* loadtext = nullptr;

    void Start() override { StartRoutine(CountToFull()); }

private:
    Routine CountToFull();
};

}  // namespace octo
