#include "platform/backends/web/PageStoreLock.h"

#include <emscripten.h>

namespace octo {
namespace {

// clang-format off
// Both ways hold the store for as long as the tab lives. Without Web Locks, a tab asks and takes the store
// when no holder answers within a moment; of two tabs asking at once, the one with the higher number waits
// for the other. A waiting tab asks again when the holder says it goes, and every second besides, in case
// the holder went without a word (a crash).
EM_JS(void, octo_own_store, (const char* lockName, void* callback, void* context), {
    const name = UTF8ToString(lockName);
    const notice = document.getElementById('elsewhere');
    const waiting = (shown) => { if (notice) notice.hidden = !shown; };
    const owned = () => { waiting(false); getWasmTableEntry(callback)(context); };
    const holdForGood = () => new Promise(() => {});
    if (navigator.locks) {
        navigator.locks.request(name, { ifAvailable: true }, (lock) => {
            if (lock) {
                owned();
                return holdForGood();
            }
            waiting(true);
            navigator.locks.request(name, () => { owned(); return holdForGood(); });
            return undefined;
        });
        return;
    }
    const channel = new BroadcastChannel(name);
    const number = Math.random();
    let state = 'asking';
    let timer = 0;
    const later = (work, ms) => { clearTimeout(timer); timer = setTimeout(work, ms); };
    const ask = () => {
        state = 'asking';
        channel.postMessage({ ask: number });
        later(() => { state = 'holding'; owned(); }, 500);
    };
    const wait = () => {
        state = 'waiting';
        waiting(true);
        later(ask, 1000);
    };
    channel.onmessage = (event) => {
        const message = event.data || {};
        if (state === 'holding') {
            if (typeof message.ask === 'number') channel.postMessage({ held: true });
        } else if (message.held || (state === 'asking' && message.ask < number)) {
            wait();
        } else if (message.gone && state === 'waiting') {
            ask();
        }
    };
    window.addEventListener('pagehide', () => { if (state === 'holding') channel.postMessage({ gone: true }); });
    ask();
});
// clang-format on

}  // namespace

void PageStoreLock::WhenOwned(void (*owned)(void*), void* context) {
    octo_own_store(kName, reinterpret_cast<void*>(owned), context);
}

}  // namespace octo
