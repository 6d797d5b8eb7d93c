/*
 * Stamps each property or event with the clock's time at the call and appends it to the log set at
 * that moment.
 */
#include "platform/analytics/Analytics.h"

#include <string>

#include "platform/core/World.h"
#include "platform/system/LocalClock.h"

namespace octo {

Analytics::Analytics(World& world) : clock_(&world.Service<LocalClock>()) {}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    log_->Append(
        {clock_->Now(), AnalyticsRecord::Kind::UserProperty, std::string(name), {}, std::string(value)});
}

void Analytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    // The parameters are moved into the record in the caller's order.
    log_->Append({clock_->Now(), AnalyticsRecord::Kind::Event, std::string(name), std::move(parameters), {}});
}

}  // namespace octo
