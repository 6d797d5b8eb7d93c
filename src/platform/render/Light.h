#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace octo {

// A point light at its object: lit surfaces within its range brighten towards it while the light is
// enabled on an active object.
class Light : public Component {
public:
    Color color{1, 0.95f, 0.85f, 1};
    float intensity = 1;
    // World units at which its light has faded out.
    float range = 20;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace octo
