#pragma once

#include <cerrno>
#include <charconv>
#include <concepts>
#include <cstdlib>
#include <string>
#include <string_view>

namespace octo {

// The whole text as a number of the type: nothing before it or after it, and within the type's range.
template <std::integral T>
bool ReadNumber(std::string_view text, T& value) {
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size();
}

// strtof rather than from_chars: the browser build's standard library reads no floating point with the
// latter. Like it, strtof also takes "inf", "nan" and hexadecimal; callers check the range they need.
inline bool ReadNumber(std::string_view text, float& value) {
    const std::string whole(text);
    char* end = nullptr;
    errno = 0;
    value = std::strtof(whole.c_str(), &end);
    return !whole.empty() && end == whole.c_str() + whole.size() && errno == 0;
}

}  // namespace octo
