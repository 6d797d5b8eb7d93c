/*
 * Keeps the preferences text in localStorage through small JavaScript functions that catch the
 * browser's exceptions and answer with text in the module's memory. Each non-null answer goes once
 * through TakePageText, which frees it. Read tells found from refused by the answer's first
 * character, while for writes an empty string means success. KeepAside stores a damaged text under
 * a new key and then drops the surplus copies.
 */
#include "platform/backends/web/LocalStoragePrefs.h"

#include <emscripten.h>

#include <chrono>
#include <sstream>
#include <vector>

#include "platform/backends/web/PageText.h"
#include "platform/prefs/DamagedCopies.h"

namespace octo {
namespace {

// clang-format off
// The stored text, or none when there is none; a refusal comes back as "!" and the browser's words.
EM_JS(char*, octo_storage_get, (const char* key), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
        // The mark keeps stored text from being taken for a refusal: "!x" comes back as "=!x", and
        // empty text as "=".
        return allocateUTF8('=' + value);
    } catch (e) {
        return allocateUTF8('!' + String(e && e.message || e));
    }
});

// None when it worked, otherwise the browser's words.
EM_JS(char*, octo_storage_set, (const char* key, const char* text, int length), {
    try {
        // The length is passed because a string_view need not end in a zero byte.
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text, length));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.message || e));
    }
});

// The keys that start with the prefix, one a line.
EM_JS(char*, octo_storage_keys, (const char* prefix), {
    try {
        const storage = window.localStorage;
        const start = UTF8ToString(prefix);
        const keys = [];
        for (let i = 0; i < storage.length; ++i) {
            const key = storage.key(i);
            if (key !== null && key.startsWith(start)) keys.push(key);
        }
        return allocateUTF8(keys.join('\n'));
    } catch (e) {
        // Null reads as an empty list, so KeepAside still tries its write.
        return 0;
    }
});

EM_JS(void, octo_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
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

std::string LocalStoragePrefs::KeepAside(std::string_view damaged) {
    std::vector<std::string> copies;
    std::istringstream keys(TakePageText(octo_storage_keys(kKey)));
    for (std::string key; std::getline(keys, key);) {
        // The prefix search also finds kKey itself, so each name is tested first.
        if (DamagedCopies::IsCopyOf(kKey, key)) {
            copies.push_back(key);
        }
    }
    std::string key = DamagedCopies::NewName(kKey, std::chrono::system_clock::now(), copies);
    std::string problem =
        TakePageText(octo_storage_set(key.c_str(), damaged.data(), static_cast<int>(damaged.size())));
    // Older copies are removed only after the new one is stored; a failed write leaves them all,
    // and asideKey_, as they were.
    if (!problem.empty()) {
        return problem;
    }
    asideKey_ = key;
    copies.push_back(std::move(key));
    for (const std::string& old : DamagedCopies::Surplus(std::move(copies))) {
        octo_storage_remove(old.c_str());
    }
    return {};
}

}  // namespace octo
