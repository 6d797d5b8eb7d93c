#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/ReplayLink.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/core/Log.h"

namespace octo {

// The command line of the game.
struct Options {
    bool headless = false;
    std::optional<std::uint64_t> seed;
    // The first game is the daily game of this day, "YYYY-MM-DD", or of today (UTC) when empty.
    std::optional<std::string> daily;
    // Where prefs.json lives; none for the bot unless given, so that its games start from a fresh
    // install every time and never touch a player's progress.
    std::optional<std::filesystem::path> dataDirectory;
    // "-" reads the script from standard input.
    std::optional<std::string> script;
    bool autoplay = false;
    // A recorded game to play back and check, a file or a link's text; it brings its own seed and
    // touches no data directory.
    std::optional<std::filesystem::path> replay;
    // Prints the link that carries a replay and exits: the given file's, or else the last one kept in
    // the data directory.
    bool share = false;
    std::optional<std::filesystem::path> shareFile;
    // The page the links point to, natively; in the page, its own address.
    std::string page{ReplayLink::kDefaultPage};
    // How the local ad network answers; the settings' own mode when not given.
    std::optional<AdNetworkMode> ads;
    int games = 1;
    // The bot prints the heap in use after each game.
    bool reportHeap = false;
    // The window: its size in points, or the whole screen.
    int width = 480;
    int height = 854;
    bool fullscreen = false;
    // A picture of the window, taken after the script, or after `frames` frames without one.
    std::optional<std::filesystem::path> screenshot;
    std::optional<int> frames;
    // The least serious log lines printed: the game's trace too headless, where tests and scripts read
    // it, and only warnings and errors in the window, where a player reads them.
    LogLevel printFrom = LogLevel::Info;
    // Only the usage is printed.
    bool help = false;

    // Nothing, with a message for the player, when the command line cannot be read.
    static std::optional<Options> Parse(int argc, char** argv, std::string& error);
    // The seed asked for, or one from the clock: every run without one plays other games.
    std::uint64_t SeedOrClock() const;
    static std::filesystem::path DefaultDataDirectory();
    // Every option, one a line, for --help.
    static const char* Usage();
};

}  // namespace octo
