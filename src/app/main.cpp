#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "platform/core/Content.h"
#include "platform/prefs/PrefsStore.h"
#include "scenes/GameContent.h"

namespace {

// Enough frames for the loading scene to hand over to the board and the first game to begin.
constexpr int kFirstFrames = 300;

std::uint64_t SeedFromClock() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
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

int RunHeadless(const octo::Options& options, octo::GameContent& content) {
    const std::uint64_t seed = options.seed.value_or(SeedFromClock());
    auto prefs = std::make_unique<octo::PrefsStore>(
        options.dataDirectory ? octo::PrefsStore::InDirectory(*options.dataDirectory)
                              : octo::PrefsStore::InMemory());
    octo::Session session(content, std::move(prefs), seed, options.dataDirectory, options.ads);
    session.Start();
    if (options.script) {
        return RunScript(session, *options.script);
    }
    if (options.autoplay) {
        session.backend.RunFrames(kFirstFrames);
        const bool played = octo::Autoplay(session, std::cout).Play(options.games);
        session.world.Quit();
        return played ? 0 : 1;
    }
    session.backend.RunFrames(kFirstFrames);
    session.world.Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<octo::Options> options = octo::Options::Parse(argc, argv, error);
    if (!options) {
        std::cerr << "octoblock: " << error << '\n';
        return 2;
    }
    if (!options->headless) {
        std::cerr << "octoblock: this build has no window yet; run it with --headless (for example "
                     "octoblock --headless --autoplay)\n";
        return 2;
    }
    try {
        octo::GameContent content = octo::GameContent::Load(OCTO_ASSETS_DIR, OCTO_STREAMING_ASSETS_DIR);
        return RunHeadless(*options, content);
    } catch (const octo::ContentError& broken) {
        std::cerr << "octoblock: the installation is broken: " << broken.what() << '\n';
        return 3;
    }
}
