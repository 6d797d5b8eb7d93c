#pragma once

#include <string>
#include <vector>

#include "platform/analytics/AnalyticsParameter.h"
#include "platform/system/LocalClock.h"

namespace octo {

// One thing analytics was told: an event with its parameters in order, or a user property.
struct AnalyticsRecord {
    enum class Kind { Event, UserProperty };

    LocalDateTime time;
    Kind kind = Kind::Event;
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    // The user property's value.
    std::string value;
};

// One line of JSON without its line break, with every text escaped, so a record is always one line:
//   {"time":"2024-06-01T09:00:41.500","event":"Rate","parameters":[{"name":"LoseCount","integer":6}]}
//   {"time":"2024-06-01T09:00:00.016","userProperty":"OS","value":"Linux 6.1.0 (x86_64)"}
// A text parameter is written {"name":…,"text":…}.
std::string ToJsonLine(const AnalyticsRecord& record);

}  // namespace octo
