// The game in a browser: the same scenes as on the desktop, on the page's back end.

#include <emscripten.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "app/Options.h"
#include "app/web/WebGame.h"
#include "audio/ClipTable.h"
#include "flow/DailyRequest.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NativeAudio.h"
#include "platform/audio/openal/OpenAlOutput.h"
#include "platform/backends/web/LocalStoragePrefs.h"
#include "platform/backends/web/PageAnalyticsLog.h"
#include "platform/backends/web/PageAudio.h"
#include "platform/backends/web/PageStoreLock.h"
#include "platform/backends/web/PageText.h"
#include "platform/backends/web/PageVibrator.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/system/AddressOpener.h"
#include "platform/system/Haptics.h"
#include "platform/system/LocalClock.h"
#include "platform/system/ShareSheet.h"
#include "rules/Replay.h"

namespace octo {
namespace {

// clang-format off
EM_JS(char*, octo_page_query, (), {
    return allocateUTF8(window.location.search.substring(1));
});

// A replay's text that whoever opened the page put in window.octoblockReplay before it started.
EM_JS(char*, octo_page_replay, (), {
    const text = window.octoblockReplay;
    return typeof text === 'string' ? allocateUTF8(text) : 0;
});

// The replay came from the page's link (the page read its fragment), rather than from whoever opened it.
EM_JS(bool, octo_page_replay_from_link, (), {
    return window.octoblockReplayFromLink === true;
});

// The line a link's replay ends on, and the seed a new game may be played from (empty for none); the page
// shows both.
EM_JS(void, octo_page_link_ended, (const char* line, const char* again), {
    window.octoblockLinkEnded(UTF8ToString(line), UTF8ToString(again));
});

// The page makes the link (deflating in the browser) and shares it, or copies it.
EM_JS(void, octo_page_share, (const char* message, const char* record), {
    window.octoblockShareGame(UTF8ToString(message), UTF8ToString(record));
});

// A message in place of the game, for what the player cannot mend by playing.
EM_JS(void, octo_show_problem, (const char* text), {
    const message = UTF8ToString(text);
    console.error('octoblock: ' + message);
    const box = document.getElementById('problem') || document.body.appendChild(document.createElement('div'));
    box.id = 'problem';
    box.textContent = 'octoblock cannot start: ' + message;
});
// clang-format on

// The page's address gives the command line's options: ?seed=N&autoplay=1&games=N&ads=MODE&log=LEVEL, and
// daily=1 (today's daily game) or daily=YYYY-MM-DD.
std::optional<Options> OptionsOfQuery(std::string& error) {
    std::vector<std::string> arguments{"octoblock"};
    const std::string text = TakePageText(octo_page_query());
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string pair = text.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        const std::string key = pair.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
        if (key == "autoplay" && value == "1") {
            arguments.emplace_back("--autoplay");
        } else if (key == "daily") {
            arguments.emplace_back("--daily");
            if (value != "1") {
                arguments.push_back(value);
            }
        } else if (key == "seed" || key == "games" || key == "ads" || key == "log") {
            arguments.push_back("--" + key);
            arguments.push_back(value);
        }
        start = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    return Options::Parse(static_cast<int>(argv.size()), argv.data(), error);
}

// The page cannot run the build's synthesiser, so it makes the sounds into its own files, and reads the
// clips the content holds from them. The first frame does not wait for it: nothing plays a sound before
// the main scene is built, two seconds into the loading scene.
void MakeSounds(GameContent& content) {
    std::string error;
    const std::filesystem::path table = std::filesystem::path(OCTO_ASSETS_DIR) / "clips.json";
    const std::filesystem::path audios = std::filesystem::path(OCTO_STREAMING_ASSETS_DIR) / "Audios";
    if (!synth::WriteSoundFiles(SoundFilesOf(ReadClipTable(table)), audios, error)) {
        throw ContentError(table, "sounds", error);
    }
    content.clips = LoadClipTable(table, audios);
}

// Echoes what the bot printed since the last step to the console, as the terminal shows it natively.
void StepBot(WebGame& game) {
    if (game.bot->StepFrame() != Autoplay::Status::Playing) {
        game.backend->SetBeforeStep(nullptr);
    }
    const std::string text = game.botText.str();
    if (text.size() > game.botPrinted) {
        std::fputs(text.c_str() + game.botPrinted, stdout);
        std::fflush(stdout);
        game.botPrinted = text.size();
    }
}

// A link's replay ends on its check's line, as `--replay` says it, and the page offers the same game
// afresh: the same day's daily game, or a game of the same seed.
void StepReplay(WebGame& game) {
    if (game.replay->StepFrame() == ReplayPlayer::Status::Playing) {
        return;
    }
    game.backend->SetBeforeStep(nullptr);
    if (game.replayFromLink) {
        const Replay& recorded = game.replay->Recorded();
        const std::string again =
            recorded.daily.empty() ? "seed=" + std::to_string(recorded.seed) : "daily=" + recorded.daily;
        octo_page_link_ended(game.replay->Verdict().c_str(), again.c_str());
    }
}

// A page handed a replay plays that game back from its own seed on a fresh install in memory, leaving
// the player's stored progress alone, as `--replay` does.
void Start(WebGame& game, std::optional<Replay> replay) {
    const Options& options = game.options;
    game.content = GameContent::LoadAllButSounds(OCTO_ASSETS_DIR);
    game.session = std::make_unique<Session>(
        game.content,
        replay ? ReplayPlayer::FreshStore()
               : std::make_unique<PrefsStore>(std::make_unique<LocalStoragePrefs>()),
        replay ? replay->seed : options.SeedOrClock(), std::nullopt, options.ads);
    World& world = game.session->world;
    world.Service<Analytics>().SetLog(std::make_unique<PageAnalyticsLog>());
    if (!replay) {
        world.Service<DailyRequest>().day = options.daily;
    }
    // Sounds load in the page's own time; the frames never wait for them.
    world.Service<NativeAudio>().SetWaitEachFrame(false);
    world.Service<AddressOpener>().SetLaunching(true);
    world.Service<ShareSheet>().SetWay([](const ShareSheet::Shared& shared) {
        octo_page_share(shared.message.c_str(), shared.record.c_str());
        return std::string();
    });
    world.Service<Haptics>().SetVibrator(std::make_unique<PageVibrator>());
    // The page is always played in real time: dates (the ads' pacing, analytics) are the player's own.
    world.Service<LocalClock>().UseSystemClock();
    PageAudio::ResumeOnFirstTouch();
    std::string error;
    game.backend = WebBackend::Open(world, OCTO_FONT_FILE, error);
    if (!game.backend) {
        octo_show_problem(error.c_str());
        return;
    }
    // Making the sounds and the audio context takes a good part of a slow phone's start, and the browser
    // keeps the context suspended until the first touch anyway. Until it is made the mixer keeps time
    // without it, and then starts on it the sounds already playing.
    game.backend->SetAfterFirstFrame([&game, &world] {
        try {
            MakeSounds(game.content);
        } catch (const ContentError& broken) {
            octo_show_problem((std::string("the installation is broken: ") + broken.what()).c_str());
            return;
        }
        PageAudio::CheckSourcesLessOften();
        if (auto output = OpenAlOutput::Open()) {
            world.Service<AudioMixer>().SetOutput(std::move(output));
        }
    });
    InstallPageInterface(game);
    game.session->Start();
    if (replay) {
        game.replay.emplace(*game.session, std::move(*replay));
        game.backend->SetBeforeStep([&game] { StepReplay(game); });
    } else if (options.autoplay) {
        game.bot.emplace(*game.session, game.botText, std::cerr);
        game.bot->Begin(options.games);
        game.backend->SetBeforeStep([&game] { StepBot(game); });
    }
    game.backend->Start();
}

// False, with the problem shown, when the installation is broken.
bool StartOrSay(WebGame& game, std::optional<Replay> replay) {
    try {
        Start(game, std::move(replay));
    } catch (const ContentError& broken) {
        octo_show_problem((std::string("the installation is broken: ") + broken.what()).c_str());
        return false;
    }
    return true;
}

// The game with the player's store, once this tab holds it.
void StartOwned(void* game) {
    StartOrSay(*static_cast<WebGame*>(game), std::nullopt);
}

}  // namespace
}  // namespace octo

