#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/openal/OpenAlOutput.h"
#include "platform/backends/desktop/DesktopBackend.h"
#include "platform/backends/desktop/DesktopWindow.h"
#include "platform/core/Content.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/system/AddressOpener.h"
#include "scenes/GameContent.h"

namespace {

// Enough frames for the loading scene to hand over to the board and the first game to begin.
constexpr int kFirstFrames = 300;
// A display that cannot be opened is not the game's fault, but it cannot go on.
constexpr int kNoDisplay = 4;

std::unique_ptr<octo::Session> MakeSession(const octo::Options& options, octo::GameContent& content) {
    auto prefs = std::make_unique<octo::PrefsStore>(
        options.dataDirectory ? octo::PrefsStore::InDirectory(*options.dataDirectory)
                              : octo::PrefsStore::InMemory());
    return std::make_unique<octo::Session>(content, std::move(prefs), options.SeedOrClock(),
                                           options.dataDirectory, options.ads);
}

int RunScript(octo::Session& session, const std::string& path) {
    std::ifstream file;
    if (path != "-") {
        file.open(path);
        if (!file) {
            std::cerr << "octoblock: cannot open the script " << path << '\n';
            return 2;
        }
    }
    octo::ScriptRunner runner(session, std::cout);
    std::string error;
    if (!runner.Run(path == "-" ? std::cin : file, error)) {
        std::cerr << "octoblock: " << error << '\n';
        return 1;
    }
    return 0;
}

// What a run without a player does, headless or in the window: a script, the bot, or some frames.
int RunUnattended(const octo::Options& options, octo::Session& session) {
    if (options.script) {
        return RunScript(session, *options.script);
    }
    session.frames->RunFrames(options.frames.value_or(kFirstFrames));
    int result = 0;
    if (options.autoplay) {
        result = octo::Autoplay(session, std::cout).Play(options.games) ? 0 : 1;
    }
    session.world.Quit();
    return result;
}

int RunHeadless(const octo::Options& options, octo::GameContent& content) {
    const std::unique_ptr<octo::Session> session = MakeSession(options, content);
    session->Start();
    return RunUnattended(options, *session);
}

int RunWindowed(const octo::Options& options, octo::GameContent& content) {
    std::string error;
    const std::unique_ptr<octo::DesktopWindow> window =
        octo::DesktopWindow::Open({options.width, options.height, options.fullscreen}, error);
    if (!window) {
        std::cerr << "octoblock: " << error
                  << " (to play without a display, run: octoblock --headless --autoplay)\n";
        return kNoDisplay;
    }
    const std::unique_ptr<octo::Session> session = MakeSession(options, content);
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
    const int result = RunUnattended(options, *session);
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
    if (!options) {
        std::cerr << "octoblock: " << error << '\n';
        return 2;
    }
    try {
        octo::GameContent content = octo::GameContent::Load(OCTO_ASSETS_DIR, OCTO_STREAMING_ASSETS_DIR);
        return options->headless ? RunHeadless(*options, content) : RunWindowed(*options, content);
    } catch (const octo::ContentError& broken) {
        std::cerr << "octoblock: the installation is broken: " << broken.what() << '\n';
        return 3;
    } catch (const std::runtime_error& failure) {
        std::cerr << "octoblock: " << failure.what() << '\n';
        return 1;
    }
}
