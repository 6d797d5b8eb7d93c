#pragma once

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace octo {

class UiText;

// The loading scene's one job: load the board scene in the background while showing how far it got,
// then let it take over.
class Loading : public Component {
public:
    UiText* percentTxt = nullptr;

    void Start() override;

private:
    Routine LoadMain();
};

}  // namespace octo
