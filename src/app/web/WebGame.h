#pragma once

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/ReplayPlayer.h"
#include "app/Session.h"
#include "platform/backends/web/WebBackend.h"
#include "scenes/GameContent.h"

namespace octo {

// The game as the page runs it: made once at start and kept for as long as the page is open, since
// the browser, not main(), runs its frames.
struct WebGame {
    // The page's address, kept for a start that waits for another tab to close.
    Options options;
    GameContent content;
    std::unique_ptr<Session> session;
    std::unique_ptr<WebBackend> backend;
    // The bot, when the page's address asks for it, and what it has printed.
    std::optional<Autoplay> bot;
    std::ostringstream botText;
    std::size_t botPrinted = 0;
    // The recorded game the page plays back instead, when it was handed one.
    std::optional<ReplayPlayer> replay;
    // That game came from the page's link: its end is shown on the page, with a game of its seed.
    bool replayFromLink = false;
};

// Makes window.octoblock, through which tests and benchmarks read and drive the page.
void InstallPageInterface(WebGame& game);

}  // namespace octo
