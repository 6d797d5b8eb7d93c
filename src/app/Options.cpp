#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace octo {
namespace {

template <class T>
bool ReadNumber(std::string_view text, T& value) {
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::filesystem::path Options::DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "octoblock";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "octoblock";
}

std::optional<Options> Options::Parse(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--autoplay") {
            options.autoplay = true;
        } else if (flag == "--seed" || flag == "--games" || flag == "--data-dir" || flag == "--script" ||
                   flag == "--ads") {
            const std::optional<std::string_view> text = value();
            if (!text) {
                return std::nullopt;
            }
            if (flag == "--seed") {
                std::uint64_t seed = 0;
                if (!ReadNumber(*text, seed)) {
                    error = "--seed takes a whole number, not " + std::string(*text);
                    return std::nullopt;
                }
                options.seed = seed;
            } else if (flag == "--games") {
                if (!ReadNumber(*text, options.games) || options.games < 1) {
                    error = "--games takes a number of games of at least 1, not " + std::string(*text);
                    return std::nullopt;
                }
            } else if (flag == "--ads") {
                options.ads = ParseAdNetworkMode(*text);
                if (!options.ads) {
                    error = "--ads takes house, none or fail, not " + std::string(*text);
                    return std::nullopt;
                }
            } else if (flag == "--data-dir") {
                options.dataDirectory = std::string(*text);
            } else {
                options.script = std::string(*text);
            }
        } else {
            error = "unknown option " + std::string(flag) +
                    " (options: --headless, --seed N, --data-dir DIR, --script FILE|-, --autoplay, --games "
                    "N, --ads MODE)";
            return std::nullopt;
        }
    }
    if (!options.dataDirectory && !options.autoplay) {
        options.dataDirectory = DefaultDataDirectory();
    }
    return options;
}

}  // namespace octo
