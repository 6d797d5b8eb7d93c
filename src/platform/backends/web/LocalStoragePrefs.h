#pragma once

#include <string>
#include <string_view>

#include "platform/prefs/PrefsStorage.h"

namespace octo {

// The preferences text in the page's localStorage, under one key, as the same JSON the desktop keeps
// in prefs.json. Storage the browser refuses (private modes, a blocked site) reads as failed, so the
// store plays without saving; a full one fails the write, which the store reports.
class LocalStoragePrefs final : public PrefsStorage {
public:
    static constexpr const char* kKey = "octoblock/prefs";

    PrefsReadResult Read() override;
    std::string Write(std::string_view text) override;
    // Under "octoblock/prefs.damaged-" and the time, beside the older copies.
    std::string KeepAside(std::string_view damaged) override;
    std::string Location() const override { return std::string("localStorage \"") + kKey + "\""; }
    std::string AsideLocation() const override { return "localStorage \"" + asideKey_ + "\""; }

private:
    std::string asideKey_;
};

}  // namespace octo
