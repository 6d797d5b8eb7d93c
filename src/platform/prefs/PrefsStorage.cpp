/*
 * Plays the file storage's part with strings in memory, under the same limit on damaged copies.
 */
#include "platform/prefs/PrefsStorage.h"

#include "platform/prefs/DamagedCopies.h"

namespace octo {

PrefsReadResult MemoryPrefsStorage::Read() {
    if (!text_) {
        return {};
    }
    return {PrefsReadResult::Status::Found, *text_, {}};
}

std::string MemoryPrefsStorage::Write(std::string_view text) {
    // Checked before anything changes, so a failed write leaves both the text and the count alone.
    if (writesFail_) {
        return "writes are set to fail";
    }
    text_ = std::string(text);
    ++writeCount_;
    return {};
}

std::string MemoryPrefsStorage::KeepAside(std::string_view damaged) {
    asideTexts_.emplace_back(damaged);
    if (asideTexts_.size() > DamagedCopies::kKept) {
        asideTexts_.erase(asideTexts_.begin());
    }
    return {};
}

std::string MemoryPrefsStorage::AsideLocation() const {
    // The number is how many copies are held, so it stays at 5 once the limit is reached.
    return "memory:prefs.damaged-" + std::to_string(asideTexts_.size());
}

}  // namespace octo
