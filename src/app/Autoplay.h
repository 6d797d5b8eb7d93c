#pragma once

#include <ostream>

namespace octo {

class Session;
class TouchPath;

// A bot that plays through the same touch path as a finger: it places a piece that fits, preferring
// placements that clear the most lines, and after a game over waits for the panel and taps its play
// control, closing any interstitial that covers it. Prints one line per game and a summary.
class Autoplay {
public:
    Autoplay(Session& session, std::ostream& out) : session_(&session), out_(&out) {}

    // False when the game stopped answering (no move possible and no game over within a long time).
    bool Play(int games);

private:
    struct Move {
        int slot = -1;
        int x = 0;
        int y = 0;
        int lines = -1;
    };

    bool WaitUntil(bool (*ready)(), float limitSeconds);
    Move Choose() const;
    bool PlayGame(int number, double& score);
    bool StartNextGame(TouchPath& touch);

    Session* session_;
    std::ostream* out_;
};

}  // namespace octo