int main() {
    std::string error;
    std::optional<octo::Options> options = octo::OptionsOfQuery(error);
    if (!options) {
        std::fprintf(stderr, "octoblock: the page's address: %s; playing with the defaults\n", error.c_str());
        options.emplace();
    }
    // As in the window: the game's trace costs the console a line a turn, and a player does not read it.
    octo::Log::PrintFrom(options->printFrom);
    std::optional<octo::Replay> replay;
    if (const std::string text = octo::TakePageText(octo::octo_page_replay()); !text.empty()) {
        replay = octo::Replay::Parse(text, error);
        // A damaged link is the sender's fault, not the installation's: it is said in the link's line.
        if (!replay && octo::octo_page_replay_from_link()) {
            octo::octo_page_link_ended(("this link is damaged: " + error).c_str(), "");
            return 2;
        }
        if (!replay) {
            octo::octo_show_problem(("the replay handed to the page, " + error).c_str());
            return 2;
        }
    }
    // The page runs the game after main has returned, so the game outlives it.
    auto* game = new octo::WebGame();
    game->options = *options;
    game->replayFromLink = replay && octo::octo_page_replay_from_link();
    // A replay plays in memory and leaves the store alone, so it needs no hold on it.
    if (replay) {
        return octo::StartOrSay(*game, std::move(replay)) ? 0 : 3;
    }
    octo::PageStoreLock::WhenOwned(&octo::StartOwned, game);
    return 0;
}
