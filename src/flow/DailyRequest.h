#pragma once

#include <optional>
#include <string>

#include "platform/core/WorldService.h"

namespace octo {

class World;

// The daily game that the run's first start asks for, from the command line, the page or a replay of
// one: told before the board scene is built, taken by the first game that starts.
class DailyRequest : public WorldService {
public:
    explicit DailyRequest(World& /*world*/) {}

    // "YYYY-MM-DD", or empty for today's.
    std::optional<std::string> day;
};

}  // namespace octo
