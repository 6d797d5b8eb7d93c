// window.octoblock: what tests, benchmarks and anyone automating the page read and drive it by.

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/StateDump.h"
#include "app/TouchPath.h"
#include "app/web/WebGame.h"
#include "flow/GameController.h"
#include "platform/ads/BannerLayout.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/backends/web/PageAudio.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/system/HeapInUse.h"

namespace octo {
namespace {

WebGame* page = nullptr;

// The answers stay alive until the next call, long enough for the page to read them.
const char* Answer(std::string text) {
    static std::string answer;
    answer = std::move(text);
    return answer.c_str();
}

// A point on the screen as the page's CSS pixels from the canvas's top-left corner; null for none.
const char* PointAnswer(std::optional<Vector2> pixel) {
    if (!pixel) {
        return Answer("null");
    }
    const Vector2 point = page->backend->CanvasPointOf(*pixel);
    return Answer(nlohmann::json{{"x", point.x}, {"y", point.y}}.dump());
}

// clang-format off
EM_JS(void, octo_install_page_interface, (), {
    const text = (pointer) => UTF8ToString(pointer);
    const json = (pointer) => JSON.parse(UTF8ToString(pointer));
    // Page points count from the page's corner; the game's, from the canvas's.
    const onPage = (point) => {
        if (point === null) return null;
        const box = Module.canvas.getBoundingClientRect();
        return {x: box.left + point.x, y: box.top + point.y};
    };
    window.octoblock = {
        dump: () => json(_octo_dump()),
        slotToPage: (slot) => onPage(json(_octo_slot_to_page(slot))),
        squareToPage: (x, y) => onPage(json(_octo_square_to_page(x, y))),
        dragTarget: (x, y) => onPage(json(_octo_drag_target(x, y))),
        bannerOnPage: () => {
            const box = json(_octo_banner_on_page());
            if (box === null) return null;
            const [low, high] = [onPage({x: box.left, y: box.bottom}), onPage({x: box.right, y: box.top})];
            return {left: low.x, top: high.y, right: high.x, bottom: low.y};
        },
        controlToPage: (name) => {
            const size = lengthBytesUTF8(name) + 1;
            const copy = _malloc(size);
            stringToUTF8(name, copy, size);
            try { return onPage(json(_octo_control_to_page(copy))); } finally { _free(copy); }
        },
        analytics: () => (Module.octoAnalytics || []).map((line) => JSON.parse(line)),
        audioState: () => text(_octo_audio_state()),
        heap: () => ({totalBytes: HEAP8.length, usedBytes: _octo_heap_used()}),
        botOutput: () => text(_octo_bot_output()),
        replayResult: () => json(_octo_replay_result()),
        get firstFrameMs() { const ms = _octo_first_frame_ms(); return ms < 0 ? null : ms; },
        get steps() { return _octo_steps(); },
    };
});
// clang-format on

}  // namespace

void InstallPageInterface(WebGame& game) {
    page = &game;
    octo_install_page_interface();
}

}  // namespace octo

using octo::page;

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* octo_dump() {
    return octo::Answer(octo::DumpState(*page->session));
}

EMSCRIPTEN_KEEPALIVE const char* octo_slot_to_page(int slot) {
    return octo::PointAnswer(octo::TouchInput(*page->session).PickPixel(slot));
}

EMSCRIPTEN_KEEPALIVE const char* octo_square_to_page(int x, int y) {
    return octo::PointAnswer(octo::TouchInput(*page->session).SquarePixel({x, y}));
}

// Where the finger that holds a piece must go, from where it is now.
EMSCRIPTEN_KEEPALIVE const char* octo_drag_target(int x, int y) {
    const octo::Input& input = page->session->world.Service<octo::Input>();
    for (int i = 0; i < input.touchCount(); ++i) {
        const octo::Touch touch = input.GetTouch(i);
        if (touch.fingerId == 0) {
            return octo::PointAnswer(octo::TouchInput(*page->session).DragPixel(touch.position, {x, y}));
        }
    }
    return octo::PointAnswer(std::nullopt);
}

EMSCRIPTEN_KEEPALIVE const char* octo_control_to_page(const char* name) {
    return octo::PointAnswer(octo::TouchInput(*page->session).TapPixel(name));
}

// The visible banner's rectangle as the page's CSS pixels from the canvas's top-left; null for none.
EMSCRIPTEN_KEEPALIVE const char* octo_banner_on_page() {
    octo::World& world = page->session->world;
    const octo::Screen& screen = world.Service<octo::Screen>();
    std::optional<octo::Rect> shown;
    world.Service<octo::LocalAdNetwork>().ForEachBanner([&](const octo::LocalBanner& banner) {
        if (banner.Visible()) {
            shown = octo::BannerRect(banner.size, banner.position, screen);
        }
    });
    if (!shown) {
        return octo::Answer("null");
    }
    const octo::Vector2 low = page->backend->CanvasPointOf(shown->min);
    const octo::Vector2 high = page->backend->CanvasPointOf(shown->max);
    return octo::Answer(
        nlohmann::json{{"left", low.x}, {"bottom", low.y}, {"right", high.x}, {"top", high.y}}.dump());
}

EMSCRIPTEN_KEEPALIVE const char* octo_audio_state() {
    return octo::Answer(octo::PageAudio::State());
}

EMSCRIPTEN_KEEPALIVE double octo_heap_used() {
    return static_cast<double>(octo::HeapBytesInUse());
}

EMSCRIPTEN_KEEPALIVE const char* octo_bot_output() {
    return octo::Answer(page->botText.str());
}

// Null while a replay handed to the page plays, or when none was; then its score, the draws the game
// made, and what differed from the recorded game (empty when nothing did).
EMSCRIPTEN_KEEPALIVE const char* octo_replay_result() {
    if (!page->replay || page->replay->Current() == octo::ReplayPlayer::Status::Playing) {
        return octo::Answer("null");
    }
    nlohmann::json draws = nlohmann::json::array();
    for (const octo::Replay::Draw& draw : octo::GameController::controller->recorder.Game().draws) {
        draws.push_back(octo::Replay::Describe(draw));
    }
    return octo::Answer(nlohmann::json{{"score", page->replay->Score()},
                                       {"recordedScore", page->replay->Recorded().score},
                                       {"draws", draws},
                                       {"difference", page->replay->Difference()}}
                            .dump());
}

// The fixed steps the game has taken: while the game holds still, none.
EMSCRIPTEN_KEEPALIVE double octo_steps() {
    return static_cast<double>(page->session->world.FrameCount());
}

EMSCRIPTEN_KEEPALIVE double octo_first_frame_ms() {
    return page->backend->FirstFrameMs().value_or(-1);
}

}  // extern "C"
