#include "platform/backends/web/PageAudio.h"

#include <emscripten.h>

#include "platform/backends/web/PageText.h"

namespace octo::PageAudio {
namespace {

// clang-format off
EM_JS(void, octo_resume_audio_on_touch, (), {
    const resume = () => {
        if (typeof AL === 'undefined') return;
        for (const id in AL.contexts) {
            const context = AL.contexts[id] && AL.contexts[id].audioCtx;
            if (context && context.state === 'suspended') context.resume();
        }
    };
    // A touch's start is no user activation for audio in every browser; its end is.
    for (const kind of ['touchend', 'mousedown', 'keydown']) {
        window.addEventListener(kind, resume, {capture: true});
    }
});

// The sound output's context checks its playing sources on a timer, 40 times a second, to queue what a
// streamed source plays next; the game's sources play whole clips, scheduled at once when they start, so
// the timer only notices a clip has ended, which a tenth of a second later does as well. Read as the
// context is made.
EM_JS(void, octo_check_sources_less_often, (), {
    if (typeof AL !== 'undefined') AL.QUEUE_INTERVAL = 100;
});

EM_JS(char*, octo_page_audio_state, (), {
    if (typeof AL !== 'undefined') {
        for (const id in AL.contexts) {
            const context = AL.contexts[id] && AL.contexts[id].audioCtx;
            if (context) return allocateUTF8(context.state);
        }
    }
    return allocateUTF8('none');
});
// clang-format on

}  // namespace

void ResumeOnFirstTouch() {
    octo_resume_audio_on_touch();
}

void CheckSourcesLessOften() {
    octo_check_sources_less_often();
}

std::string State() {
    return TakePageText(octo_page_audio_state());
}

}  // namespace octo::PageAudio
