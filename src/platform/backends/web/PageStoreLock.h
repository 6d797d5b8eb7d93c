#pragma once

namespace octo {

// One tab at a time keeps the game's store: two tabs of one origin share one localStorage, and each would
// save over what the other had won. The lock is the browser's own (Web Locks), released when its tab
// closes, however it goes; a browser without it (Web Locks exist only on secure origins) is asked by a
// BroadcastChannel whether another tab holds the store. While another holds it the page shows its
// #elsewhere notice, starts nothing and so writes nothing.
namespace PageStoreLock {

// The name the tabs hold the store under.
inline constexpr const char* kName = "octoblock/prefs";

// Calls `owned` with `context` once this tab holds the store: at once when no other tab has the game open,
// otherwise once the one that has closes. It runs from the page's own task, after main has returned.
void WhenOwned(void (*owned)(void*), void* context);

}  // namespace PageStoreLock

}  // namespace octo
