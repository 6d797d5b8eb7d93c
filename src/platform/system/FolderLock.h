#pragma once

#include <filesystem>
#include <string>

namespace octo {

// One game at a time on a data folder: two would write the same prefs.json.tmp and rename it from under
// each other, and each would save over what the other had won. The lock is the kernel's (flock) on a file
// in the folder, held for as long as this object lives; the kernel drops it when the process ends in any
// way, so a killed game never leaves the folder locked, and the file it leaves behind locks nothing.
class FolderLock {
public:
    enum class Status {
        Owned,
        // Another game holds the folder.
        HeldElsewhere,
        // The folder or its lock file cannot be made; the game then plays as it would without a lock.
        Unavailable,
    };

    static constexpr const char* kFileName = "octoblock.lock";

    // Makes the folder when there is none, as the first save would.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Status State() const { return status_; }
    // Why the lock is unavailable, in words for the log.
    const std::string& Problem() const { return problem_; }

private:
    Status status_ = Status::Unavailable;
    std::string problem_;
    int file_ = -1;
};

}  // namespace octo
