#pragma once

#include <string>

namespace octo {

class Session;

// One line of JSON with what a player (or a test) wants to know about the game right now.
std::string DumpState(Session& session);

}  // namespace octo
