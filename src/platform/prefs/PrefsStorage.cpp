#include "platform/prefs/PrefsStorage.h"

namespace octo {

PrefsReadResult MemoryPrefsStorage::Read() {
    if (!text_) {
        return {};
    }
    return {PrefsReadResult::Status::Found, *text_, {}};
}

std::string MemoryPrefsStorage::Write(std::string_view text) {
    if (writesFail_) {
        return "writes are set to fail";
    }
    text_ = std::string(text);
    ++writeCount_;
    return {};
}

std::string MemoryPrefsStorage::KeepAside() {
    asideText_ = std::move(text_);
    text_.reset();
    return {};
}

}  // namespace octo
