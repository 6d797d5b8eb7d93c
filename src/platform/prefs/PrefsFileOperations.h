#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace octo {

// The calls FilePrefsStorage makes to put a file on the disk: the real ones, unless a test puts its own in
// to see their order or to make one fail as a full or failing disk would. Each call that can fail gives
// an empty error code when it worked.
struct PrefsFileOperations {
    PrefsFileOperations();

    // Creates the file, or empties it, for writing; null, and why, when it could not.
    std::function<std::FILE*(const std::filesystem::path& path, std::error_code& error)> open;
    std::function<std::error_code(std::FILE* file, std::string_view text)> write;
    // Hands the buffered bytes to the system and waits until the disk holds them.
    std::function<std::error_code(std::FILE* file)> sync;
    // Releases the file even when it fails.
    std::function<std::error_code(std::FILE* file)> close;
    std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)> rename;
    // A rename reaches the disk with its folder, which this syncs. Best effort: where a folder cannot be
    // synced, the old text or the new is still all that a crash can leave.
    std::function<void(const std::filesystem::path& folder)> syncFolder;
    // Best effort: a file left behind costs some disk space, and the next save removes it first.
    std::function<void(const std::filesystem::path& path)> remove;
};

// Writes `text` under `temp` beside the target, flushes it to the disk, then renames it over `target`
// and syncs the folder, creating the folder first: a rename within one folder is atomic, so a crash
// leaves the old file or the new one, never a mix. Empty when it worked, else what went wrong.
std::string ReplaceFile(const PrefsFileOperations& files, const std::filesystem::path& temp,
                        const std::filesystem::path& target, std::string_view text);

}  // namespace octo
