/*
 * Repeats a file replacement for as long as a step runs out of space and the caller can still free
 * some. ReplaceFile reports failure only as text, so its calls are wrapped to note the error codes
 * passing through, in a flag the retry loop reads.
 */
#include "platform/prefs/ReplaceMakingRoom.h"

#include <cerrno>
#include <cstdio>

namespace octo {
namespace {

namespace fs = std::filesystem;

// The same calls, noting in `full` whether one of them failed for want of space.
PrefsFileOperations NotingAFullDisk(const PrefsFileOperations& files, bool& full) {
    const auto note = [&full](std::error_code error) {
        // Stays set once set: after a full disk fails the write, a close that works must not clear
        // it.
        full = full || IsFullDisk(error);
        return error;
    };
    // The wrappers hold references, so `files` and `full` must outlive this copy.
    PrefsFileOperations noting = files;
    noting.open = [&files, note](const fs::path& path, std::error_code& error) {
        std::FILE* file = files.open(path, error);
        note(error);
        return file;
    };
    noting.write = [&files, note](std::FILE* file, std::string_view text) {
        return note(files.write(file, text));
    };
    noting.sync = [&files, note](std::FILE* file) { return note(files.sync(file)); };
    noting.close = [&files, note](std::FILE* file) { return note(files.close(file)); };
    noting.rename = [&files, note](const fs::path& from, const fs::path& to) {
        return note(files.rename(from, to));
    };
    return noting;
}

}  // namespace

bool IsFullDisk(const std::error_code& error) {
    return error == std::errc::no_space_on_device ||
           error == std::error_condition(EDQUOT, std::generic_category());
}

std::string ReplaceFileMakingRoom(const PrefsFileOperations& files, const MakeRoom& makeRoom,
                                  const fs::path& temp, const fs::path& target, std::string_view text) {
    if (!makeRoom) {
        return ReplaceFile(files, temp, target, text);
    }
    bool full = false;
    const PrefsFileOperations noting = NotingAFullDisk(files, full);
    while (true) {
        // Otherwise an earlier full disk would make a later failure, say a refused rename, free
        // space for nothing.
        full = false;
        std::string problem = ReplaceFile(noting, temp, target, text);
        if (problem.empty() || !full || !makeRoom()) {
            return problem;
        }
    }
}

}  // namespace octo
