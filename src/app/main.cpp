#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/ReplayLink.h"
#include "app/ReplayPlayer.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "flow/DailyRequest.h"
#include "flow/ReplayShelf.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/openal/OpenAlOutput.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/desktop/DesktopWindow.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/system/AddressOpener.h"
#include "platform/system/FolderLock.h"
#include "platform/system/ShareSheet.h"
#include "rules/DailyGame.h"
#include "rules/Replay.h"
#include "scenes/GameContent.h"

namespace {

// Enough frames for the loading scene to hand over to the board and the first game to begin.
constexpr int kFirstFrames = 300;
// A display that cannot be opened is not the game's fault, but it cannot go on.
constexpr int kNoDisplay = 4;
// Another game has the data folder: a second one would save over its progress.
constexpr int kFolderInUse = 5;
// What the Share control says once the line is on the clipboard.
constexpr const char* kCopied = "Copied";

// "--daily" alone asks for the player's today, also where the game runs on a clock of its own (the
// headless run's day is fixed, so that its games repeat).
std::optional<std::string> DayAsked(const octo::Options& options) {
    if (options.daily && options.daily->empty()) {
        return octo::DailyGame::DateText(
            std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    }
    return options.daily;
}

// What the Share control gives the player to pass on: the message and the link to the game.
std::string SharedLine(const std::string& page, const octo::ShareSheet::Shared& shared) {
    return shared.message + ' ' + octo::ReplayLink::Make(page, shared.record);
}

void PrintShared(const std::string& line) {
    std::cout << "share: " << line << '\n' << std::flush;
}

// There is no share sheet natively: the Share control prints the line.
std::unique_ptr<octo::Session> MakeSession(const octo::Options& options, octo::GameContent& content) {
    auto prefs = std::make_unique<octo::PrefsStore>(
        options.dataDirectory ? octo::PrefsStore::InDirectory(*options.dataDirectory)
                              : octo::PrefsStore::InMemory());
    auto session = std::make_unique<octo::Session>(content, std::move(prefs), options.SeedOrClock(),
                                                   options.dataDirectory, options.ads);
    session->world.Service<octo::DailyRequest>().day = DayAsked(options);
    session->world.Service<octo::ShareSheet>().SetWay(
        [page = options.page](const octo::ShareSheet::Shared& shared) {
            PrintShared(SharedLine(page, shared));
            return std::string();
        });
    return session;
}

// The window's Share control also puts the line on the clipboard, for the player to paste where it is
// to go, and says so on the control.
void CopySharesIn(octo::Session& session, const octo::DesktopWindow& window, const std::string& page) {
    session.world.Service<octo::ShareSheet>().SetWay([page, &window](const octo::ShareSheet::Shared& shared) {
        const std::string line = SharedLine(page, shared);
        PrintShared(line);
        return window.CopyText(line) ? std::string(kCopied) : std::string();
    });
}

// A word of --replay that holds "#r=" (or starts with "r=") is a link; any other is a file's name.
std::optional<octo::Replay> ReadReplay(const std::string& source, std::string& error) {
    if (!octo::ReplayLink::IsLink(source)) {
        return octo::ReplayPlayer::Read(source, error);
    }
    const std::optional<std::string> text = octo::ReplayLink::Read(source, error);
    if (!text) {
        error = "--replay link: " + error;
        return std::nullopt;
    }
    return octo::ReplayPlayer::ReadText("--replay link", *text, error);
}

// What a replay is called in the lines about it: its file, or "link".
std::string ReplayName(const std::string& source) {
    return octo::ReplayLink::IsLink(source) ? "link" : source;
}

// Prints the link of the given replay file, or of the newest one kept in the data directory, read and
// checked as --replay reads it, and written anew, as the game writes its replays.
int RunShare(const octo::Options& options) {
    std::string error;
    const std::optional<std::filesystem::path> file =
        options.shareFile
            ? options.shareFile
            : octo::ReplayShelf::Newest(*options.dataDirectory / octo::ReplayShelf::kFolderName);
    if (!file) {
        std::cerr << "octoblock: --share: no replay is kept in " << options.dataDirectory->string()
                  << " (play a game to the end first, or give a replay file)\n";
        return 2;
    }
    const std::optional<octo::Replay> replay = octo::ReplayPlayer::Read(*file, error, "--share");
    if (!replay) {
        std::cerr << "octoblock: " << error << '\n';
        return 2;
    }
    std::cout << octo::ReplayLink::Make(options.page, replay->Write()) << '\n';
    return 0;
}

// A script file is read whole before the game starts, so that one that cannot be run is refused as a bad
// option is, before anything is loaded or saved. Standard input is read as the script runs.
bool OpenScript(const std::string& path, std::istringstream& text, std::string& error) {
    if (path == "-") {
        return true;
    }
    octo::RegularFile read = octo::ReadRegularFile(path, octo::kTextFileLimit);
    if (!read) {
        error = "--script " + path + ": " + read.problem;
        return false;
    }
    text.str(std::move(read.content));
    return true;
}

// Plays the game back from a fresh install in memory, headless as fast as it goes or in the window at
// the recorded pace, where it then stays on the game's end until closed. Says the score, and exits with
// 1 when the game drew or scored otherwise than recorded.
int RunReplay(const octo::Options& options, octo::GameContent& content, octo::Replay replay) {
    std::unique_ptr<octo::DesktopWindow> window;
    if (!options.headless) {
        std::string error;
        window = octo::DesktopWindow::Open({options.width, options.height, options.fullscreen}, error);
        if (!window) {
            std::cerr << "octoblock: " << error << "; checking the replay headless\n";
        }
    }
    octo::Session session(content, octo::ReplayPlayer::FreshStore(), replay.seed, std::nullopt, options.ads);
    std::unique_ptr<octo::DesktopBackend> desktop;
    if (window) {
        if (auto output = octo::OpenAlOutput::Open()) {
            session.world.Service<octo::AudioMixer>().SetOutput(std::move(output));
        }
        desktop = std::make_unique<octo::DesktopBackend>(session.world, *window, OCTO_FONT_FILE);
        session.frames = desktop.get();
    }
    session.Start();
    octo::ReplayPlayer player(session, std::move(replay));
    while (player.StepFrame() == octo::ReplayPlayer::Status::Playing) {
        if (desktop) {
            desktop->WatchFrame();
        } else {
            session.frames->RunFrames(1);
        }
    }
    const std::string file = ReplayName(options.replay->string());
    // Said before the window stays open, for whoever reads the output meanwhile.
    std::cout << "replay " << file << ": score " << player.Score() << '\n'
              << player.Verdict() << '\n'
              << std::flush;
    if (!player.Difference().empty()) {
        std::cerr << "octoblock: replay " << file << " differs: " << player.Difference() << '\n';
    }
    if (desktop) {
        desktop->RunUntilClosed();
    }
    session.world.Quit();
    return player.Difference().empty() ? 0 : 1;
}

int RunScript(octo::Session& session, std::istream& script) {
    octo::ScriptRunner runner(session, std::cout);
    std::string error;
    if (!runner.Run(script, error)) {
        std::cerr << "octoblock: " << error << '\n';
        return 1;
    }
    return 0;
}

// What a run without a player does, headless or in the window: a script, the bot, or some frames.
int RunUnattended(const octo::Options& options, octo::Session& session, std::istream* script) {
    if (script != nullptr) {
        return RunScript(session, *script);
    }
    session.frames->RunFrames(options.frames.value_or(kFirstFrames));
    int result = 0;
    if (options.autoplay) {
        octo::Autoplay bot(session, std::cout, std::cerr);
        if (options.reportHeap) {
            bot.ReportHeapAfterEachGame();
        }
        result = bot.Play(options.games) ? 0 : 1;
    }
    session.world.Quit();
    return result;
}

int RunHeadless(const octo::Options& options, octo::GameContent& content, std::istream* script) {
    const std::unique_ptr<octo::Session> session = MakeSession(options, content);
    session->Start();
    return RunUnattended(options, *session, script);
}

int RunWindowed(const octo::Options& options, octo::GameContent& content, std::istream* script) {
    std::string error;
    const std::unique_ptr<octo::DesktopWindow> window =
        octo::DesktopWindow::Open({options.width, options.height, options.fullscreen}, error);
    if (!window) {
        std::cerr << "octoblock: " << error
                  << " (to play without a display, run: octoblock --headless --autoplay)\n";
        return kNoDisplay;
    }
    const std::unique_ptr<octo::Session> session = MakeSession(options, content);
    CopySharesIn(*session, *window, options.page);
    if (auto output = octo::OpenAlOutput::Open()) {
        session->world.Service<octo::AudioMixer>().SetOutput(std::move(output));
    }
    // A window has someone at it to read the privacy and store pages, so they open in the system's
    // browser or store; headless, they are only recorded.
    session->world.Service<octo::AddressOpener>().SetLaunching(true);
    octo::DesktopBackend desktop(session->world, *window, OCTO_FONT_FILE);
    const bool unattended = options.script || options.frames || options.autoplay || options.screenshot;
    if (unattended) {
        session->frames = &desktop;
    }
    session->Start();
    if (!unattended) {
        desktop.RunUntilClosed();
        return 0;
    }
    const int result = RunUnattended(options, *session, script);
    if (options.screenshot && !desktop.Screenshot(*options.screenshot, error)) {
        std::cerr << "octoblock: " << error << '\n';
        return 1;
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<octo::Options> options = octo::Options::Parse(argc, argv, error);
    std::istringstream scriptFile;
    if (!options || (options->script && !OpenScript(*options->script, scriptFile, error))) {
        std::cerr << "octoblock: " << error << '\n';
        return 2;
    }
    if (options->help) {
        std::cout << octo::Options::Usage();
        return 0;
    }
    octo::Log::PrintFrom(options->printFrom);
    if (options->share) {
        return RunShare(*options);
    }
    std::optional<octo::Replay> replay;
    if (options->replay && !(replay = ReadReplay(options->replay->string(), error))) {
        std::cerr << "octoblock: " << error << '\n';
        return 2;
    }
    // Taken before the store reads the folder and held until the process ends.
    std::optional<octo::FolderLock> folderLock;
    if (options->dataDirectory) {
        folderLock.emplace(*options->dataDirectory);
        if (folderLock->State() == octo::FolderLock::Status::HeldElsewhere) {
            std::cerr << "octoblock: the game is already open with the data folder "
                      << options->dataDirectory->string()
                      << " (close it first, or give another --data-dir)\n";
            return kFolderInUse;
        }
        if (folderLock->State() == octo::FolderLock::Status::Unavailable) {
            octo::Log::Warning(folderLock->Problem() + "; playing on without keeping other games off it");
        }
    }
    std::istream* script = !options->script ? nullptr : *options->script == "-" ? &std::cin : &scriptFile;
    try {
        octo::GameContent content = octo::GameContent::Load(OCTO_ASSETS_DIR, OCTO_STREAMING_ASSETS_DIR);
        if (replay) {
            return RunReplay(*options, content, std::move(*replay));
        }
        return options->headless ? RunHeadless(*options, content, script)
                                 : RunWindowed(*options, content, script);
    } catch (const octo::ContentError& broken) {
        std::cerr << "octoblock: the installation is broken: " << broken.what() << '\n';
        return 3;
    } catch (const std::runtime_error& failure) {
        std::cerr << "octoblock: " << failure.what() << '\n';
        return 1;
    }
}
