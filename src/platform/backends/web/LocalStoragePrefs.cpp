#include "platform/backends/web/LocalStoragePrefs.h"

#include <emscripten.h>

#include "platform/backends/web/PageText.h"

namespace octo {
namespace {

// clang-format off
// The stored text, or none when there is none; a refusal comes back as "!" and the browser's words.
EM_JS(char*, octo_storage_get, (const char* key), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
        return allocateUTF8('=' + value);
    } catch (e) {
        return allocateUTF8('!' + String(e && e.message || e));
    }
});

// None when it worked, otherwise the browser's words.
EM_JS(char*, octo_storage_set, (const char* key, const char* text, int length), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text, length));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.message || e));
    }
});

EM_JS(char*, octo_storage_move, (const char* from, const char* to), {
    try {
        const storage = window.localStorage;
        const value = storage.getItem(UTF8ToString(from));
        if (value !== null) storage.setItem(UTF8ToString(to), value);
        storage.removeItem(UTF8ToString(from));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.message || e));
    }
});
// clang-format on

}  // namespace

PrefsReadResult LocalStoragePrefs::Read() {
    char* found = octo_storage_get(kKey);
    if (found == nullptr) {
        return {};
    }
    std::string text = TakePageText(found);
    if (text.front() == '!') {
        return {PrefsReadResult::Status::Failed, {}, "the browser refused its storage: " + text.substr(1)};
    }
    return {PrefsReadResult::Status::Found, text.substr(1), {}};
}

std::string LocalStoragePrefs::Write(std::string_view text) {
    return TakePageText(octo_storage_set(kKey, text.data(), static_cast<int>(text.size())));
}

std::string LocalStoragePrefs::KeepAside() {
    return TakePageText(octo_storage_move(kKey, kAsideKey));
}

}  // namespace octo
