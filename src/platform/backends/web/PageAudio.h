#pragma once

#include <string>

namespace octo {

// Browsers start a page's audio suspended until the player first touches it: the sound output's audio
// contexts are resumed on the first touch, click or key, from within that event as browsers require.
namespace PageAudio {

void ResumeOnFirstTouch();
// Before the sound output is opened: its timer then wakes the page ten times a second instead of forty.
void CheckSourcesLessOften();
// "running", "suspended" or "closed" for the sound output's context; "none" without one.
std::string State();

}  // namespace PageAudio

}  // namespace octo
