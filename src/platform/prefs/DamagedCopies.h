#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace octo {

// Names for the copies of damaged preferences: each copy under a name of its own that says when it was
// found, so that a second damage never replaces the first, and only the few most recent are kept.
class DamagedCopies {
public:
    static constexpr std::size_t kKept = 5;

    // "<base>.damaged-" and the time, as in "prefs.json.damaged-20261225T152132.123Z"; a name already
    // taken gets "-01", "-02" and so on, which sort after it.
    static std::string NewName(std::string_view base, std::chrono::system_clock::time_point now,
                               const std::vector<std::string>& taken);
    // Whether a name is one of the copies of base.
    static bool IsCopyOf(std::string_view base, std::string_view name);
    // The copies beyond the kKept most recent, oldest first.
    static std::vector<std::string> Surplus(std::vector<std::string> names);
};

}  // namespace octo
