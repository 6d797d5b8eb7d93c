#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace octo {

// An animation state machine's parameters as the game drives them. A parameter that was never set
// reads 0, so the states start in their default branch.
class Animator : public Component {
public:
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

private:
    // A machine has a handful of parameters: a short list beats a map.
    std::vector<std::pair<std::string, int>> integers_;
};

}  // namespace octo
