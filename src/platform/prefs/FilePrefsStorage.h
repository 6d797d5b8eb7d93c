#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "platform/prefs/PrefsFileOperations.h"
#include "platform/prefs/PrefsStorage.h"
#include "platform/prefs/ReplaceMakingRoom.h"

namespace octo {

// prefs.json in the game's data directory. The directory may not exist until the first save creates it.
class FilePrefsStorage final : public PrefsStorage {
public:
    // Tests give their own file calls to see how a save reaches the disk and to make it fail.
    explicit FilePrefsStorage(const std::filesystem::path& dataDirectory, PrefsFileOperations files = {});

    PrefsReadResult Read() override;
    // Writes prefs.json.tmp beside the file, flushes it to the disk, then renames it over prefs.json:
    // a rename within one directory is atomic, so a crash leaves the old file or the new one, never a mix.
    // When prefs.json is a link to a regular file, the link stays and that file is replaced the same way,
    // by a temporary file beside it named after it.
    // On a full disk it makes room, as given, and writes again, until it is written or nothing is left.
    std::string Write(std::string_view text) override;
    // Writes the copy as prefs.json.damaged- and the time, the same crash-safe way, beside the older copies.
    std::string KeepAside(std::string_view damaged) override;
    void MakeRoomWith(std::function<bool()> makeRoom) override { makeRoom_ = std::move(makeRoom); }
    std::string Location() const override { return file_.string(); }
    std::string AsideLocation() const override { return aside_.string(); }

private:
    // prefs.json, or the regular file it links to, through every link.
    std::filesystem::path Destination() const;
    // Writes the temporary file and renames it over the target, making room on a full disk.
    std::string WriteReplacing(const std::filesystem::path& temp, const std::filesystem::path& target,
                               std::string_view text);

    PrefsFileOperations files_;
    MakeRoom makeRoom_;
    std::filesystem::path directory_;
    std::filesystem::path file_;
    std::filesystem::path temp_;
    // The last copy kept; none yet.
    std::filesystem::path aside_;
};

}  // namespace octo
