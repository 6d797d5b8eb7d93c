#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace octo {

// One named value of an analytics event: a text or a 64-bit integer.
struct AnalyticsParameter {
    AnalyticsParameter(std::string parameterName, std::string text)
        : name(std::move(parameterName)), value(std::move(text)) {}
    AnalyticsParameter(std::string parameterName, const char* text)
        : name(std::move(parameterName)), value(std::string(text)) {}
    AnalyticsParameter(std::string parameterName, std::int64_t integer)
        : name(std::move(parameterName)), value(integer) {}

    std::string name;
    std::variant<std::string, std::int64_t> value;

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

// The names the analytics SDK gives the parameters it knows of.
inline constexpr std::string_view kParameterSuccess = "success";
inline constexpr std::string_view kParameterScore = "score";

}  // namespace octo
