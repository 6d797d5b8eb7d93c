/*
 * Turns the command line into an Options value, or into nothing and a message for the player.
 * Parse walks the arguments once: it sets the plain switches itself and passes a flag that
 * TakesValue knows, with the argument after it, to ReadValue. Flags that need or exclude one
 * another are checked after the walk, so their order does not matter. The default data directory
 * is filled in last, since it depends on which mode was chosen.
 */
#include "app/Options.h"

#include <chrono>
#include <cstdlib>
#include <string_view>

#include "platform/core/ReadNumber.h"

namespace octo {
namespace {

constexpr const char* kUsage =
    "options: --headless, --seed N, --data-dir DIR, --script FILE|-, --autoplay, --games N, --report-heap, "
    "--ads MODE, --size WxH, --fullscreen, --screenshot FILE, --frames N, --replay FILE";

// Splits at the first small "x": "480x854" gives 480 and 854, while "480X854" has no separator and
// fails. The width may already be written when the height turns out bad, so a caller must drop
// both on false, as Parse does by returning nothing.
bool ReadSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && ReadNumber(text.substr(0, x), width) &&
           ReadNumber(text.substr(x + 1), height) && width >= 64 && height >= 64 && width <= 16384 &&
           height <= 16384;
}

// This list and the branches of ReadValue must stay in step: a flag added here without a branch
// there would end in the last else and be stored as the script.
bool TakesValue(std::string_view flag) {
    for (const char* known : {"--seed", "--games", "--data-dir", "--script", "--ads", "--size",
                              "--screenshot", "--frames", "--replay"}) {
        if (flag == known) {
            return true;
        }
    }
    return false;
}

// False, with a message, when the flag's value cannot be read.
bool ReadValue(std::string_view flag, std::string_view text, Options& options, std::string& error) {
    const std::string value(text);
    if (flag == "--seed") {
        std::uint64_t seed = 0;
        if (!ReadNumber(text, seed)) {
            error = "--seed takes a whole number, not " + value;
            return false;
        }
        options.seed = seed;
    } else if (flag == "--games") {
        if (!ReadNumber(text, options.games) || options.games < 1) {
            error = "--games takes a number of games of at least 1, not " + value;
            return false;
        }
    } else if (flag == "--frames") {
        int frames = 0;
        if (!ReadNumber(text, frames) || frames < 1) {
            error = "--frames takes a number of frames of at least 1, not " + value;
            return false;
        }
        options.frames = frames;
    } else if (flag == "--ads") {
        options.ads = ParseAdNetworkMode(text);
        if (!options.ads) {
            error = "--ads takes house, none or fail, not " + value;
            return false;
        }
    } else if (flag == "--size") {
        if (!ReadSize(text, options.width, options.height)) {
            error = "--size takes WIDTHxHEIGHT in points, each from 64 to 16384, not " + value;
            return false;
        }
    } else if (flag == "--data-dir") {
        // An empty path joined with a file name means the current directory, so an empty value is
        // refused here.
        if (value.empty()) {
            error = "--data-dir takes a folder, not an empty name";
            return false;
        }
        options.dataDirectory = value;
    } else if (flag == "--screenshot") {
        options.screenshot = value;
    } else if (flag == "--replay") {
        options.replay = value;
    } else {
        // Only --script is left of the flags that TakesValue lets through.
        options.script = value;
    }
    return true;
}

}  // namespace

std::uint64_t Options::SeedOrClock() const {
    // The test is whether a seed was given, not its value, so "--seed 0" plays seed 0 and not one
    // from the clock.
    return seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

std::filesystem::path Options::DefaultDataDirectory() {
    // A variable that is set but empty counts as unset. With HOME=/home/me the result is then
    // /home/me/.local/share/octoblock; without HOME it is relative to the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "octoblock";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "octoblock";
}

std::optional<Options> Options::Parse(int argc, char** argv, std::string& error) {
    Options options;
    // Needed because games starts at 1: the number alone cannot tell "--games 1" from no --games
    // at all.
    bool gamesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        gamesGiven = gamesGiven || flag == "--games";
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--autoplay") {
            options.autoplay = true;
        } else if (flag == "--report-heap") {
            options.reportHeap = true;
        } else if (flag == "--fullscreen") {
            options.fullscreen = true;
        } else if (TakesValue(flag)) {
            // The next argument is the value whatever it looks like: "--script --headless" names a
            // script "--headless" and does not turn the window off.
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return std::nullopt;
            }
            if (!ReadValue(flag, argv[++i], options, error)) {
                return std::nullopt;
            }
        } else {
            error = "unknown option " + std::string(flag) + " (" + kUsage + ")";
            return std::nullopt;
        }
    }
    if (gamesGiven && !options.autoplay) {
        error = "--games counts the bot's games: it needs --autoplay";
        return std::nullopt;
    }
    if (options.reportHeap && !options.autoplay) {
        error = "--report-heap prints the heap after each of the bot's games: it needs --autoplay";
        return std::nullopt;
    }
    if (options.headless && options.screenshot) {
        error = "--screenshot needs the window: leave out --headless";
        return std::nullopt;
    }
    // The optionals are tested for presence, so even "--seed 0" clashes with a replay.
    if (options.replay && (options.script || options.autoplay || options.seed || options.dataDirectory)) {
        error =
            "--replay plays the recorded game alone, from its own seed and in memory: it takes no --script, "
            "--autoplay, --seed or --data-dir";
        return std::nullopt;
    }
    // A bot keeps a folder it was given but gets none by default; a replay cannot have one by this
    // point.
    if (!options.dataDirectory && !options.autoplay && !options.replay) {
        options.dataDirectory = DefaultDataDirectory();
    }
    return options;
}

}  // namespace octo
