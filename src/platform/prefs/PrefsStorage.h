#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace octo {

struct PrefsReadResult {
    enum class Status { Found, Missing, Failed };
    Status status = Status::Missing;
    std::string content;  // the stored text, when found
    std::string problem;  // what went wrong, in words for the log, when failed
};

// Where the preferences text lives: a file on the desktop, localStorage in the browser, memory in tests.
// It moves text only; the store owns the JSON shape, so every back end keeps the same format.
// Operations that can fail return what went wrong in words for the log, or an empty string when they worked.
class PrefsStorage {
public:
    virtual ~PrefsStorage() = default;

    virtual PrefsReadResult Read() = 0;
    // Replaces the stored text so that an interruption leaves either the old or the new text.
    virtual std::string Write(std::string_view text) = 0;
    // Keeps a copy of damaged text under a name of its own, so the player can still recover it, and
    // drops all but the few most recent copies.
    virtual std::string KeepAside(std::string_view damaged) = 0;
    // How a write that finds the disk full frees space before it writes again, given on the thread the
    // writes run on. A storage that is no file of the data folder (memory, the browser's) ignores it.
    virtual void MakeRoomWith(std::function<bool()> /*makeRoom*/) {}
    // Names for log lines, so the player can find the text: the stored one and the last copy kept.
    virtual std::string Location() const = 0;
    virtual std::string AsideLocation() const = 0;
};

// Keeps the text in memory so tests run without touching the disk and can see what a save produced.
class MemoryPrefsStorage final : public PrefsStorage {
public:
    MemoryPrefsStorage() = default;
    explicit MemoryPrefsStorage(std::string initialText) : text_(std::move(initialText)) {}

    PrefsReadResult Read() override;
    std::string Write(std::string_view text) override;
    std::string KeepAside(std::string_view damaged) override;
    std::string Location() const override { return "memory:prefs"; }
    std::string AsideLocation() const override;

    // The text a file would now hold; none until something was written or given at the start.
    const std::optional<std::string>& Text() const { return text_; }
    // The copies kept, oldest first.
    const std::vector<std::string>& AsideTexts() const { return asideTexts_; }
    int WriteCount() const { return writeCount_; }
    // Lets a test play a full disk: while set, writes fail and leave the text as it was.
    void SetWritesFail(bool fail) { writesFail_ = fail; }

private:
    std::optional<std::string> text_;
    std::vector<std::string> asideTexts_;
    int writeCount_ = 0;
    bool writesFail_ = false;
};

}  // namespace octo
