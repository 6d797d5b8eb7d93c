/*
 * Turns the words of the command line into one Options value, or into nothing and a message for
 * the player. Parse walks the words from left to right, hands a flag's value to ReadValue or
 * ReadDaily, and stops at the first word it cannot accept. Only after the walk does it check which
 * options go together, so the order in which they were typed does not matter there. Defaults that
 * depend on other options, the log level and the data directory, are filled in last, when those
 * checks can no longer mistake them for something the player asked for.
 */
#include "app/Options.h"

#include <chrono>
#include <cstdlib>
#include <string_view>

#include "app/ScriptCommand.h"
#include "platform/core/ReadNumber.h"
#include "rules/DailyGame.h"

namespace octo {
namespace {

// The defaults quoted in this text, such as 480x854 and one game, are held by the fields of
// Options, so a change to one needs a change to the other.
constexpr const char* kUsage =
    "usage: octoblock [OPTION]...\n"
    "Plays octoblock in a window; --headless runs the game without one, for scripts and the bot.\n"
    "\n"
    "  --headless          no window: the game runs on the fixed 60 Hz clock\n"
    "  --seed N            the first game's seed (without it, one from the clock)\n"
    "  --daily [DATE]      the first game is the daily game of DATE (YYYY-MM-DD; today, UTC,\n"
    "                      unless given)\n"
    "  --data-dir DIR      where prefs.json, analytics.jsonl and replays/ live\n"
    "                      (default $XDG_DATA_HOME/octoblock)\n"
    "  --script FILE|-     runs the commands of FILE, or of standard input, then exits\n"
    "  --autoplay          the bot plays from a fresh install and prints a summary\n"
    "  --games N           how many games the bot plays (with --autoplay; 1 unless given)\n"
    "  --report-heap       prints the heap in use after each of the bot's games (with --autoplay)\n"
    "  --ads MODE          how the local ad network answers: house, none or fail\n"
    "  --replay FILE|LINK  plays a recorded game back and checks it: a replay file, or a link\n"
    "                      that carries one (the whole link, or its fragment from #r=)\n"
    "  --share [FILE]      prints the link that carries the replay FILE, or the last one kept\n"
    "                      in the data directory, and exits\n"
    "  --page URL          the page the links point to (default http://127.0.0.1:8080/)\n"
    "  --size WxH          the window's size in points (480x854 unless given)\n"
    "  --fullscreen        the window fills the screen\n"
    "  --screenshot FILE   writes a PNG of the window after the script, or after --frames\n"
    "  --frames N          runs N frames, then exits (with --autoplay, then the bot plays)\n"
    "  --log all|warnings  all: the game's trace too, as headless unless given; warnings: only\n"
    "                      warnings and errors, as in the window unless given\n"
    "  --help              prints this and exits\n";

// Splits at the first 'x': "480x854" gives 480 and 854. The width may already be written when the
// height is refused, which does no harm because Parse then drops the whole Options.
bool ReadSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    // The test for npos has to come first: npos + 1 wraps round to 0, and the whole text would be
    // read as the height.
    return x != std::string_view::npos && ReadNumber(text.substr(0, x), width) &&
           ReadNumber(text.substr(x + 1), height) && width >= 64 && height >= 64 && width <= 16384 &&
           height <= 16384;
}

// Each flag listed here needs its own branch in ReadValue, except --script, which is what the last
// branch there stands for. --daily and --share are left out because their value is optional, so
// Parse handles them itself.
bool TakesValue(std::string_view flag) {
    for (const char* known : {"--seed", "--games", "--data-dir", "--script", "--ads", "--size",
                              "--screenshot", "--frames", "--replay", "--log", "--page"}) {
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
        // Read into a local, so that the optional seed is set only once the number is known to be
        // good.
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
        if (!ReadNumber(text, frames) || frames < 1 || frames > ScriptCommand::kMostFrames) {
            error = "--frames takes a number of frames from 1 to a day's (" +
                    std::to_string(ScriptCommand::kMostFrames) + "), not " + value;
            return false;
        }
        options.frames = frames;
    } else if (flag == "--ads") {
        // An unknown mode comes back empty, which is also how the field looks when the flag is not
        // given; hence the error here rather than later.
        options.ads = ParseAdNetworkMode(text);
        if (!options.ads) {
            error = "--ads takes house, none or fail, not " + value;
            return false;
        }
    } else if (flag == "--log") {
        if (text != "all" && text != "warnings") {
            error = "--log takes all or warnings, not " + value;
            return false;
        }
        // Parse keeps this choice because it notes that --log was given; otherwise a windowed run
        // would be set back to warnings.
        options.printFrom = text == "all" ? LogLevel::Info : LogLevel::Warning;
    } else if (flag == "--size") {
        if (!ReadSize(text, options.width, options.height)) {
            error = "--size takes WIDTHxHEIGHT in points, each from 64 to 16384, not " + value;
            return false;
        }
    } else if (flag == "--data-dir") {
        if (value.empty()) {
            error = "--data-dir takes a folder, not an empty name";
            return false;
        }
        options.dataDirectory = value;
    } else if (flag == "--screenshot") {
        options.screenshot = value;
    } else if (flag == "--replay") {
        options.replay = value;
    } else if (flag == "--page") {
        options.page = value;
    } else {
        // Reached by elimination: a flag added to TakesValue without a branch above would end up
        // here and be stored as the script.
        options.script = value;
    }
    return true;
}

// Takes the date after --daily when one follows; false, with a message, when what follows is no date.
bool ReadDaily(int argc, char** argv, int& i, Options& options, std::string& error) {
    // An empty string means today, while an optional without a value means that no daily game was
    // asked for. It is set before looking ahead, so a bare --daily at the end of the line counts.
    options.daily = std::string();
    // In "--daily --headless" the second word is left for Parse to read as an option of its own.
    if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) {
        return true;
    }
    // The index is the caller's own, so moving it on keeps Parse from reading the date again as a
    // flag.
    const std::string_view date = argv[++i];
    if (!DailyGame::ParseDate(date)) {
        error = "--daily takes a date as YYYY-MM-DD (a day of the calendar), not " + std::string(date);
        return false;
    }
    options.daily = std::string(date);
    return true;
}

}  // namespace

