#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AnalyticsParameter.h"
#include "platform/core/WorldService.h"

namespace octo {

class LocalClock;
class World;

// The analytics SDK: user properties and named events with ordered, typed parameters, each stamped
// with the local time. The latest records are kept in memory until the application gives it a log to
// write to (a FileAnalyticsLog in the data directory).
class Analytics : public WorldService {
public:
    explicit Analytics(World& world);

    void SetUserProperty(std::string_view name, std::string_view value);
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters);

    void SetLog(std::unique_ptr<AnalyticsLog> log) { log_ = std::move(log); }
    AnalyticsLog& Destination() const { return *log_; }

private:
    const LocalClock* clock_;
    std::unique_ptr<AnalyticsLog> log_ = std::make_unique<MemoryAnalyticsLog>();
};

}  // namespace octo
