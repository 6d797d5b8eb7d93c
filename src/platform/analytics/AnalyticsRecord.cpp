/*
 * Builds one compact JSON object from an analytics record, its keys in the order they are added,
 * so the time leads and the event or user property follows.
 */
#include "platform/analytics/AnalyticsRecord.h"

#include <nlohmann/json.hpp>

namespace octo {
namespace {

nlohmann::ordered_json ParameterJson(const AnalyticsParameter& parameter) {
    nlohmann::ordered_json json = {{"name", parameter.name}};
    // The key follows the type held, so the text "6" and the integer 6 stay distinguishable when
    // read back.
    if (const auto* text = std::get_if<std::string>(&parameter.value)) {
        json["text"] = *text;
    } else {
        json["integer"] = std::get<std::int64_t>(parameter.value);
    }
    return json;
}

}  // namespace

std::string ToJsonLine(const AnalyticsRecord& record) {
    nlohmann::ordered_json json = {{"time", ToText(record.time)}};
    if (record.kind == AnalyticsRecord::Kind::UserProperty) {
        json["userProperty"] = record.name;
        json["value"] = record.value;
    } else {
        json["event"] = record.name;
        // Created as an array explicitly, so an event without parameters writes [] rather than
        // null.
        nlohmann::ordered_json parameters = nlohmann::ordered_json::array();
        for (const AnalyticsParameter& parameter : record.parameters) {
            parameters.push_back(ParameterJson(parameter));
        }
        json["parameters"] = parameters;
    }
    // Text that is not valid UTF-8 is written with replacement characters rather than lost.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace octo