// What counts is whether a seed was given, not its value: --seed 0 plays seed 0.
std::uint64_t Options::SeedOrClock() const {
    return seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

std::filesystem::path Options::DefaultDataDirectory() {
    // A variable that is set but empty counts as unset; otherwise the path would become relative
    // to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "octoblock";
    }
    const char* home = std::getenv("HOME");
    // Without HOME the folder lies under the working directory, as ./.local/share/octoblock.
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "octoblock";
}

const char* Options::Usage() {
    return kUsage;
}

std::optional<Options> Options::Parse(int argc, char** argv, std::string& error) {
    Options options;
    bool gamesGiven = false;
    bool logGiven = false;
    // Starts at 1 because the first word is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Noted apart from the options because games is 1 by default: afterwards "--games 1" could
        // not be told from no --games at all.
        gamesGiven = gamesGiven || flag == "--games";
        logGiven = logGiven || flag == "--log";
        // Returns at once, so later words are not read and the checks on combinations are skipped.
        // A mistake in an earlier word is still reported instead.
        if (flag == "--help") {
            options.help = true;
            return options;
        }
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--autoplay") {
            options.autoplay = true;
        } else if (flag == "--report-heap") {
            options.reportHeap = true;
        } else if (flag == "--fullscreen") {
            options.fullscreen = true;
        } else if (flag == "--daily") {
            if (!ReadDaily(argc, argv, i, options, error)) {
                return std::nullopt;
            }
        } else if (flag == "--share") {
            options.share = true;
            // The file is optional: a word that is no option is it.
            if (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
                options.shareFile = argv[++i];
            }
        } else if (TakesValue(flag)) {
            // The next word is taken as the value whatever it looks like, even when it starts with
            // dashes; only the end of the line counts as a missing value.
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return std::nullopt;
            }
            if (!ReadValue(flag, argv[++i], options, error)) {
                return std::nullopt;
            }
        } else {
            error = "unknown option " + std::string(flag) + " (--help lists the options)";
            return std::nullopt;
        }
    }
    if (gamesGiven && !options.autoplay) {
        error = "--games counts the bot's games: it needs --autoplay";
        return std::nullopt;
    }
    // Needs no note of its own as --games does: the field is false unless the flag was given.
    if (options.reportHeap && !options.autoplay) {
        error = "--report-heap prints the heap after each of the bot's games: it needs --autoplay";
        return std::nullopt;
    }
    if (options.headless && options.screenshot) {
        error = "--screenshot needs the window: leave out --headless";
        return std::nullopt;
    }
    // Must run before the default data directory is filled in below, so that a directory found
    // here is one the player named.
    if (options.replay && (options.script || options.autoplay || options.seed || options.dataDirectory)) {
        error =
            "--replay plays the recorded game alone, from its own seed and in memory: it takes no --script, "
            "--autoplay, --seed or --data-dir";
        return std::nullopt;
    }
    if (options.daily && (options.seed || options.replay)) {
        error = "--daily plays the day's own seed: it takes no --seed or --replay";
        return std::nullopt;
    }
    // --data-dir is allowed with --share, since the last replay kept is looked up there.
    if (options.share && (options.replay || options.script || options.autoplay)) {
        error = "--share prints a replay's link and exits: it takes no --replay, --script or --autoplay";
        return std::nullopt;
    }
    // The field starts at Info, which suits headless runs, so only a windowed run without --log
    // has to be changed.
    if (!logGiven && !options.headless) {
        options.printFrom = LogLevel::Warning;
    }
    // The bot and a replay go without a directory unless one was named for the bot. --share does
    // get the default, as it may need it to find the last replay.
    if (!options.dataDirectory && !options.autoplay && !options.replay) {
        options.dataDirectory = DefaultDataDirectory();
    }
    return options;
}

}  // namespace octo
